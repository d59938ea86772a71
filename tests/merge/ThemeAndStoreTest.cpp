/*
 * Tests the colour themes and the store of the merge screen at two depths. Theme parsing, contrast
 * and painting are checked by direct calls, while switching themes, buying bricks and the free
 * brick run in the booted game. Those tests enter the merge screen first, set the highest level or
 * the coins on the shared controllers, then tap or call a handler and step frames before reading
 * the result. Results are read from the scene, from the saved progress and from DumpMerge.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "merge/DumpMerge.h"
#include "merge/MergeController.h"
#include "merge/MergeWorld.h"
#include "merge/SetThemeColor.h"
#include "merge/StoreItem.h"
#include "merge/StorePanel.h"
#include "merge/ThemeButton.h"
#include "merge/ThemeController.h"
#include "persistence/UserProgress.h"

namespace wildmend::testing {
namespace {

using engine::Color;
using engine::Vector2Int;

// Relative luminance from 0 for black to 1 for white: channels are made linear first, then
// weighted by how bright the eye sees them.
double Luminance(Color c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Puts the lighter colour on top, so the order of the arguments does not matter. The result runs
// from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
double Contrast(Color a, Color b) {
    double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Sets just the id, the label colours and the text colour; the other fields keep their defaults.
ThemePreset Theme(std::string id, std::vector<Color> labels) {
    ThemePreset theme;
    theme.id = std::move(id);
    theme.labelColors = std::move(labels);
    theme.text = Color::FromHex("#102030");
    return theme;
}

TEST(ThemeController, TheShippedThemesAreLightAndDarkWithReadableText) {
    // Progress and controller are shared by the whole process, so both are cleared before the
    // themes are read.
    UserProgress::ResetCurrent();
    ThemeController::ResetInstance();
    auto themes = ThemeController::Instance().GetThemes();
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0].id, "Light");
    EXPECT_EQ(themes[1].id, "Dark");
    EXPECT_EQ(themes[1].background, Color::FromHex("#2B2D42"));
    EXPECT_EQ(themes[1].emptyColor, Color::FromHex("#3A3D5C"));
    for (const auto& theme : themes) {
        // 4.5 is the usual accessibility minimum for normal text, and the text colour has to reach
        // it on every label colour, not just on average.
        for (Color panel : theme.labelColors)
            EXPECT_GE(Contrast(theme.text, panel), 4.5) << theme.id;
        EXPECT_GE(Contrast(theme.text, theme.fieldColor), 4.5) << theme.id;
    }
    ThemeController::ResetInstance();
}

TEST(ThemeController, BadThemesAreSkippedAndNoThemesLeaveEveryColourAlone) {
    engine::LogCapture log;
    auto themes = ThemeController::ParseCollection(nlohmann::ordered_json::parse(R"({"themes": [
        {"id": "NoColours"},
        {"id": "BadLabel", "labelColors": [1], "spriteColors": [], "emptyColor": "#000000",
         "fieldColor": "#000000", "text": "#FFFFFF", "background": "#000000"},
        {"id": "Fine", "labelColors": [], "spriteColors": ["#112233"], "emptyColor": "#000000",
         "fieldColor": "#000000", "text": "#FFFFFF", "background": "#000000"}]})"));
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0].id, "Fine");
    // NoColours lacks its colours and BadLabel has a number where a colour belongs. Fine passes
    // with an empty label list, so an empty list is valid but a wrong entry is not.
    EXPECT_EQ(log.Count("ThemesCollection: theme"), 2);

    engine::Engine engine;
    // Without themes the current one is null, and choosing an id leaves it null, so callers have
    // to check the pointer.
    ThemeController none({});
    EXPECT_EQ(none.CurrentTheme(), nullptr);
    none.SetCurrentTheme("Light");
    EXPECT_EQ(none.CurrentTheme(), nullptr);

    // A label colour past the list takes the last; an empty list keeps the colour.
    auto* shape = engine.CreateObject("Shape")->AddComponent<engine::RoundedRect>();
    // Sits on the same object as the rounded rectangle, whose colour Apply changes.
    auto* paint = shape->GetSceneObject().AddComponent<SetThemeColor>();
    paint->colorType = SetThemeColor::ColorType::Label;
    paint->index = 7;
    const Color a = Color::FromHex("#AA0000"), b = Color::FromHex("#00AA00"), c = Color::FromHex("#0000AA");
    paint->Apply(Theme("Three", {a, b, c}));
    EXPECT_EQ(shape->Color, c);
    paint->Apply(Theme("Empty", {}));
    EXPECT_EQ(shape->Color, c);
    // A negative index takes the first colour, the counterpart of 7 taking the last of three.
    paint->index = -2;
    paint->Apply(Theme("Three", {a, b, c}));
    EXPECT_EQ(shape->Color, a);
}

// Adds store lookups, board counts and colour probes to the booted merge world. The helpers
// dereference what they find, so a test has to enter the merge screen before using them.
class ThemeAndStoreTest : public MergeWorld {
protected:
    template <class T> T* Find() { return engine::FindObjectOfType<T>(true); }
    StorePanel& Store() { return *Find<StorePanel>(); }
    // Levels count from 1 and the list from 0, so level 1 is the first preview.
    StoreItem& Offer(int level) { return *Store().Previews()[level - 1]; }
    int CountLevel(int level) {
        int n = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (auto* b = BrickAt(r, c); b && b->Level() == level) ++n;
        return n;
    }
    // Raises the collection event directly, without playing towards a goal. The tests use it to
    // free a cell on a board that starts full, since a bought or free brick needs somewhere to
    // land.
    void Collect(Vector2Int cell) {
        Events::Instance().Raise(std::make_shared<PreGoalItemCollectedEvent>(Game()->BrickAt(cell), cell));
        StepFrames(1);
    }
    Color Camera() { return engine::FindObjectOfType<engine::Camera>()->BackgroundColor; }
    // Reads the colour from the empty look of the middle cell, which can be inspected even while a
    // brick lies there.
    Color CellWell() {
        return Game()->Cell({2, 2}).EmptyBrick->Find("Well")->GetComponent<engine::RoundedRect>()->Color;
    }
};

TEST_F(ThemeAndStoreTest, TheThemeButtonSwitchesEveryColourAtOnceAndTheChoiceSurvivesARestart) {
    EnterMergeGame();
    auto themes = ThemeController::Instance().GetThemes();
    EXPECT_EQ(Camera(), themes[0].background);
    EXPECT_EQ(CellWell(), themes[0].emptyColor);
    EXPECT_TRUE(ThemeButton::IsOn());

    Tap("ThemeButton");
    EXPECT_EQ(Camera(), themes[1].background);
    EXPECT_EQ(CellWell(), themes[1].emptyColor);
    // The button is saved as 1 for on (Light) and 0 for off (Dark). The fallback of 1 makes a
    // missing entry fail here.
    EXPECT_EQ(engine::Prefs::Current()->GetInt("Theme", 1), 0);
    EXPECT_EQ(UserProgress::Current().CurrentThemeId(), "Dark");
    EXPECT_EQ(DumpMerge()["theme"], "Dark");

    // Booting again within the test plays the restart, so the dark theme can now come only from
    // what was saved.
    BootGame({.WithDisplay = false});
    EnterMergeGame();
    EXPECT_EQ(Camera(), themes[1].background) << "remembered";
    EXPECT_FALSE(ThemeButton::IsOn());
    Tap("ThemeButton");
    EXPECT_EQ(Camera(), themes[0].background);
    EXPECT_EQ(CellWell(), themes[0].emptyColor);
}

TEST_F(ThemeAndStoreTest, OffersOpenBelowTheHighestLevelMadeAndCostLessThanTheCoins) {
    EnterMergeGame();
    MergeController::Instance().SetMaxOpenLevel(3);
    Tap("StoreButton");
    StepFrames(2);
    // Offers cover levels 1 to 10, so preset 0 is never for sale.
    ASSERT_EQ(Store().Previews().size(), 10u);
    for (int level = 1; level <= 10; ++level) {
        StoreItem& offer = Offer(level);
        // An offer opens strictly below the highest level: with 3 reached, levels 1 and 2 are open
        // and 3 is still locked.
        const bool open = level <= 2;
        EXPECT_EQ(offer.PresetLevel(), open ? level : -1) << level;
        EXPECT_EQ(offer.txtName->GetText(), open ? MergeController::Instance().GetPresset(level)->Title : "????");
        EXPECT_EQ(offer.lockBg->ActiveSelf(), !open) << level;
        EXPECT_EQ(offer.buyButton->GetSceneObject().ActiveSelf(), open) << level;
    }
    // A new highest level marks the store's button and the offer it opens.
    MergeController::Instance().UpdateMaxOpenLevel(4);
    EXPECT_TRUE(Store().alertIcon->ActiveSelf());
    EXPECT_TRUE(Offer(3).alert->ActiveSelf());
    // Level 2 was open before the step from 3 to 4, so it gets no mark; just the newly opened
    // level 3 does.
    EXPECT_FALSE(Offer(2).alert->ActiveSelf());
    Collect({2, 2});
    const int64_t price = Offer(1).Price();
    // Coins equal to the price are not enough; the player needs at least one more. The last pass
    // leaves price + 1 coins, which the purchase below spends down to 1.
    for (auto [coins, buyable] : {std::pair{price, false}, {price + 1, true}}) {
        UserProgress::Current().SetCoins(coins);
        // The button follows the coins on the next frame, not inside SetCoins.
        StepFrames(1);
        EXPECT_EQ(Offer(1).buyButton->Interactable, buyable) << coins;
    }
    const int before = CountLevel(1);
    Tap(std::string(StorePanel::BUY_PREFIX) + "1");
    EXPECT_EQ(UserProgress::Current().Coins(), 1);
    EXPECT_EQ(CountLevel(1), before + 1) << "the bought brick lands in the free cell";
    auto store = DumpMerge()["store"];
    EXPECT_EQ(store["items"][0]["name"], "StoreItem_1");
    // Compared with the price asked now, not the one paid, because a purchase can raise it.
    EXPECT_EQ(store["items"][0]["price"], MergeController::Instance().GetPresset(1)->Price());
    // Index 3 is level 4, which equals the highest level and so stays hidden.
    EXPECT_EQ(store["items"][3]["title"], "????");
}

TEST_F(ThemeAndStoreTest, AFullBoardTakesNoCoinsAndStartsNoCountdown) {
    EnterMergeGame();
    MergeController::Instance().SetMaxOpenLevel(4);
    UserProgress::Current().SetCoins(100000);
    Tap("StoreButton");
    StepFrames(2);
    // The case depends on a full board, so the test stops here if a cell is free.
    ASSERT_TRUE(Game()->FreeCoords().empty());
    // Pressed as the last cell filled: the button still says yes, the board says no.
    Offer(1).OnBuyClick();
    EXPECT_EQ(UserProgress::Current().Coins(), 100000);
    EXPECT_EQ(CountLevel(1), 0);
    EXPECT_FALSE(Store().rewardButton->Interactable);
    // Calls the handler although the button is disabled, to show that the handler itself also
    // refuses.
    Store().OnRewardClick();
    EXPECT_FALSE(Store().IsRewardWaiting());
    // The timer still holds its smallest date, so the refused click did not use up the free brick.
    EXPECT_EQ(MergeController::Instance().RewardTimer(), MergeController::SMALLEST_DATE);
}

TEST_F(ThemeAndStoreTest, TheFreeBrickWaitsTwoHoursAndTheCountdownShowsTheTimeLeft) {
    EnterMergeGame();
    // A highest level of 4 leaves levels 1 and 2 to draw from; below 3 the reward would be
    // refused.
    MergeController::Instance().SetMaxOpenLevel(4);
    Collect({2, 2});
    Tap("StoreButton");
    StepFrames(2);
    ASSERT_TRUE(engine::UiLocator::FindCentre("StoreRewardButton"));
    Store().OnRewardClick();
    EXPECT_TRUE(Store().IsRewardWaiting());
    int rewarded = 0;
    // Counts by type, because the level of the free brick is drawn at random.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (auto* b = BrickAt(r, c); b && b->Type() == BrickType::Rewarded) ++rewarded;
    EXPECT_EQ(rewarded, 1);
    StepSeconds(1);
    EXPECT_EQ(Store().rewardTimer->GetText(), "01:59:59");
    EXPECT_EQ(DumpMerge()["store"]["freeBrickIn"], "01:59:59");
    // While the countdown runs, the button cannot be found on screen at all.
    EXPECT_FALSE(engine::UiLocator::FindCentre("StoreRewardButton"));

    // Leaving and coming back keeps the countdown.
    Tap("StoreClose");
    Tap("BackToRescueCentreButton");
    RunUntilShown(GameManager::GameState::RescueClinic);
    Events::Instance().Raise(std::make_shared<GoToMergeGameEvent>(1));
    RunUntilShown(GameManager::GameState::MergeGame);
    Tap("StoreButton");
    StepFrames(2);
    EXPECT_TRUE(Store().IsRewardWaiting());
    // Moves the simulated clock by the full two hours on top of the time already played, so the
    // wait is certainly over. The frames after it let the store notice.
    GetGame().SimulatedClock()->Advance(2 * 60 * 60);
    StepFrames(2);
    EXPECT_FALSE(Store().IsRewardWaiting());
    EXPECT_TRUE(engine::UiLocator::FindCentre("StoreRewardButton"));
}

} // namespace
} // namespace wildmend::testing
