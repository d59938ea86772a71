// The rescue centre as a player sees it, with normal and larger text: the
// furniture stands inside its room's panel, the guides' bubble covers no room
// or the bay, the figures show their colours where they face the player, a
// card and a figure show their animal healed from recovery on, and the bar's vehicle slot is
// never a gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Accessibility.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Scene3DRenderSystem.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "RescueCentreWorld.h"

namespace wildmend::testing {
namespace {

// The tests enter the rescue centre with the first animal in reception, let it settle for a
// second, and then compare what is laid out and drawn against measured limits. Each test runs
// twice, with the parameter false for normal text and true for larger text. The text size is set
// once the engine has booted and before the centre is opened, so the centre's layout is measured
// at that size. Places on screen come from the UI rectangles or from model vertices projected
// through the main camera; colours come from the light settings and the mesh tints. Later checks
// in a test build on the animal statuses set by the earlier ones.
class RescueCentreLookTest : public RescueCentreWorld, public ::testing::WithParamInterface<bool> {
protected:
    // This replaces the base SetUp and does not call it, so the game boots once, with BootGame's
    // own defaults instead of the base's WithDisplay = false.
    void SetUp() override {
        BootGame();
        if (GetParam()) GetEngine().GetAccessibility().TextScale = engine::Accessibility::LARGER_TEXT_SCALE;
    }
    // A name that is not found fails the test but returns an empty rectangle, so the remaining
    // checks still run and report. An object that is found must carry a UiRect.
    engine::Rect ScreenRectOf(std::string_view name) {
        engine::SceneObject* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetComponent<engine::UiRect>()->ScreenRect().Normalized() : engine::Rect{};
    }
};

// Each edge may stick out by one pixel, which absorbs rounding. With an outer span of 100 to 300,
// an inner span of 99 to 301 passes and one starting at 98 fails.
bool Within(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.XMax() <= outer.XMax() + 1 &&
           inner.YMax() <= outer.YMax() + 1;
}

TEST_P(RescueCentreLookTest, FurnitureStandsInsideItsRoomAndTheBubbleCoversNoRoom) {
    EnterWithFirstAnimal();
    StepSeconds(1);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const char* rooms[] = {"ReceptionRoom", "ExaminationRoom", "TreatmentRoom", "RecoveryRoom"};
    for (const char* room : rooms) {
        engine::SceneObject* prop = Find(std::string(room) + "Prop");
        ASSERT_NE(prop, nullptr) << room;
        auto* renderer = prop->GetComponent<engine::MeshRenderer>();
        auto* transform = prop->GetComponent<engine::Transform>();
        // Where the furniture is drawn: every corner of its model on screen.
        engine::Rect drawn{};
        // The first vertex has to seed the box. Growing it from the empty rectangle would always
        // include the screen's origin and make the furniture look far too large.
        bool first = true;
        for (const engine::Vector3& vertex : renderer->Mesh->Vertices()) {
            const engine::Vector3 p = camera->WorldToScreenPoint(transform->TransformPoint(vertex));
            if (first) drawn = {p.x, p.y, 0, 0};
            const float x0 = std::min(drawn.x, p.x), y0 = std::min(drawn.y, p.y);
            // The width is measured again from the new left edge, because moving that edge alone
            // would shift the right one. A box from 10 to 15 that meets a point at 4 becomes x 4,
            // width 11, so its right edge stays at 15. XMax and YMax still read the old box here.
            drawn = {x0, y0, std::max(drawn.XMax(), p.x) - x0, std::max(drawn.YMax(), p.y) - y0};
            first = false;
        }
        // Inside the rim round the room's floor.
        const float rim = 10 * camera->PixelWidth() / 1080;
        engine::Rect panel = ScreenRectOf(room);
        // The rim scales with the picture: 10 pixels at a width of 1080, 5 at 540. It is taken off
        // both sides, so at 1080 a panel 300 wide leaves 280 for the furniture.
        panel = {panel.x + rim, panel.y + rim, panel.width - 2 * rim, panel.height - 2 * rim};
        EXPECT_TRUE(Within(drawn, panel)) << room << "'s furniture is drawn at " << drawn.x << ", " << drawn.y << " "
                                          << drawn.width << " x " << drawn.height << ", out of its panel at "
                                          << panel.x << ", " << panel.y << " " << panel.width << " x " << panel.height;
    }
    const engine::Rect bubble = ScreenRectOf("SpeechBubble");
    for (const char* area : {"ReceptionRoom", "ExaminationRoom", "TreatmentRoom", "RecoveryRoom", "VehicleBay"}) {
        const engine::Rect r = ScreenRectOf(area);
        // Comparing along y is enough: an area that ends before the bubble begins cannot overlap
        // it, wherever the two lie along x.
        EXPECT_LE(r.YMax(), bubble.y + 1) << area << " runs under the guides' bubble";
    }
    EXPECT_LE(ScreenRectOf("VehicleBay").YMax(), ScreenRectOf("NavigationBar").y);
}

TEST_P(RescueCentreLookTest, FiguresFacingThePlayerShowTheirOwnColours) {
    EnterWithFirstAnimal();
    StepSeconds(1);
    engine::SceneObject* figures = Find("Figures");
    ASSERT_NE(figures, nullptr);
    std::vector<engine::MeshRenderer*> meshes;
    figures->GetComponentsInChildren(meshes);
    // This has to stop the test, since the loop below would pass without checking anything if
    // there were no meshes.
    ASSERT_FALSE(meshes.empty()) << "the animal in reception stands there";
    const engine::Lighting& light = GetEngine().GetOrAddSystem<engine::Scene3DRenderSystem>().Lighting();
    // A standing figure's front: upright, turned to the camera.
    engine::Vector3 toCamera = -(engine::Camera::Main()->GetComponent<engine::Transform>()->Forward());
    // Dropping the height takes out the camera's downward tilt, leaving the direction an upright
    // front faces when it is turned to the player.
    toCamera.y = 0;
    // The light's direction is the way the light travels, so it is negated to point back at the
    // source. The clamp at zero keeps a light from behind from darkening the figure below its
    // ambient part.
    const float diffuse = std::max(0.0f, engine::Vector3::Dot(toCamera.Normalized(), -light.Direction.Normalized()));
    for (const auto* mesh : meshes) {
        // Green alone stands in for brightness. As an example, ambient 0.4, light 1.0 at intensity
        // 0.6, diffuse 1 and tint 1 give 1.0, which is within the limits; with diffuse 0.5 the
        // result is 0.7 and fails as too dark.
        const float shade = (light.Ambient.g + light.LightColor.g * light.Intensity * diffuse) * mesh->Tint.g;
        EXPECT_GT(shade, 0.95f) << mesh->GetSceneObject().Name << " is shown darker than its colours";
        EXPECT_LT(shade, 1.15f) << mesh->GetSceneObject().Name << " is washed out";
    }
}

TEST_P(RescueCentreLookTest, ACardAndAFigureShowTheirAnimalHealedOnceItIsInRecovery) {
    auto first = EnterWithFirstAnimal();
    StepSeconds(1);
    // The card is looked up again on each call, so no pointer is kept across a status change. A
    // missing card gives a readable text that fails the comparison instead of a null access.
    auto picture = [this] {
        engine::SceneObject* icon = Find("Animal_0") ? Find("Animal_0")->Find("Icon") : nullptr;
        return icon ? icon->GetComponent<engine::Image>()->GetSprite().Name() : std::string("no card");
    };
    // The face the figure is drawn with, by its mesh's name.
    auto face = [this] {
        std::vector<engine::MeshRenderer*> meshes;
        if (engine::SceneObject* figures = Find("Figures")) figures->GetComponentsInChildren(meshes);
        // The names of all visible faces are joined, so a hurt and a healed face shown together
        // give a longer string and fail, as does no face at all.
        std::string drawn;
        for (const auto* mesh : meshes)
            if (mesh->IsActiveAndEnabled() && mesh->Mesh->Name.ends_with("Face")) drawn += mesh->Mesh->Name;
        return drawn;
    };
    EXPECT_EQ(picture(), "Raccoon");
    EXPECT_EQ(face(), "RaccoonFace");
    // Surgery is checked in between to prove that the healed face comes with recovery and not with
    // just any change of status.
    Animals()->ChangeStatus(first, AnimalStatus::InSurgery);
    StepSeconds(1);
    EXPECT_EQ(face(), "RaccoonFace") << "still hurt until the treatment is over";
    Animals()->ChangeStatus(first, AnimalStatus::InRecovery);
    StepSeconds(1);
    EXPECT_EQ(picture(), "RaccoonHealed");
    EXPECT_EQ(face(), "RaccoonHealedFace") << "the bandage is off, as on the card";
}

TEST_P(RescueCentreLookTest, TheVehicleSlotOfTheBarShowsTheTruckAwayInsteadOfAGap) {
    auto first = EnterWithFirstAnimal();
    StepSeconds(1);
    engine::SceneObject* free = Find("VehicleFree");
    engine::SceneObject* away = Find("VehicleAway");
    ASSERT_NE(free, nullptr);
    ASSERT_NE(away, nullptr);
    EXPECT_TRUE(free->ActiveSelf());
    EXPECT_EQ(ScreenRectOf("VehicleAway"), ScreenRectOf("VehicleFree")) << "the same slot";
    // A second animal to fetch takes the vehicle away.
    Animals()->ChangeStatus(Animals()->CreateNewRandomAnimal(), AnimalStatus::WaitingRescue);
    StepSeconds(1);
    EXPECT_FALSE(free->ActiveSelf());
    // The free icon's own switch is off, but for the other one the whole chain of parents must be
    // on, or the slot would still look empty.
    EXPECT_TRUE(away->ActiveInHierarchy());
    (void)first;
}

// Bool() supplies false and true, and the lambda turns them into the suffixes Normal and Larger in
// the test names.
INSTANTIATE_TEST_SUITE_P(TextSizes, RescueCentreLookTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Larger" : "Normal"; });

} // namespace
} // namespace wildmend::testing
