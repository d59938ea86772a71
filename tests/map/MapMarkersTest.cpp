// The animal markers' looks by status, their progress ring and taps, and the
// rescue centre marker's highlight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MapTestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "map/AnimalButton.h"
#include "map/RescueCentreButton.h"
#include "persistence/ClockManager.h"
#include "persistence/DataManager.h"
#include "engine/scene3d/Camera.h"

namespace wildmend::testing {
namespace {

using State = AnimalButton::ButtonState;
using engine::Vector3;

// Counts the popup events the markers raise.
class PopupEvents : public engine::Component {
public:
    std::vector<std::string> Lines;

protected:
    // Listeners go on in Awake and come off in OnDestroy with the same object and method pairs.
    // Events::Instance() is shared, and Fresh tears worlds down in the middle of a test, so a
    // listener left behind would still name a component of the old world.
    void Awake() override {
        Events::Instance().AddListener<ShowRescuePopupEvent>(this, &PopupEvents::OnRescue, false);
        Events::Instance().AddListener<ShowRewardsPopupEvent>(this, &PopupEvents::OnRewards, false);
    }
    void OnDestroy() override {
        Events::Instance().RemoveListener<ShowRescuePopupEvent>(this, &PopupEvents::OnRescue);
        Events::Instance().RemoveListener<ShowRewardsPopupEvent>(this, &PopupEvents::OnRewards);
    }

private:
    // Writes kind and id as one line, such as "rescue 0"; the tap test builds its expected lines
    // in the same format.
    void OnRescue(const ShowRescuePopupEvent& e) {
        Lines.push_back("rescue " + std::to_string(e.Animal->Id));
    }
    void OnRewards(const ShowRewardsPopupEvent& e) {
        Lines.push_back("rewards " + std::to_string(e.Animal->Id));
    }
};

class MapMarkersTest : public MapTestWorld {
protected:
    // The roads and the vehicle are laid before StartMap, so the map starts with its road points
    // filled in. Fresh runs this again within a test, which replaces Popups along with the world.
    void SetUp() override {
        MapTestWorld::SetUp();
        AddRoads();
        Popups = GetEngine().CreateObject("Popups")->AddComponent<PopupEvents>();
        StartManager({});
        StartMap();
    }

    // Two places at the end of one road from the centre, the vehicle at the centre.
    void AddRoads() {
        AddGround();
        RoadPoint* centre = Point("Centre", {0, 0, 0});
        RoadPoint* far = Point("Far", {20, 0, 0});
        Link(centre, far);
        Map->RescueCentreRoadPoint = centre;
        // AddAnimal hands out map locations 0 and 1 only, so these two places serve each animal it
        // makes.
        Place("Place0", {20, 0, 1}, far);
        Place("Place1", {20, 0, -1}, far);
        Vehicle({0, 0, 0});
    }

    // The status is written straight into the record, so no status change is announced and no
    // timer starts. The id is the list's size before the push: the first animal gets 0 and the
    // second 1. Locations alternate, so an animal with id 2 would share location 0 with the first.
    std::shared_ptr<AnimalData> AddAnimal(AnimalStatus status = AnimalStatus::Idle) {
        auto animal = std::make_shared<AnimalData>();
        auto& animals = Manager->Animals();
        animal->Id = static_cast<int32_t>(animals.size());
        animal->MapLocation = animal->Id % 2;
        animal->Status = status;
        animals.push_back(animal);
        return animal;
    }
    // A marker as the map makes one, under parent (a root without one).
    engine::SceneObject* BuildMarker(engine::SceneObject* parent) {
        // The ring and the map are handed over inside the scope, but the animal is not: Marker or
        // the map sets it afterwards.
        engine::ConstructionScope scope;
        engine::SceneObject* object = parent ? parent->CreateChild("Marker") : GetEngine().CreateObject("Marker");
        object->AddComponent<engine::UiRect>();
        // The one state has no transitions. The controller is here to hold the "State" integer,
        // which the look test reads back from the Animator.
        auto look = std::make_shared<engine::AnimatorController>();
        look->AddInteger("State");
        look->AddState("Any");
        object->AddComponent<engine::Animator>(look);
        auto* marker = object->AddComponent<AnimalButton>();
        Ring = object->CreateChild("Ring")->AddComponent<engine::Image>();
        marker->SetRing(Ring);
        marker->SetMap(Map);
        return object;
    }
    // The pointer returned dies with the marker. A test that expects the marker to go must wrap it
    // in engine::Ref and ask that instead.
    AnimalButton* Marker(const std::shared_ptr<AnimalData>& animal) {
        auto* marker = BuildMarker(nullptr)->GetComponent<AnimalButton>();
        marker->SetAnimal(animal);
        return marker;
    }
    // A running timer of `total` seconds with `left` still to go.
    void Timer(const std::shared_ptr<AnimalData>& animal, float total, double left) {
        animal->StatusTimerActive = true;
        animal->TimeToStatusChange = total;
        animal->StatusChangeTime = ClockManager::CurrentServerTime().AddSeconds(left);
    }
    // A new world with one animal in this status, halfway through a 20 s timer
    // when timed, with the vehicle sent elsewhere when busy.
    std::shared_ptr<AnimalData> Fresh(AnimalStatus status, bool timed, bool vehicleBusy) {
        TearDown();
        SetUp();
        if (vehicleBusy) KeepVehicleBusy();
        auto animal = AddAnimal(status);
        if (timed) Timer(animal, 20, 10);
        return animal;
    }
    // Sends the vehicle to another animal.
    void KeepVehicleBusy() { Manager->ChangeStatus(AddAnimal(), AnimalStatus::WaitingRescue); }

