// The options' larger text and reduced motion: kept in the preference store,
// in force again after a restart, and reduced motion changes how things look,
// never how the game plays: the first rescue up to the recovery room (its
// level and its merge puzzle) played by the automatic player takes the same
// actions at the same moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "animals/AnimalManager.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Toggle.h"
#include "flow/AccessibilityToggles.h"
#include "persistence/ResourceManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;

class ComfortOptionsTest : public GameFixture {
protected:
    void SetUp() override { BootGame({.WithDisplay = false}); }
    const engine::Accessibility& Settings() { return GetEngine().GetAccessibility(); }
    bool IsOn(const char* toggle) {
        auto* object = Find(toggle);
        return object && object->GetComponent<engine::Toggle>()->IsOn();
    }
    void OpenOptions() {
        RunUntilShown(GameState::MainMenu);
        ASSERT_TRUE(Tap("OptionsToggle"));
        StepSeconds(0.5);
    }
};

TEST_F(ComfortOptionsTest, TheSwitchesAreKeptAndHoldFromTheFirstFrameAfterARestart) {
    OpenOptions();
    EXPECT_FALSE(IsOn("LargerTextToggle"));
    EXPECT_FALSE(IsOn("ReducedMotionToggle"));
    ASSERT_TRUE(Tap("LargerTextToggle"));
    ASSERT_TRUE(Tap("ReducedMotionToggle"));
    EXPECT_EQ(Settings().TextScale, engine::Accessibility::LARGER_TEXT_SCALE) << "at once";
    EXPECT_TRUE(Settings().ReducedMotion);
    EXPECT_EQ(engine::Prefs::Current()->GetInt("LargerText"), 1);
    EXPECT_EQ(engine::Prefs::Current()->GetInt("ReducedMotion"), 1);

    RestartGame();
    EXPECT_EQ(Settings().TextScale, engine::Accessibility::LARGER_TEXT_SCALE) << "before the first frame";
    EXPECT_TRUE(Settings().ReducedMotion);
    OpenOptions();
    EXPECT_EQ(Dump("game")["largerText"], true);
    EXPECT_EQ(Dump("game")["reducedMotion"], true);
    EXPECT_TRUE(IsOn("LargerTextToggle"));
    EXPECT_TRUE(IsOn("ReducedMotionToggle"));
    ASSERT_TRUE(Tap("ReducedMotionToggle"));
    EXPECT_FALSE(Settings().ReducedMotion);
    EXPECT_EQ(engine::Prefs::Current()->GetInt("ReducedMotion", -1), 0);

    // A value the game never writes reads as off.
    engine::Prefs::Current()->SetInt("LargerText", 7);
    RestartGame();
    EXPECT_EQ(Settings().TextScale, 1.0f);
    EXPECT_FALSE(Settings().ReducedMotion);
}

// What the automatic player did and when, what the game's state was then,
// and where it ended up.
struct Playthrough {
    std::vector<std::string> Actions;
    std::vector<std::string> States;
    int Gold = 0;
};

class ReducedMotionPlayTest : public GameFixture {
protected:
    void SetUp() override {}
    // From a fresh save each time.
    Playthrough PlayFirstRescue(bool reduced) {
        ShutDownGame();
        for (const auto& entry : std::filesystem::directory_iterator(DataDir())) std::filesystem::remove_all(entry);
        engine::LogCapture log;
        BootGame({.WithDisplay = false, .AutoPlay = true});
        AccessibilityToggles::SetReducedMotion(reduced);
        Playthrough run;
        size_t read = 0;
        auto note = [&] {
            for (; read < log.Lines().size(); ++read)
                if (log.Lines()[read].Text.rfind("Autoplay: ", 0) == 0)
                    run.Actions.push_back(std::to_string(engine::Time::FrameCount()) + " " + log.Lines()[read].Text);
            // What the game's state is (no screen positions), six times a second.
            if (engine::Time::FrameCount() % 10 == 0) {
                const auto dump = Dump();
                run.States.push_back(std::to_string(engine::Time::FrameCount()) + " " + dump["level"].dump() +
                                     dump["merge"].dump() + dump["animals"].dump());
            }
        };
        auto first = [] {
            if (!AnimalManager::Exists()) return std::shared_ptr<AnimalData>();
            auto& animals = AnimalManager::Instance()->Animals();
            return animals.empty() ? nullptr : animals.front();
        };
        // Up to the recovery room: the level and the treatment have been played.
        RunUntil(
            [&] {
                note();
                return first() && first()->Status == AnimalStatus::InRecovery;
            },
            600, "the first animal's recovery");
        note();
        run.Gold = ResourceManager::Instance()->PlayerGold();
        return run;
    }
};

TEST_F(ReducedMotionPlayTest, TheFirstLevelAndTreatmentPlayTheSameWithAndWithoutMotion) {
    const Playthrough moving = PlayFirstRescue(false);
    const Playthrough still = PlayFirstRescue(true);
    auto played = [&](const char* what) {
        return std::any_of(moving.Actions.begin(), moving.Actions.end(),
                           [&](const std::string& action) { return action.find(what) != std::string::npos; });
    };
    ASSERT_TRUE(played("drag Cell_")) << "the level was played";
    ASSERT_TRUE(played("drag Brick_")) << "the merge puzzle was played";
    EXPECT_EQ(still.Actions, moving.Actions);
    ASSERT_EQ(still.States.size(), moving.States.size());
    for (size_t i = 0; i < still.States.size(); ++i)
        ASSERT_EQ(still.States[i], moving.States[i]);
    EXPECT_EQ(still.Gold, moving.Gold);
}

} // namespace
} // namespace wildmend::testing
