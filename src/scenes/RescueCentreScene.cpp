// "RescueCentre": the rooms' floors seen from above in 3D with the animals'
// figures on them, and over them the drop areas, the cards, the truck's badge,
// the counters, the guides' bubble, the guide hand and the ways out. The layout
// comes from content/RescueCentre.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimTrack.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPresets.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Sprite.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshBuilder.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Scene3DRenderSystem.h"
#include "engine/scene3d/Transform.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "foundation/Strings.h"
#include "match3/CoinService.h"
#include "match3/CoinShopPopup.h"
#include "persistence/ResourceManager.h"
#include "rescue_centre/Animal3DController.h"
#include "rescue_centre/AnimalButtonDragable.h"
#include "rescue_centre/Dropable.h"
#include "rescue_centre/EnableIfRescueVehicleAvailable.h"
#include "rescue_centre/FTUEHand.h"
#include "rescue_centre/PanelRescueCentre.h"
#include "rescue_centre/PanelRescueCentreMeeple.h"
#include "rescue_centre/RCTruckController.h"
#include "scenes/GuideHandPart.h"
#include "scenes/MapModels.h"
#include "scenes/Match3Popups.h"
#include "scenes/RescueCentreContent.h"
#include "scenes/RescueCentreModels.h"
#include "scenes/ScreenScenes.h"
#include "scenes/UiKit.h"
#include "scenes/WorldKit.h"

namespace wildmend {

namespace {

using engine::Color32;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

constexpr float REF_W = engine::Canvas::REFERENCE_WIDTH;
constexpr float REF_H = engine::Canvas::REFERENCE_HEIGHT;
// Painter's order: the ground under all, the rooms over it, and everything
// standing over both by more than a room's depth.
constexpr float GROUND_BIAS = -1000.0f;
constexpr float ROOM_BIAS = 0.0f;
constexpr float STANDING_BIAS = 10.0f;
constexpr float FACE_BIAS = 10.4f;
constexpr Color32 GROUND{0xCF, 0xE6, 0xBE, 255};
constexpr Color32 ROOM_FLOOR{0xFF, 0xF6, 0xE5, 255};
constexpr Color32 ROOM_RIM{0xE8, 0xD3, 0xAE, 255};
constexpr Color32 BAY_FLOOR{0xD9, 0xC9, 0xA3, 255};
constexpr Color32 BAY_RIM{0xB8, 0xA5, 0x7E, 255};
// How far the truck stands off to either side while it is away, in its own units.
constexpr float TRUCK_AWAY = 5.0f;
constexpr float TRUCK_DRIVE_SECONDS = 1.4f;
// The figures' models are about 1 high; in the rooms they stand a little larger.
constexpr float FIGURE_SIZE = 1.2f;
// The sun falls on the rooms from high behind the figures, which leaves their
// fronts at about 85 % of their colours: brightened, a figure shows its own
// colours where it faces the player, and its markings read.
constexpr engine::Color FIGURE_LIGHT{1.18f, 1.18f, 1.18f, 1.0f};

// Keeps the 1080 x 1920 layout and the 3D floors in step on any window: the
// canvas letterboxes the layout, so on a narrow window the camera widens its
// view until the layout's height spans the same rows of pixels.
class CameraFitsCanvas : public engine::Component {
public:
    // The designed vertical field in degrees, for a screen of the reference's shape. The scene
    // builder replaces it with the content's value. Fit reads this and writes the camera's own
    // field, so the two must stay apart.
    float FieldOfView = 44;

protected:
    // Fitting again each frame picks up a resized window. Fit starts from the designed field every
    // time, so repeated calls do not add up.
    void LateUpdate() override { Fit(); }
    void Start() override { Fit(); }

private:
    void Fit() {
        auto* camera = GetComponent<engine::Camera>();
        if (!camera) return;
        Vector2 screen = engine::Canvas::ScreenSize();
        // A window without a size would make scale zero, and the ratio below divides by it.
        if (screen.x <= 0 || screen.y <= 0) return;
        camera->SetPixelSize(screen.x, screen.y);
        // scale is the canvas's letterbox factor, and ratio says how much taller the window is
        // than the scaled layout. A 1080 x 2400 window gives scale 1 and ratio 1.25; a 2160 x 1920
        // one gives scale 1 and ratio 1, so a wide window leaves the field alone.
        float scale = std::min(screen.x / REF_W, screen.y / REF_H);
        float ratio = screen.y / (REF_H * scale);
        // The visible height grows with the tangent of the half angle, not with the angle, so the
        // ratio is applied to the tangent. A field of 42 degrees at ratio 1.25 becomes about 51.3.
        float half = std::atan(std::tan(FieldOfView * 0.5f * engine::Mathf::Deg2Rad) * ratio);
        camera->FieldOfView = 2 * half * engine::Mathf::Rad2Deg;
    }
};

// Takes the coin shop's copy away once the shop has closed, so that the coin
// button's next press opens a fresh one instead of only clearing the old.
class DropWhenClosed : public engine::Component {
public:
    // The shop's own object. An empty Ref counts as closed, so this has to be set before the first
    // Update or the copy is taken away at once.
    engine::Ref<SceneObject> Popup;

protected:
    void Update() override {
        if (!Popup || !Popup->ActiveSelf()) engine::Destroy(&GetSceneObject());
    }
};

// Where a point of the reference layout lies on the floor (y = 0), seen by the
// designed camera over a screen of the reference's shape.
struct FloorProjector {
    // Must lie above y = 0. Eye, Look and TanHalf have to match the camera, or the floors drift
    // away from the canvas rectangles that stand for the same rooms.
    Vector3 Eye;
    Quaternion Look;
    // Tangent of half the vertical field; BuildWorld sets it from the content's camera.
    float TanHalf = 0.4f;