    PopupEvents* Popups = nullptr;
    engine::Image* Ring = nullptr;
};

TEST_F(MapMarkersTest, EachStatusShowsItsLookAndSizeAndMarkersOfAnimalsOffTheMapGo) {
    struct Case {
        AnimalStatus Status;
        bool Timer;
        bool VehicleBusy;
        State Look;
        float Scale;
        // When true, the marker must have been removed after one frame, and the row's Look and
        // Scale are not compared.
        bool Gone;
    };
    // An idle animal's look depends on the vehicle, full size while it is free and half size while
    // it is busy. For the animals under way the timer decides: running means the small waiting
    // look, ended means ready or, in the rescue vehicle, gone.
    const Case CASES[] = {
        {AnimalStatus::Idle, false, false, State::WaitingRescue, 1, false},
        {AnimalStatus::Idle, false, true, State::WaitingArrival, 0.5f, false},
        {AnimalStatus::WaitingRescue, true, false, State::WaitingArrival, 0.5f, false},
        {AnimalStatus::WaitingRescue, false, false, State::ReadyForRescue, 1, false},
        {AnimalStatus::InRescueVehicle, true, false, State::WaitingArrival, 0.5f, false},
        {AnimalStatus::InRescueVehicle, false, false, State::WaitingRescue, 1, true},
        {AnimalStatus::ReturningToNature, true, false, State::WaitingArrival, 0.5f, false},
        {AnimalStatus::ReturningToNature, false, false, State::ReadyForRescue, 1, false},
        {AnimalStatus::InReception, false, false, State::WaitingRescue, 1, true},
        {AnimalStatus::Completed, false, false, State::WaitingRescue, 1, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(ToString(c.Status)) + (c.Timer ? " timer" : "") +
                     (c.VehicleBusy ? " busy" : ""));
        auto animal = Fresh(c.Status, c.Timer, c.VehicleBusy);
        // The Ref turns false once the marker is destroyed, so the rows with Gone set can ask
        // about it without touching a dead object.
        engine::Ref<AnimalButton> marker(Marker(animal));
        Step(1);
        if (c.Gone) {
            EXPECT_FALSE(marker);
            continue;
        }
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->State(), c.Look);
        EXPECT_EQ(marker->GetComponent<engine::Animator>()->GetInteger("State"), static_cast<int>(c.Look));
        EXPECT_FLOAT_EQ(marker->GetComponent<engine::UiRect>()->LocalScale.x, c.Scale);
        // A ready marker has no timer left to measure, so its ring must read as full and not as 0.
        if (c.Look == State::ReadyForRescue) {
            EXPECT_FLOAT_EQ(marker->Progress(), 1.0f);
        }
    }
}

TEST_F(MapMarkersTest, AMarkerWhoseAnimalReachesReceptionGoesAtTheNextUpdate) {
    auto animal = AddAnimal(AnimalStatus::InRescueVehicle);
    Timer(animal, 20, 10);
    engine::Ref<AnimalButton> marker(Marker(animal));
    Step(1);
    ASSERT_TRUE(marker);
    // The record is changed by hand, without ChangeStatus, so the marker is told to look again by
    // the explicit call. The check waits one more frame for the removal.
    animal->Status = AnimalStatus::InReception;
    animal->StatusTimerActive = false;
    marker->UpdateButtonState();
    Step(1);
    EXPECT_FALSE(marker);
}

TEST_F(MapMarkersTest, TheRingFollowsTheDriveAndStartsBelowNothingWhenTheDriveIsReplannedLonger) {
    auto animal = AddAnimal(AnimalStatus::WaitingRescue);
    // The ring starts at 1 - 20/20 = 0 and reaches 1 - 10/20 = 0.5 after the ten seconds stepped
    // below.
    Timer(animal, 20, 20);
    AnimalButton* marker = Marker(animal);
    StepSeconds(10);
    EXPECT_NEAR(marker->Progress(), 0.5f, 0.01f) << "halfway through a 20 s drive";
    // The vehicle replans: 30 s still to go, the length stays 20 s.
    Timer(animal, 20, 30);
    Step(1);
    // 1 - 30/20 = -0.5: the value is not held at 0, so a replanned drive first has to climb back
    // to nothing before the ring fills.
    EXPECT_NEAR(marker->Progress(), -0.5f, 0.01f);
    // The drive ends: the marker is ready, its ring full.
    animal->StatusTimerActive = false;
    Step(1);
    EXPECT_EQ(marker->State(), State::ReadyForRescue);
    EXPECT_FLOAT_EQ(marker->Progress(), 1.0f);
}

TEST_F(MapMarkersTest, ATapTakesTheNextStepOnlyWhenThereIsOne) {
    struct Case {
        AnimalStatus Status;
        bool Timer;
        bool VehicleBusy;
        const char* Event;
        AnimalStatus After;
    };
    // A tap on an idle animal sends the free vehicle at once, without a popup. Once a drive has
    // ended, the tap only opens the popup and the status stays, since the popup's own button takes
    // the next step. A running timer or a busy vehicle makes the tap do nothing.
    const Case CASES[] = {
        {AnimalStatus::Idle, false, false, "", AnimalStatus::WaitingRescue},
        {AnimalStatus::Idle, false, true, "", AnimalStatus::Idle},
        {AnimalStatus::WaitingRescue, false, false, "rescue", AnimalStatus::WaitingRescue},
        {AnimalStatus::WaitingRescue, true, false, "", AnimalStatus::WaitingRescue},
        {AnimalStatus::ReturningToNature, false, false, "rewards", AnimalStatus::ReturningToNature},
        {AnimalStatus::ReturningToNature, true, false, "", AnimalStatus::ReturningToNature},
        {AnimalStatus::InRescueVehicle, true, false, "", AnimalStatus::InRescueVehicle},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(ToString(c.Status)) + (c.Timer ? " timer" : "") +
                     (c.VehicleBusy ? " busy" : ""));
        auto animal = Fresh(c.Status, c.Timer, c.VehicleBusy);
        AnimalButton* marker = Marker(animal);
        Step(1);
        // Cleared after the first frame, so lines recorded while the case was set up, such as the
        // change that keeps the vehicle busy, are not taken for the tap's doing.
        Recorder->Clear();
        marker->OnClick();
        EXPECT_EQ(animal->Status, c.After);
        std::vector<std::string> expected;
        if (*c.Event) expected.push_back(std::string(c.Event) + " " + std::to_string(animal->Id));
        EXPECT_EQ(Popups->Lines, expected);
        if (c.After == c.Status) {
            EXPECT_TRUE(Recorder->Lines.empty()) << "no status change";
        }
    }
}

