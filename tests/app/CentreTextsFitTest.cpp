// The rescue centre's and the treatment puzzle's texts that the first rescue
// does not show at their widest, in every language and text size: the
// centre's gold counter at five digits, and the puzzle store with every item
// offered, the dearest at five characters of price. Each must fit its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "merge/MergeController.h"
#include "persistence/ResourceManager.h"
#include "persistence/UserProgress.h"
#include "support/TextFitFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;

class CentreTextsFitTest : public TextFitFixture {
protected:
    void SetUp() override {
        TextFitFixture::SetUp();
        ScaleTextNow();
    }
};

TEST_P(CentreTextsFitTest, FiveDigitsOfGoldAndTheDearestStoreItemFit) {
    RunUntilShown(GameState::MainMenu);
    ResourceManager* resources = ResourceManager::Instance();
    // The widest digits, and supplies at the three digits their counters are made for.
    resources->AddPlayerGold(88888 - resources->PlayerGold());
    resources->AddPlayerWater(888 - resources->PlayerWater());
    resources->AddPlayerFood(888 - resources->PlayerFood());
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    ASSERT_TRUE(Tap("RescueCentreButton"));
    RunUntilShown(GameState::RescueClinic);
    StepSeconds(1);
    Look("rescue centre");

    GuiManager::Instance()->OnGoToMergeGameEvent(0);
    RunUntilShown(GameState::MergeGame);
    StepSeconds(1.5);
    ASSERT_TRUE(Tap("GoalsPopupStart"));
    StepSeconds(0.5);
    // Every item offered, the last at "10,0k", with coins enough for all of them.
    MergeController& presets = MergeController::Instance();
    presets.SetMaxOpenLevel(presets.PresetCount() + 1);
    UserProgress::Current().SetCoins(88888);
    ASSERT_TRUE(Tap("StoreButton"));
    StepSeconds(1);
    Look("treatment store");

    EXPECT_TRUE(NoFaults()) << Faults();
}

// The bay's caption, however long in the language, lies over no part of the
// truck standing in the bay, and the truck stays inside the bay.
TEST_P(CentreTextsFitTest, TheBayCaptionLeavesTheTruckInTheBayClear) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    ASSERT_TRUE(Tap("RescueCentreButton"));
    RunUntilShown(GameState::RescueClinic);
    StepSeconds(1);
    engine::Camera* camera = engine::Camera::Main();
    engine::SceneObject* truck = Find("Truck");
    engine::SceneObject* bay = Find("VehicleBay");
    ASSERT_TRUE(camera && truck && bay);
    engine::SceneObject* caption = bay->Find("Caption");
    ASSERT_NE(caption, nullptr);
    // Where the truck is drawn: every corner of its model on screen.
    float left = 1e9f, right = -1e9f, top = 1e9f;
    std::vector<engine::MeshRenderer*> meshes;
    truck->GetComponentsInChildren(meshes);
    ASSERT_FALSE(meshes.empty());
    for (const engine::MeshRenderer* mesh : meshes)
        for (const engine::Vector3& vertex : mesh->Mesh->Vertices()) {
            const engine::Vector3 p = camera->WorldToScreenPoint(
                mesh->GetSceneObject().GetComponent<engine::Transform>()->TransformPoint(vertex));
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
        }
    const engine::Rect tab = caption->GetComponent<engine::UiRect>()->ScreenRect().Normalized();
    const engine::Rect area = bay->GetComponent<engine::UiRect>()->ScreenRect().Normalized();
    EXPECT_TRUE(tab.XMax() <= left || tab.YMax() <= top)
        << "the caption reaches " << tab.XMax() << ", " << tab.YMax() << "; the truck is drawn from " << left << ", " << top;
    EXPECT_GE(left, area.x);
    EXPECT_LE(right, area.XMax());
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndTextSizes, CentreTextsFitTest, ShippedLanguagesAndSizes(),
                         LanguageAndSizeName);

} // namespace
} // namespace wildmend::testing
