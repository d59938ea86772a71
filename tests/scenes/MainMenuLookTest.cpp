/*
 * Renders the title screen once and counts the pixels of one brown shade in a strip just below the
 * play button, where there must be none. The test steps frames until the menu has settled, finds
 * the button's holder by name in the loaded scenes, draws a frame and reads it back, then places
 * the strip from the holder's rectangle.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"
#include "flow/GameManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using MainMenuLookTest = GameFixture;

// Compares channel by channel, limits included, and ignores alpha. With a tolerance of 24, a red
// of 142 matches 118 to 166.
bool NearColour(engine::Color32 a, engine::Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST_F(MainMenuLookTest, NoTreeTrunkPeeksOutFromUnderThePlayButton) {
    auto shown = [] {
        GameManager* game = GameManager::Instance();
        return game && game->CurrentGameState() == GameManager::GameState::MainMenu &&
               !game->IsChangingState();
    };
    for (int i = 0; i < 300 && !shown(); ++i)
        StepFrames(1);
    ASSERT_TRUE(shown());
    engine::SceneObject* holder = nullptr;
    for (auto* scene : GetEngine().Scenes().LoadedScenes())
        if (!holder) holder = scene->FindDeep("PlayHolder");
    ASSERT_NE(holder, nullptr);
    engine::RenderSystem::Get()->DrawFrame();
    engine::Display* display = engine::Display::Get();
    std::vector<engine::Color32> pixels;
    ASSERT_TRUE(display->GetRenderer().ReadPixels(pixels));

    // The holder breathes up to 1.05: look in a band just past its largest size.
    auto* rectOfHolder = holder->GetComponent<engine::UiRect>();
    engine::Rect rect = rectOfHolder->ScreenRect().Normalized();
    // Dividing by the current scale and multiplying by 1.05 gives the same edge at whatever point
    // of the breathing the frame was drawn. A height of 102 at scale 1.02 gives 51 / 1.02 * 1.05 =
    // 52.5 below the centre.
    const float bottom = rect.Center().y + rect.height * 0.5f * 1.05f / rectOfHolder->LocalScale.y;
    const engine::Color32 trunk{0x8E, 0x5B, 0x34, 255};
    int trunkPixels = 0;
    for (int y = static_cast<int>(bottom) + 1; y < bottom + 30; ++y)
        for (int x = static_cast<int>(rect.x); x < rect.x + rect.width; ++x)
            trunkPixels += NearColour(pixels[static_cast<size_t>(y * display->Width() + x)], trunk, 24);
    EXPECT_EQ(trunkPixels, 0) << "below the button's bottom at y " << bottom;
}

} // namespace
} // namespace wildmend::testing