// The animal the vehicle still carries reached the centre while the map was
// away: the start-up releases the vehicle after the markers before it in the
// list were made, and they must show it free.
TEST_F(MapMarkersTest, MarkersMadeAtStartUpShowTheVehicleAsTheStartUpLeavesIt) {
    // The fixture's SetUp has already started a map, but the canvas and the marker template must
    // be in place before StartMap. The world is therefore rebuilt step by step. Popups is not made
    // again here, so this test must not use it.
    TearDown();
    MapTestWorld::SetUp();
    AddRoads();
    engine::SceneObject* canvas = GetEngine().CreateObject("Canvas");
    Map->SetCanvas(canvas);
    Map->SetAnimalButtonTemplate([this](engine::SceneObject* parent) { return BuildMarker(parent); });
    StartManager({});
    // The order matters: the idle animal is first in the list, so its marker is made while the
    // vehicle still counts as assigned to the second one.
    auto idle = AddAnimal(AnimalStatus::Idle);
    auto arrived = AddAnimal(AnimalStatus::InReception);
    DataManager::Vehicle().AssignedAnimal = arrived;
    // The vehicle remembers an animal on board while that animal's own status is already
    // InReception. This mismatch is what the start-up has to settle.
    DataManager::Vehicle().LastAnimalStatus = AnimalStatus::InRescueVehicle;
    StartMap();
    ASSERT_TRUE(RescueVehicleController::IsAvailable());
    std::vector<AnimalButton*> markers;
    canvas->GetComponentsInChildren(markers, true);
    ASSERT_EQ(markers.size(), 1u);
    // A marker that kept the look from the moment it was made would show WaitingArrival at half
    // size, as in the busy row of the look test.
    EXPECT_EQ(markers.front()->State(), State::WaitingRescue) << "the vehicle is free for the idle animal";
    EXPECT_FLOAT_EQ(markers.front()->GetComponent<engine::UiRect>()->LocalScale.x, 1.0f);
}