    // Turns the point into a ray from the eye and follows it down to y = 0. The point is first
    // mapped to -1..1 with y flipped, as the layout counts downwards. With the default camera,
    // (540, 960) becomes the straight look direction; from height 13 at a pitch of 56 degrees it
    // meets the floor after about 15.68 units, near (0, 0, 0.23).
    Vector3 operator()(Vector2 point) const {
        float x = point.x / REF_W * 2 - 1, y = 1 - point.y / REF_H * 2;
        Vector3 direction = Look * Vector3{x * TanHalf * (REF_W / REF_H), y * TanHalf, 1};
        // A ray level with or above the horizon never meets the floor. Bending it slightly down
        // gives a very distant point in place of a division by zero or a point behind the camera.
        if (direction.y > -1e-4f) direction.y = -1e-4f;
        float t = -Eye.y / direction.y;
        return Eye + direction * t;
    }
};

using WorldKit::AddMesh;
using WorldKit::Child;

// The outline of a rounded rectangle of the layout, laid on the floor as the
// camera sees it: clockwise on screen, so its faces turn to the camera.
std::vector<Vector3> FloorOutline(const FloorProjector& floor, engine::Rect area, float radius, float lift) {
    constexpr int CORNER_STEPS = 4;
    // A radius over half the shorter side would make the corner centres pass each other and the
    // outline cross itself.
    radius = std::min(radius, std::min(area.width, area.height) * 0.5f);
    // Top right, bottom right, bottom left, top left: the order in which the angle below sweeps
    // its quarter turns.
    const Vector2 corners[4] = {{area.x + area.width - radius, area.y + radius},
                                {area.x + area.width - radius, area.y + area.height - radius},
                                {area.x + radius, area.y + area.height - radius},
                                {area.x + radius, area.y + radius}};
    std::vector<Vector3> ring;
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= CORNER_STEPS; ++s) {
            // With y pointing down, -90 degrees is up. Corner 0 runs from -90 to 0, corner 1 from
            // 0 to 90 and so on, in steps of 22.5. Both ends of an arc are included, and the
            // straight sides arise between one corner's last point and the next one's first.
            float angle = (-90.0f + 90.0f * (static_cast<float>(c) + static_cast<float>(s) / CORNER_STEPS)) * engine::Mathf::Deg2Rad;
            // The arc is drawn in the layout and then projected point by point, so the corners
            // look round on screen although they are stretched on the floor. The lift is added
            // afterwards and raises the point straight up.
            ring.push_back(floor(corners[c] + Vector2{std::cos(angle), std::sin(angle)} * radius) + Vector3{0, lift, 0});
        }
    return ring;
}

// A room's floor: a cream panel inside a rim one shade darker. The rim is a
// frame round the panel, not a plate under it, so the painter's sort never
// has to choose between two faces in one place.
void AddRoomFloor(engine::MeshBuilder& rims, engine::MeshBuilder& floors, const FloorProjector& floor, engine::Rect area,
                  Color32 fill, Color32 rim) {
    constexpr float RIM = 10;
    std::vector<Vector3> outer = FloorOutline(floor, area, UiKit::PANEL_RADIUS, 0.01f);
    // The area needs to be more than 20 wide and high for a panel to be left inside the rim.
    engine::Rect inside{area.x + RIM, area.y + RIM, area.width - 2 * RIM, area.height - 2 * RIM};
    // The radius shrinks by the same 10 as the sides, so both arcs share a centre and the rim
    // keeps its width round the corners.
    std::vector<Vector3> inner = FloorOutline(floor, inside, UiKit::PANEL_RADIUS - RIM, 0.01f);
    // One count serves both rings: FloorOutline returns 4 * 5 = 20 points whatever the size, and
    // points with the same index face each other across the rim.
    const size_t n = outer.size();
    std::vector<int> o, i;
    for (size_t k = 0; k < n; ++k) {
        o.push_back(rims.AddVertex(outer[k]));
        i.push_back(rims.AddVertex(inner[k]));
    }
    // Runs along the outer edge and back along the inner one, which keeps the clockwise order that
    // turns the faces to the camera. The modulo joins point 19 to point 0 and closes the ring.
    for (size_t k = 0; k < n; ++k) rims.AddQuad(o[k], o[(k + 1) % n], i[(k + 1) % n], i[k], rim);
    // The panel is a fan of triangles round its middle, which works because a rounded rectangle is
    // convex.
    Vector3 middle = floor(area.Center()) + Vector3{0, 0.01f, 0};
    const int centre = floors.AddVertex(middle);
    std::vector<int> ring;
    // The inner points are added a second time because the rims and the floors are separate meshes
    // with their own vertex numbers.
    for (const Vector3& p : inner) ring.push_back(floors.AddVertex(p));
    for (size_t k = 0; k < n; ++k) floors.AddTriangle(centre, ring[k], ring[(k + 1) % n], fill);
}

// "Animation" picks the resting movement (0 idle, 1 hop, 2 wiggle) and "Hanging" overrides it. The
// tracks move the child "Model", which leaves the root's transform free for placing the figure.
// The scale keys carry FIGURE_SIZE themselves, so a new state with a scale track needs it too.
std::shared_ptr<engine::AnimatorController> FigureAnimations() {
    auto c = std::make_shared<engine::AnimatorController>("Figure");
    c->AddInteger("Animation");
    c->AddBool("Hanging");
    const Vector3 one = Vector3::one * FIGURE_SIZE;
    c->AddState("Idle").Add(engine::AnimTrack::Scale("Model", {{0, one}}));
    // Up 0.28 in 0.22 seconds, down again by 0.44, then a rest on the floor until the loop starts
    // over at 0.9.
    c->AddState("Hop")
        .SetLoop()
        .Add(engine::AnimTrack::Offset("Model", {{0, Vector3::zero},
                                                  {0.22f, {0, 0.28f, 0}, engine::Ease::OutQuad},
                                                  {0.44f, Vector3::zero, engine::Ease::InQuad},
                                                  {0.9f, Vector3::zero}}));
    // First squashed, then stretched. The last key equals the first, so the loop closes without a
    // jump.
    c->AddState("Wiggle")
        .SetLoop()
        .Add(engine::AnimTrack::Scale("Model", {{0, one},
                                                 {0.25f, Vector3{1.12f, 0.9f, 1.12f} * FIGURE_SIZE, engine::Ease::InOutSine},
                                                 {0.5f, Vector3{0.94f, 1.08f, 0.94f} * FIGURE_SIZE, engine::Ease::InOutSine},
                                                 {0.75f, one, engine::Ease::InOutSine}}));
    // Held by the scruff: a little stretched, swaying.
    c->AddState("Hanging")
        .SetLoop()
        .Add(engine::AnimTrack::Scale("Model", {{0, Vector3{0.95f, 1.08f, 0.95f} * FIGURE_SIZE},
                                                 {0.4f, Vector3{1.0f, 1.02f, 1.0f} * FIGURE_SIZE, engine::Ease::InOutSine},
                                                 {0.8f, Vector3{0.95f, 1.08f, 0.95f} * FIGURE_SIZE, engine::Ease::InOutSine}}));
    // Holds from any state, so a figure can be picked up in the middle of a hop or a wiggle.
    // Letting go leads to Idle, and "Animation" then decides from there.
    c->AddAnyStateTransition("Hanging").WhenBool("Hanging", true);
    c->AddTransition("Hanging", "Idle").WhenBool("Hanging", false);
    // Hop and Wiggle are reached from Idle and left when "Animation" is 0. A change straight from
    // 1 to 2 keeps the figure hopping; a 0 has to come in between.
    c->AddTransition("Idle", "Hop").WhenIntEquals("Animation", 1);
    c->AddTransition("Idle", "Wiggle").WhenIntEquals("Animation", 2);
    c->AddTransition("Hop", "Idle").WhenIntEquals("Animation", 0);
    c->AddTransition("Wiggle", "Idle").WhenIntEquals("Animation", 0);
    return c;
}

void RegisterFigure(const char* name, std::shared_ptr<engine::Mesh> body, std::shared_ptr<engine::Mesh> face,
                    std::shared_ptr<engine::Mesh> healedFace) {
    static std::shared_ptr<engine::AnimatorController> animations = FigureAnimations();
    engine::Template::Register(engine::Template(name, [body, face, healedFace](SceneObject& root) {
        root.AddComponent<engine::Transform>();
        SceneObject* model = Child(&root, "Model", Vector3::zero);
        model->GetComponent<engine::Transform>()->SetLocalScale(Vector3::one * FIGURE_SIZE);
        AddMesh(model, body, STANDING_BIAS)->Tint = FIGURE_LIGHT;
        engine::MeshRenderer* hurt = AddMesh(model, face, FACE_BIAS);
        hurt->Tint = FIGURE_LIGHT;
        engine::MeshRenderer* healed = AddMesh(model, healedFace, FACE_BIAS);
        healed->Tint = FIGURE_LIGHT;
        root.AddComponent<engine::Animator>(animations);
        auto* figure = root.AddComponent<Animal3DController>();
        figure->HurtFace = hurt;
        figure->HealedFace = healed;
        figure->SetHealed(false);
    }));
}

// The truck's states move its "Model" along the truck's own z axis while the truck object stays on
// its place in the bay. Enter and Exit play a drive; Out puts it away without one.
std::shared_ptr<engine::AnimatorController> TruckAnimations() {
    auto c = std::make_shared<engine::AnimatorController>("Truck");
    for (const char* trigger : {"Enter", "Exit", "Out"}) c->AddTrigger(trigger);
    // The truck comes from behind its place and leaves ahead of it, so it drives forwards both
    // times.
    const Vector3 in{0, 0, -TRUCK_AWAY}, out{0, 0, TRUCK_AWAY};
    c->AddState("InBay").Add(engine::AnimTrack::Offset("Model", {{0, Vector3::zero}}));
    c->AddState("Out").Add(engine::AnimTrack::Offset("Model", {{0, in}}));
    c->AddState("Entering").Add(engine::AnimTrack::Offset("Model", {{0, in}, {TRUCK_DRIVE_SECONDS, Vector3::zero, engine::Ease::OutCubic}}));
    c->AddState("Exiting").Add(engine::AnimTrack::Offset("Model", {{0, Vector3::zero}, {TRUCK_DRIVE_SECONDS, out, engine::Ease::InCubic}}));
    c->AddAnyStateTransition("Out").WhenTrigger("Out");
    // Exiting starts from the bay position whatever the state was before, so an Exit during
    // Entering begins at the bay and not where the truck had got to.
    c->AddAnyStateTransition("Exiting").WhenTrigger("Exit");
    c->AddTransition("Out", "Entering").WhenTrigger("Enter");
    c->AddTransition("Entering", "InBay").AtExitTime();
    // The drive ends at +5 and Out stands at -5: the model changes sides while the truck is away,
    // ready to come in from behind again.
    c->AddTransition("Exiting", "Out").AtExitTime();
    // Takes up an Enter that arrives while the truck is already in the bay. A trigger that stayed
    // set would otherwise start the drive in as soon as the truck was next Out.
    c->AddTransition("InBay", "InBay").WhenTrigger("Enter");
    return c;
}

struct World {
    std::vector<engine::Ref<engine::Transform>> Spots;
    SceneObject* Figures = nullptr;
    engine::Animator* Truck = nullptr;
    // Where the truck's front (its left end on screen) stands in the layout, standing in its bay.
    float TruckFront = 0;
};

World BuildWorld(engine::Scene& scene, const RescueCentreContent& c) {
    World world;
    if (auto* engine = engine::Engine::Current())
        engine->GetOrAddSystem<engine::Scene3DRenderSystem>().Lighting().Direction =
            Quaternion::Euler(62.0f, 160.0f, 0.0f) * Vector3::forward;
    FloorProjector floor;
    floor.Eye = {0, c.View.Height, c.View.Back};
    floor.Look = Quaternion::Euler(c.View.Pitch, 180.0f, 0.0f);
    floor.TanHalf = std::tan(c.View.FieldOfView * 0.5f * engine::Mathf::Deg2Rad);

    SceneObject* eye = scene.CreateObject("MainCamera");
    eye->AddComponent<engine::Transform>(floor.Eye, floor.Look);
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->IsMain = true;
    camera->FieldOfView = c.View.FieldOfView;
    camera->NearClipPlane = 0.5f;
    camera->FarClipPlane = 200.0f;
    camera->BackgroundColor = UiKit::SKY;
    eye->AddComponent<CameraFitsCanvas>()->FieldOfView = c.View.FieldOfView;

    SceneObject* root = scene.CreateObject("Centre3D");
    root->AddComponent<engine::Transform>();
    // The ground under the whole view: the hanging figures' ray lands on it.
    SceneObject* ground = Child(root, "Ground", {0, -0.05f, -10});
    ground->Layer = engine::PhysicsLayers::MAP_COLLIDER;
    AddMesh(ground, engine::MeshBuilder::Box({80, 0.1f, 80}, GROUND), GROUND_BIAS);
    ground->AddComponent<engine::BoxCollider>(Vector3{80, 0.1f, 80}, Vector3::zero);

    engine::MeshBuilder rims, floors;
    for (const auto& room : c.Rooms) {
        bool bay = room.Location == AnimalLocation::RescueVehicleRC;
        AddRoomFloor(rims, floors, floor, room.Area, bay ? BAY_FLOOR : ROOM_FLOOR, bay ? BAY_RIM : ROOM_RIM);
    }
    // The sun lights a floor facing it past its own colour: toned down, the panels keep their cream.
    const engine::Color sunlit{0.93f, 0.93f, 0.93f, 1.0f};
    AddMesh(Child(root, "RoomRims", Vector3::zero), rims.Build("RoomRims"), ROOM_BIAS)->Tint = sunlit;
    AddMesh(Child(root, "RoomFloors", Vector3::zero), floors.Build("RoomFloors"), ROOM_BIAS)->Tint = sunlit;
    for (const auto& room : c.Rooms)
        if (auto prop = RescueCentreModels::Prop(room.Prop))
            AddMesh(Child(root, room.Name + "Prop", floor(room.PropAt)), prop, STANDING_BIAS);

    for (size_t i = 0; i < c.FigureSpots.size(); ++i)
        world.Spots.emplace_back(Child(root, "FigureSpot" + std::to_string(i), floor(c.FigureSpots[i]))->GetComponent<engine::Transform>());
    world.Figures = Child(root, "Figures", Vector3::zero);

    // The truck faces the way it drives off: towards the left of the screen.
    Vector3 left = floor.Look * Vector3::left;
    SceneObject* truck = Child(root, "Truck", floor(c.TruckAt), Quaternion::LookRotation({left.x, 0, left.z}));
    truck->GetComponent<engine::Transform>()->SetLocalScale(Vector3::one * c.TruckScale);
    SceneObject* model = Child(truck, "Model", Vector3::zero);
    std::shared_ptr<engine::Mesh> truckMesh = MapModels::RescueTruck();
    AddMesh(model, truckMesh, STANDING_BIAS);
    // Along a row of the layout the floor is evenly scaled: its units per layout unit there.
    const float floorPerUnit = Vector3::Distance(floor(c.TruckAt + Vector2{1, 0}), floor(c.TruckAt));
    const float front = std::max(0.0f, truckMesh->Bounds().Max.z) * c.TruckScale;
    world.TruckFront = floorPerUnit > 0 ? c.TruckAt.x - front / floorPerUnit : c.TruckAt.x;
    AddMesh(model, MapModels::RescueTruckDecals(), FACE_BIAS);
    static std::shared_ptr<engine::AnimatorController> truckAnimations = TruckAnimations();
    world.Truck = truck->AddComponent<engine::Animator>(truckAnimations);

    RegisterFigure("Raccoon", RescueCentreModels::Raccoon(), RescueCentreModels::RaccoonFace(false),
                   RescueCentreModels::RaccoonFace(true));
    RegisterFigure("Puppy", RescueCentreModels::Puppy(), RescueCentreModels::PuppyFace(false),
                   RescueCentreModels::PuppyFace(true));
    return world;
}

// Measures the centre from the layout's top left corner, so the content's numbers can be used as
// they are.
SceneObject* Place(SceneObject* parent, std::string name, Vector2 centre, Vector2 size) {
    return UiKit::CreateRect(parent, std::move(name), UiKit::TOP_LEFT, UiKit::CENTRE, centre, size);
}

// The card: a round cream portrait with the timer ring, the animal, the time
// left below and the skip button at its upper right.
void BuildCard(SceneObject& root, float size) {
    // Builds one card at the origin, centred on its own position, so that placing it means setting
    // the point where the portrait's middle goes.
    auto* rect = root.AddComponent<engine::UiRect>();
    rect->SetRect(UiKit::TOP_LEFT, UiKit::CENTRE, {0, 0}, {size, size});
    root.AddComponent<engine::UiGroup>();
    engine::RoundedRect* back = UiKit::CreateShape(&root, "Back", UiKit::CENTRE, {0, 0}, {size, size}, UiKit::PANEL,
                                                   UiKit::PANEL_BORDER, size * 0.5f, true);
    (void)back;
    // The picture reaches 7 units past the portrait on each side, and that margin is what shows as
    // a ring. The radial fill lets the card draw it as an arc.
    auto* ring = UiKit::CreatePicture(&root, "Ring", "MapMarkerRing", UiKit::CENTRE, {0, 0}, {size + 14, size + 14});
    ring->Color = UiKit::POSITIVE;
    ring->FillMethod = engine::FillMethod::Radial360;
    auto* icon = UiKit::CreatePicture(&root, "Icon", "Raccoon", UiKit::CENTRE, {0, 0}, {size * 0.74f, size * 0.74f});
    // Holds both the time and the skip button, so the card can show or hide the two through
    // _containerTimer.
    SceneObject* timer = UiKit::CreateFill(&root, "Timer");
    engine::RoundedRect* pill = UiKit::CreateShape(timer, "TimerPill", UiKit::BOTTOM, {0, 34}, {128, 56}, UiKit::PANEL,
                                                   UiKit::PANEL_BORDER, 28, true);
    pill->RaycastTarget = false;
    engine::Text* label = UiKit::CreateLabel(&pill->GetSceneObject(), "TimerText", "0:10", UiKit::SMALL_SIZE, true, UiKit::TEXT);
    engine::Button* skip = UiKit::CreateButton(timer, "SkipButton", UiKit::ButtonStyle::Primary, "100", "Gold", UiKit::TOP_RIGHT,
                                               {60, -30}, {200, 64}, UiKit::SMALL_SIZE);
    auto* card = root.AddComponent<AnimalButtonDragable>();
    card->_rectDragable = rect;
    // The animal's picture has two roles: it is what gets dragged and, as _animalIcon below, what
    // shows the animal.
    card->_imgDragable = icon;
    card->_dragScaleMultiplier = 1.25f;
    card->_buttonImage = ring;
    card->_animalIcon = icon;
    card->_containerTimer = timer;
    card->_timerText = label;
    card->_skipButton = &skip->GetSceneObject();
    // The button's listener holds a Ref and not the bare pointer, so a press after the card is
    // gone does nothing.
    engine::Ref<AnimalButtonDragable> cardRef(card);
    skip->OnClick.AddListener([cardRef] {
        if (cardRef) cardRef->OnSkipTimer();
    });
    // Coins come from CoinService when there is one, otherwise from ResourceManager, so an amount
    // is taken from one of them and not from both. With neither present the call does nothing.
    card->SpendCoins = [](int32_t amount) {
        if (CoinService::Exists())
            CoinService::Instance()->Spend(amount);
        else if (ResourceManager::Exists())
            ResourceManager::Instance()->DeductPlayerGold(amount);
    };
}

// A pill with the icon at its left and the value in the rest.
constexpr float LARGER_TEXT_BUBBLE_GROWTH = 100;

// Where a room's caption tab starts and how wide it is ({left, width}), for a caption
// that many units wide as it is drawn (the setting cannot change while the
// centre is shown): air either side of it, less air and further left where a
// longer language leaves no room, never past the room's edge nor over the truck's badge,
// and in the bay never over the truck standing in it (its front at `truckFront`).
Vector2 CaptionTab(const RescueCentreContent::Room& room, const engine::Rect& badge, float truckFront, float textWidth) {
    constexpr float LEFT = 24, AIR = 60, MIN_LEFT = 8, EDGE = 8;
    float limit = room.Area.width - EDGE;
    if (room.Location == AnimalLocation::RescueVehicleRC && truckFront > room.Area.x)
        limit = std::min(limit, truckFront - room.Area.x - EDGE);
    // The tab reaches 26 above the room's top and 52 below it.
    const bool besideBadge = badge.width > 0 && badge.y < room.Area.y + 52 &&
                             badge.YMax() > room.Area.y - 26 && badge.x > room.Area.x &&
                             badge.x < room.Area.XMax();
    if (besideBadge) limit = std::min(limit, badge.x - room.Area.x - EDGE);
    float width = textWidth + AIR, left = LEFT;
    if (left + width > limit) {
        left = std::max(MIN_LEFT, limit - width);
        width = std::min(width, limit - left);
    }
    return {left, width};
}

// Larger text takes a fourth line in the guides' bubble. The rooms and the bay
// make the room for it, squeezed up a little with all that stands in them, so
// the bubble grows over none of them (a card is never dropped under it). Only
// on entering: the setting cannot change while the centre is shown.
void MakeRoomForLargerBubble(RescueCentreContent& c) {
    if (c.Rooms.empty() || c.Bubble.width <= 0) return;
    float top = c.Rooms.front().Area.y, bottom = c.Rooms.front().Area.YMax();
    for (const auto& room : c.Rooms) {
        top = std::min(top, room.Area.y);
        bottom = std::max(bottom, room.Area.YMax());
    }
    // The gap between the bay and the bubble stays as it is.
    const float freed = LARGER_TEXT_BUBBLE_GROWTH;
    if (bottom - top <= 2 * freed) return;
    const float squeeze = (bottom - top - freed) / (bottom - top);
    auto y = [&](float v) { return top + (v - top) * squeeze; };
    for (auto& room : c.Rooms) {
        room.Area = {room.Area.x, y(room.Area.y), room.Area.width, room.Area.height * squeeze};
        room.Card.y = y(room.Card.y);
        room.PropAt.y = y(room.PropAt.y);
    }
    for (auto& spot : c.FigureSpots) spot.y = y(spot.y);
    c.CardRowStep.y *= squeeze;
    c.TruckAt.y = y(c.TruckAt.y);
    c.TruckScale *= squeeze;
    c.TruckBadge.y = y(c.TruckBadge.y);
    c.Bubble.y -= LARGER_TEXT_BUBBLE_GROWTH;
    c.Bubble.height += LARGER_TEXT_BUBBLE_GROWTH;
}

// A pill with the icon at its left and the value in the rest.
constexpr float COUNTER_ICON = 68, COUNTER_ICON_LEFT = 10, COUNTER_RIGHT_MARGIN = 10;
constexpr float COUNTER_VALUE_LEFT = COUNTER_ICON_LEFT + COUNTER_ICON + 6;
// Where the sound and music switches start, at the end of the counters' row.
constexpr float SWITCHES_X = 845;

engine::Text* Counter(SceneObject* parent, std::string name, const char* icon, float x, float width) {
    engine::RoundedRect* pill = UiKit::CreateShape(parent, name, UiKit::TOP_LEFT, {x, 40}, {width, 96}, UiKit::PANEL,
                                                   UiKit::PANEL_BORDER, 48, true);
    pill->RaycastTarget = false;
    UiKit::CreatePicture(&pill->GetSceneObject(), "Icon", icon, UiKit::CENTRE,
                         {-width * 0.5f + COUNTER_ICON_LEFT + COUNTER_ICON * 0.5f, 0}, {COUNTER_ICON, COUNTER_ICON});
    const float left = COUNTER_VALUE_LEFT, room = width - left - COUNTER_RIGHT_MARGIN;
    return UiKit::CreateLabel(&pill->GetSceneObject(), "Value", "0", UiKit::HEADING_SIZE * 0.75f, true, UiKit::TEXT,
                              UiKit::CENTRE, {-width * 0.5f + left + room * 0.5f, -2}, {room, 80});
}

void BuildMeeple(SceneObject* canvas, engine::Rect area, PanelRescueCentreMeeple* meeple) {
    SceneObject* holder = Place(canvas, "SpeechBubble", area.Center(), area.Size());
    auto* group = holder->AddComponent<engine::UiGroup>();
    group->Alpha = 0;
    group->BlocksRaycasts = false;
    engine::RoundedRect* bubble = UiKit::CreatePanel(holder, "Bubble", UiKit::CENTRE, {0, 0}, area.Size());
    bubble->RaycastTarget = false;
    SceneObject* bubbleObject = &bubble->GetSceneObject();
    engine::RoundedRect* halo = UiKit::CreateShape(bubbleObject, "PortraitBack", UiKit::CENTRE, {-area.width * 0.5f + 110, 0},
                                                   {176, 176}, UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 88, false);
    halo->RaycastTarget = false;
    auto* portrait = UiKit::CreatePicture(&halo->GetSceneObject(), "Portrait", "Admin01", UiKit::CENTRE, {0, 0}, {160, 160});
    engine::Text* text = UiKit::CreateLabel(bubbleObject, "Line", "", UiKit::BODY_SIZE, false, UiKit::TEXT, UiKit::CENTRE,
                                            {115, 0}, {area.width - 250, area.height - 30});
    text->Wrap = true;
    text->Alignment = engine::TextAlignment::Left;
    meeple->_imgMeeple = portrait;
    meeple->_txtMeeple = text;
    meeple->_bubbleGroup = group;
    meeple->_bubbleRect = bubbleObject->GetComponent<engine::UiRect>();
    using Type = PanelRescueCentreMeeple::RcMeepleType;
    const std::pair<Type, const char*> cast[] = {{Type::Admin, "Admin"}, {Type::Nurse, "Nurse"}, {Type::Vet, "Vet"}, {Type::Driver, "Driver"}};
    for (const auto& [type, name] : cast) {
        PanelRescueCentreMeeple::MeepleData data;
        data.Type = type;
        data.SprMeeple = engine::Sprite::Load(std::string(name) + "01");
        data.SprVariants = {engine::Sprite::Load(std::string(name) + "02"), engine::Sprite::Load(std::string(name) + "03")};
        meeple->_meeples.push_back(std::move(data));
    }
}

// The holder keeps the badge's place and carries the animator, and "Content" inside it is what the
// animator shows and hides.
void BuildTruckBadge(SceneObject* canvas, engine::Rect area, RCTruckController* truck) {
    SceneObject* holder = Place(canvas, "TruckBadge", area.Center(), area.Size());
    SceneObject* content = UiKit::CreateFill(holder, "Content");
    content->AddComponent<engine::UiGroup>();
    engine::RoundedRect* pill = UiKit::CreateShape(content, "Pill", UiKit::CENTRE, {0, 0}, area.Size(), UiKit::PANEL,
                                                   UiKit::PANEL_BORDER, area.height * 0.5f, true);
    pill->RaycastTarget = false;
    UiKit::CreatePicture(&pill->GetSceneObject(), "Clock", "IconTimer", UiKit::CENTRE, {-area.width * 0.5f + 50, 0}, {60, 60});
    auto* animal = UiKit::CreatePicture(&pill->GetSceneObject(), "Animal", "Raccoon", UiKit::CENTRE, {area.width * 0.5f - 50, 0}, {76, 76});
    // Off at first; the truck's controller receives the picture below and can switch it on.
    animal->SetEnabled(false);
    engine::Text* label = UiKit::CreateLabel(&pill->GetSceneObject(), "Time", "0:00", UiKit::BODY_SIZE, true, UiKit::TEXT,
                                             UiKit::CENTRE, {-4, -2}, {150, 70});
    // The paths are looked up from the holder, so they must match the names "Content" and "Pill"
    // given above.
    auto* badge = holder->AddComponent<engine::Animator>(engine::AnimatorPresets::Toggle("Show", "Content", "Content/Pill"));
    truck->_badgeAnimator = badge;
    truck->_timerText = label;
    truck->_animalImage = animal;
}

} // namespace

void BuildRescueCentreScene(engine::Scene& scene) {
    std::optional<RescueCentreContent> content = RescueCentreContent::Load();
    RescueCentreContent c = content ? *content : RescueCentreContent{};
    if (engine::Accessibility::CurrentTextScale() > 1) MakeRoomForLargerBubble(c);
    World world = BuildWorld(scene, c);

    SceneObject* canvas = UiKit::CreateCanvas(scene, "RescueCentreCanvas", 0);
    canvas->AddComponent<engine::UiRaycaster>();
    // The screen brings its own listener while the boot scene's is off.
    canvas->AddComponent<engine::AudioListener>();

    // Under everything: a release over no room is answered, and undone.
    SceneObject* nowhere = UiKit::CreateFill(canvas, "NullDropZone", -UiKit::BLEED);
    nowhere->AddComponent<engine::Image>()->Color = engine::Color(0, 0, 0, 0);
    nowhere->AddComponent<Dropable>();

    SceneObject* panelObject = UiKit::CreateFill(canvas, "Cards");
    // Added now, woken once the scene is built: its fields are set below.
    auto* panel = panelObject->AddComponent<PanelRescueCentre>();
    std::map<AnimalLocation, engine::Ref<engine::UiRect>> markers;
    for (const auto& room : c.Rooms) {
        SceneObject* zone = Place(canvas, room.Name, room.Area.Center(), room.Area.Size());
        zone->SetSiblingIndex(panelObject->SiblingIndex());
        zone->AddComponent<engine::Image>()->Color = engine::Color(0, 0, 0, 0);
        zone->AddComponent<Dropable>()->_location = room.Location;
        std::string caption = PanelRescueCentre::GetLocationText(room.Location);
        engine::RoundedRect* tab = UiKit::CreateShape(zone, "Caption", UiKit::TOP_LEFT, {24, -26}, {0, 78},
                                                      UiKit::PANEL, UiKit::PANEL_BORDER, 39, true);
        tab->RaycastTarget = false;
        engine::Text* label =
            UiKit::CreateLabel(&tab->GetSceneObject(), "Text", caption, UiKit::BODY_SIZE, true, UiKit::TEXT);
        const Vector2 tabAt = CaptionTab(room, c.TruckBadge, world.TruckFront, label->PreferredSize().x);
        tab->GetSceneObject().GetComponent<engine::UiRect>()->SizeDelta.x = tabAt.y;
        tab->GetSceneObject().GetComponent<engine::UiRect>()->AnchoredPosition.x = tabAt.x;
        // The room that takes the next drop: an orange frame and an orange caption.
        SceneObject* accent = UiKit::CreateFill(zone, "NextDrop", -6);
        const Vector2 size = room.Area.Size() + Vector2{12, 12};
        constexpr float FRAME = 10;
        const struct {
            Vector2 Anchor, Size;
        } bars[] = {{UiKit::TOP, {size.x, FRAME}}, {UiKit::BOTTOM, {size.x, FRAME}}, {{0, 0.5f}, {FRAME, size.y}}, {{1, 0.5f}, {FRAME, size.y}}};
        for (const auto& bar : bars) {
            auto* image = UiKit::CreateRect(accent, "Frame", bar.Anchor, {0, 0}, bar.Size)->AddComponent<engine::Image>();
            image->Color = UiKit::PRIMARY;
            image->RaycastTarget = false;
        }
        engine::RoundedRect* hot =
            UiKit::CreateShape(accent, "Caption", UiKit::TOP_LEFT, {tabAt.x + 6, -20}, {tabAt.y, 78},
                               UiKit::PRIMARY, UiKit::PRIMARY_BORDER, 39, true);
        hot->RaycastTarget = false;
        UiKit::CreateLabel(&hot->GetSceneObject(), "Text", caption, UiKit::BODY_SIZE, true, UiKit::TEXT_ON_DARK)->SetOutline(3, UiKit::TEXT);
        accent->SetActive(false);
        panel->_roomHighlights[room.Location] = accent;
        SceneObject* marker = Place(canvas, room.Name + "Marker", room.Card, {1, 1});
        markers[room.Location] = marker->GetComponent<engine::UiRect>();
    }
    panel->_receptionLocation = markers[AnimalLocation::Reception];
    panel->_examinationLocation = markers[AnimalLocation::Examination];
    panel->_surgeryLocation = markers[AnimalLocation::Surgery];
    panel->_recoveryLocation = markers[AnimalLocation::Recovery];
    panel->_vehicleLocation = markers[AnimalLocation::RescueVehicleRC];
    panel->_locationsAnimal3D = world.Spots;
    panel->_container3DAnimals = world.Figures;
    panel->CardSlotStep = c.CardSlotStep;
    panel->CardRowStep = c.CardRowStep;
    panel->CardsPerRow = c.CardsPerRow;
    panel->FigureSlotStep = c.FigureSlotStep;
    const float cardSize = c.CardSize;
    panel->_pfbAnimalButton = engine::Template("AnimalCard", [cardSize](SceneObject& root) { BuildCard(root, cardSize); });

    // The truck's badge over the bay, and the truck itself.
    SceneObject* truckObject = canvas->CreateChild("TruckController");
    auto* truck = truckObject->AddComponent<RCTruckController>();
    truck->_truckAnimator = world.Truck;
    if (c.TruckBadge.width > 0) BuildTruckBadge(canvas, c.TruckBadge, truck);
    panelObject->SetAsLastSibling();

    // Counters along the top.
    SceneObject* hud = UiKit::CreateFill(canvas, "Counters");
    // Room for the values in larger text: five digits and a separator of gold,
    // three digits of each supply; the sound and music switches close the row.
    constexpr float GOLD_VALUE = 236, SUPPLY_VALUE = 126, COUNTER_GAP = 12;
    constexpr float GOLD_WIDTH = COUNTER_VALUE_LEFT + GOLD_VALUE + COUNTER_RIGHT_MARGIN;
    constexpr float SUPPLY_WIDTH = COUNTER_VALUE_LEFT + SUPPLY_VALUE + COUNTER_RIGHT_MARGIN;
    constexpr float WATER_X = 40 + GOLD_WIDTH + COUNTER_GAP, FOOD_X = WATER_X + SUPPLY_WIDTH + COUNTER_GAP;
    static_assert(FOOD_X + SUPPLY_WIDTH + 8 <= SWITCHES_X, "the counters reach the sound switch");
    panel->_goldText = Counter(hud, "GoldCounter", "Gold", 40, GOLD_WIDTH);
    panel->_txtPlayerWater = Counter(hud, "WaterCounter", "Water", WATER_X, SUPPLY_WIDTH);
    panel->_txtPlayerFood = Counter(hud, "FoodCounter", "Food", FOOD_X, SUPPLY_WIDTH);

    // The name of the room under the finger while dragging, along the foot of
    // the bay: over neither its edge nor the guides' bubble.
    float dragLabelTop = 1380;
    for (const auto& room : c.Rooms)
        if (room.Location == AnimalLocation::RescueVehicleRC) dragLabelTop = room.Area.YMax() - 90 - 16;
    engine::RoundedRect* dragLabel = UiKit::CreateShape(canvas, "DragLabel", UiKit::TOP, {0, dragLabelTop}, {520, 90},
                                                        UiKit::PRIMARY, UiKit::PRIMARY_BORDER, 45, true);
    dragLabel->RaycastTarget = false;
    engine::Text* dragText = UiKit::CreateLabel(&dragLabel->GetSceneObject(), "Text", "", UiKit::BODY_SIZE, true, UiKit::TEXT_ON_DARK);
    dragText->SetOutline(3, UiKit::TEXT);
    // As wide as the longest place it names needs ("Vehículo de rescate" in larger text).
    float dragWidth = 520;
    std::vector<std::string> places{Strings::Game::RescueCentreLocations::VehicleAway()};
    for (const auto& room : c.Rooms)
        places.push_back(PanelRescueCentre::GetLocationText(room.Location));
    for (const std::string& place : places) {
        dragText->SetText(place);
        dragWidth = std::max(dragWidth, dragText->PreferredSize().x + 2 * 45);
    }
    dragText->SetText("");
    dragLabel->GetSceneObject().GetComponent<engine::UiRect>()->SizeDelta.x = dragWidth;
    panel->_dragDropLocation = &dragLabel->GetSceneObject();
    panel->_txtDragDropLocation = dragText;

    SceneObject* meepleObject = canvas->CreateChild("Guides");
    auto* meeple = meepleObject->AddComponent<PanelRescueCentreMeeple>();
    if (c.Bubble.width > 0) BuildMeeple(canvas, c.Bubble, meeple);
    // Over the guide's bubble, which reaches up to it: the drag is the player's now.
    dragLabel->GetSceneObject().SetAsLastSibling();

    // The ways out along the bottom.
    engine::RoundedRect* bar = UiKit::CreatePanel(canvas, "NavigationBar", UiKit::BOTTOM, {0, -24}, {1000, 170});
    SceneObject* barObject = &bar->GetSceneObject();
    engine::Ref<PanelRescueCentre> panelRef(panel);
    engine::Button* toMap = UiKit::CreateButton(barObject, "MapButton", UiKit::ButtonStyle::Primary,
                                                engine::Tr("centre.buttons.map"), "IconMap", UiKit::CENTRE,
                                                {-295, 0}, {380, 124});
    toMap->OnClick.AddListener([panelRef] {
        if (panelRef) panelRef->OnGoToMap();
    });
    UiKit::OnBack(canvas, &toMap->GetSceneObject());
    engine::RoundedRect* notice = UiKit::CreateShape(&toMap->GetSceneObject(), "MapNotification", UiKit::TOP_RIGHT, {24, -24},
                                                     {64, 64}, UiKit::WARNING, UiKit::WARNING, 32, true);
    notice->RaycastTarget = false;
    UiKit::CreatePicture(&notice->GetSceneObject(), "Icon", "IconExclamation", UiKit::CENTRE, {0, 0}, {44, 44});
    notice->GetSceneObject().SetActive(false);
    panel->_mapNotificationIcon = &notice->GetSceneObject();
    UiKit::CreateIconButton(barObject, "TreatmentButton", UiKit::ButtonStyle::Secondary, "Stethoscope",
                            UiKit::CENTRE, {-25, 0}, 124)
        ->OnClick.AddListener([panelRef] {
            if (panelRef) panelRef->OnGoToMergeGame();
        });
    // The vehicle away: a faded truck in the slot, so the bar keeps no gap.
    engine::RoundedRect* away =
        UiKit::CreateShape(barObject, "VehicleAway", UiKit::CENTRE, {110, 0}, {110, 110}, UiKit::PANEL_INSET,
                           UiKit::PANEL_BORDER, 55, false);
    away->RaycastTarget = false;
    UiKit::CreatePicture(&away->GetSceneObject(), "Icon", "IconTruck", UiKit::CENTRE, {0, 0}, {80, 80})->Color =
        engine::Color(1, 1, 1, 0.4f);
    // Shown while the vehicle is free: a new rescue can start on the map.
    engine::RoundedRect* free =
        UiKit::CreateShape(barObject, "VehicleFree", UiKit::CENTRE, {110, 0}, {110, 110}, UiKit::POSITIVE,
                           UiKit::POSITIVE_BORDER, 55, false);
    free->RaycastTarget = false;
    UiKit::CreatePicture(&free->GetSceneObject(), "Icon", "IconTruck", UiKit::CENTRE, {0, 0}, {80, 80});
    free->GetSceneObject().AddComponent<EnableIfRescueVehicleAvailable>();
    UiKit::CreateIconButton(barObject, "ShopButton", UiKit::ButtonStyle::Secondary, "IconShop", UiKit::CENTRE,
                            {250, 0}, 124)
        ->OnClick.AddListener([panelRef] {
            if (panelRef) panelRef->OnShopButtonPressed();
        });
    UiKit::CreateIconButton(barObject, "CoinsButton", UiKit::ButtonStyle::Secondary, "Gold", UiKit::CENTRE,
                            {395, 0}, 124)
        ->OnClick.AddListener([panelRef] {
            if (panelRef) panelRef->OnCoinButtonPressed();
        });
    // The sound and music switches beside the counters.
    engine::Toggle* sound = UiKit::CreateIconToggle(hud, "SoundToggle", UiKit::ButtonStyle::Secondary, "IconSoundOn", "IconSoundOff",
                                                    true, UiKit::TOP_LEFT, {SWITCHES_X, 33}, 110);
    engine::Toggle* music = UiKit::CreateIconToggle(hud, "MusicToggle", UiKit::ButtonStyle::Secondary, "IconMusicOn", "IconMusicOff",
                                                    true, UiKit::TOP_LEFT, {SWITCHES_X + 120, 33}, 110);
    panel->_soundToggle = sound;
    panel->_musicToggle = music;
    sound->OnValueChanged.AddListener([panelRef](bool) {
        if (panelRef) panelRef->OnSoundToggle();
    });
    music->OnValueChanged.AddListener([panelRef](bool) {
        if (panelRef) panelRef->OnMusicToggle();
    });

    // The coin shop opens over everything but the hand; a second press takes it away.
    SceneObject* popups = UiKit::CreateFill(canvas, "Popups");
    panel->_buyCoinsPopupParentTransform = popups;
    panel->_buyCoinsPopup = engine::Template("BuyCoins", [](SceneObject& root) {
        root.AddComponent<engine::UiRect>()->SetFill();
        CoinShopPopup* shop = Match3Popups::BuildCoinShopPopup(&root);
        shop->Show();
        root.AddComponent<DropWhenClosed>()->Popup = &shop->GetSceneObject();
    });

    // The guide hand over everything else.
    auto* hand = GuideHandPart::Create<FTUEHand>(canvas, "GuideHand");
    hand->_panelRescueCentre = panel;
}

} // namespace wildmend