// An animal driven home rides on the vehicle, above it, until the drive ends.
TEST_F(MapMarkersTest, AMarkerRidesAboveTheVehicleWhileItsAnimalIsDrivenHome) {
    engine::Camera* camera = nullptr;
    {
        engine::ConstructionScope scope;
        engine::SceneObject* eye = GetEngine().CreateObject("Camera");
        // Aimed at x 10, the middle of the 20 long road.
        eye->AddComponent<engine::Transform>(Vector3{10, 30, -30})->LookAt({10, 0, 0});
        camera = eye->AddComponent<engine::Camera>();
    }
    auto animal = AddAnimal(AnimalStatus::ReturningToNature);
    Timer(animal, 20, 10);
    AnimalButton* marker = Marker(animal);
    // Placed at x 5, away from the animal's place at x 20, so following the vehicle and standing
    // at the place give clearly different screen positions.
    VehicleTransform->SetPosition({5, 0, 0});
    Step(1);
    const Vector3 truck = camera->WorldToScreenPoint(VehicleTransform->Position());
    const engine::Vector2 at = marker->GetComponent<engine::UiRect>()->Position();
    EXPECT_NEAR(at.x, truck.x, 0.5f);
    // Screen y grows downwards here, so above the vehicle means 50 less.
    EXPECT_NEAR(at.y, truck.y - 50.0f, 0.5f) << "50 above the vehicle";
    animal->StatusTimerActive = false;
    Step(2);
    const Vector3 spot = camera->WorldToScreenPoint(Map->GetMapLocation(animal->MapLocation)->GetComponent<engine::Transform>()->Position());
    EXPECT_NEAR(marker->GetComponent<engine::UiRect>()->Position().x, spot.x, 0.5f) << "arrived: at its place";
}

TEST_F(MapMarkersTest, TheRescueCentreMarkerIsHighlightedWhileAnAnimalInTheCentreWaits) {
    engine::SceneObject* object = nullptr;
    RescueCentreButton* marker = nullptr;
    {
        engine::ConstructionScope scope;
        object = GetEngine().CreateObject("RescueCentreMarker");
        // This laid-out size is the base for the highlight, which is a quarter larger: 120 x 1.25
        // = 150 and 100 x 1.25 = 125.
        object->AddComponent<engine::UiRect>()->SizeDelta = {120, 100};
        marker = object->AddComponent<RescueCentreButton>();
    }
    Step(1);
    auto* rect = object->GetComponent<engine::UiRect>();
    marker->UpdateButtonState();
    EXPECT_EQ(marker->State(), RescueCentreButton::ButtonState::Idle);

    // Added without a timer, so the examination counts as finished and the animal as waiting.
    auto animal = AddAnimal(AnimalStatus::InExamination);
    marker->UpdateButtonState();
    EXPECT_EQ(marker->State(), RescueCentreButton::ButtonState::Highlighted) << "its timer has ended";
    EXPECT_FLOAT_EQ(rect->SizeDelta.x, 150);
    EXPECT_FLOAT_EQ(rect->SizeDelta.y, 125);
    marker->UpdateButtonState();
    EXPECT_FLOAT_EQ(rect->SizeDelta.x, 150) << "from the laid-out size each time, not compounding";

    // With 5 of 10 seconds still to go the animal no longer waits, and the marker must return to
    // exactly its laid-out size.
    Timer(animal, 10, 5);
    marker->UpdateButtonState();
    EXPECT_EQ(marker->State(), RescueCentreButton::ButtonState::Idle);
    EXPECT_FLOAT_EQ(rect->SizeDelta.x, 120);
}

} // namespace
} // namespace wildmend::testing
