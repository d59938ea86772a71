/*
 * Runs GuiManager inside a booted FlowWorld and judges it by the screen events that come out. A
 * tap component subscribes to five events and notes each arrival, in order, in one list, together
 * with the record or id it carried. The tests then call the manager directly, or go through the
 * main menu and level panels, and compare the list. A last test builds a bare engine, so that the
 * menu has no GuiManager to talk to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "FlowWorld.h"
#include "animals/records/AnimalData.h"
#include "flow/PanelMainMenu.h"
#include "flow/PanelMatch3.h"

using namespace wildmend;
using namespace wildmend::test;
using AudioState = AudioManager::AudioState;

namespace {

// Keeps the screen events GuiManager raises.
class EventTap : public engine::Component {
public:
    std::vector<std::string> Seen;
    std::shared_ptr<AnimalData> LevelAnimal;
    std::shared_ptr<AnimalData> CentreAnimal;
    // Starts at a number that no test passes, so finding 4 here shows that the merge event arrived
    // with its id.
    int MergeId = -99;

protected:
    void Awake() override {
        auto& events = Events::Instance();
        events.AddListener<GoToMainMenuEvent>(this, &EventTap::OnMenu, false);
        events.AddListener<GoToMapEvent>(this, &EventTap::OnMap, false);
        events.AddListener<GoToMatch3Event>(this, &EventTap::OnLevel, false);
        events.AddListener<GoToRescueCentreEvent>(this, &EventTap::OnCentre, false);
        events.AddListener<GoToMergeGameEvent>(this, &EventTap::OnMerge, false);
    }

private:
    void OnMenu(const GoToMainMenuEvent&) { Seen.push_back("menu"); }
    // An animal in the event changes the word that is stored, so a plain "map" in an expected list
    // also says that the request carried no animal.
    void OnMap(const GoToMapEvent& e) { Seen.push_back(e.Animal ? "map with animal" : "map"); }
    void OnLevel(const GoToMatch3Event& e) {
        Seen.push_back("level");
        LevelAnimal = e.Animal;
    }
    void OnCentre(const GoToRescueCentreEvent& e) {
        Seen.push_back("centre");
        CentreAnimal = e.Animal;
    }
    void OnMerge(const GoToMergeGameEvent& e) {
        Seen.push_back("merge");
        MergeId = e.AnimalId;
    }
};

class GuiManagerTest : public ::testing::Test {
protected:
    // The world is booted before the tap is added and the manager is looked up, and one frame runs
    // before a test makes its first request. If the manager is missing, the fatal assertion keeps
    // the test body from using a null pointer.
    void SetUp() override {
        world.Boot();
        tap = world.engine->CreateObject("Tap")->AddComponent<EventTap>();
        world.Step();
        gui = GuiManager::Instance();
        ASSERT_NE(gui, nullptr);
    }
    FlowWorld world;
    EventTap* tap = nullptr;
    GuiManager* gui = nullptr;
};

TEST_F(GuiManagerTest, EachOperationRaisesItsScreenEvent) {
    gui->OnGoToMainMenuEvent();
    gui->OnGoToMapEvent();
    gui->OnGoToMatch3GameEvent();
    gui->OnGoToRescueCentreEvent();
    gui->OnGoToMergeGameEvent(4);
    EXPECT_THAT(tap->Seen, ::testing::ElementsAre("menu", "map", "level", "centre", "merge"));
    ASSERT_NE(tap->LevelAnimal, nullptr);
    EXPECT_EQ(tap->LevelAnimal->Id, -1) << "a fresh record, not a managed animal";
    ASSERT_NE(tap->CentreAnimal, nullptr);
    // The centre's record comes with id 0, unlike the level's, which has -1.
    EXPECT_EQ(tap->CentreAnimal->Id, 0);
    EXPECT_EQ(tap->MergeId, 4);
}

TEST_F(GuiManagerTest, EveryLevelRequestGetsItsOwnRecord) {
    gui->OnGoToMatch3GameEvent();
    // Holding the first record keeps it alive. If it were freed, the second could be allocated at
    // the same address, and the comparison of pointers would prove nothing.
    auto first = tap->LevelAnimal;
    gui->OnGoToMatch3GameEvent();
    EXPECT_NE(first, tap->LevelAnimal);
}

TEST_F(GuiManagerTest, TheTwoSwitchesSelectTheAudioState) {
    struct Case {
        bool Sfx, Music;
        AudioState State;
    };
    for (Case c : {Case{false, false, AudioState::NoAudio}, Case{true, false, AudioState::SfxOnMusicOff},
                   Case{false, true, AudioState::MusicOnSfxOff}, Case{true, true, AudioState::Default}}) {
        // The mapping is checked twice, as a static function and then as the state the
        // AudioManager really holds after the update.
        EXPECT_EQ(GuiManager::AudioStateFor(c.Sfx, c.Music), c.State);
        gui->UpdateAudioState(c.Sfx, c.Music);
        EXPECT_EQ(AudioManager::Instance()->CurrentAudioState(), c.State) << c.Sfx << " " << c.Music;
    }
}

TEST_F(GuiManagerTest, TwoQuickPlayPressesGiveOneMapRequestUntilTheMenuIsShownAgain) {
    auto* menu = world.engine->CreateObject("Menu")->AddComponent<PanelMainMenu>();
    world.Step();
    menu->OnPlayGame();
    menu->OnPlayGame();
    EXPECT_THAT(tap->Seen, ::testing::ElementsAre("map"));
    EXPECT_TRUE(menu->IsGameStarted());

    // Switching the component off and on stands for the menu being shown again, which is what
    // clears the started flag.
    menu->SetEnabled(false);
    menu->SetEnabled(true);
    EXPECT_FALSE(menu->IsGameStarted());
    menu->OnPlayGame();
    // The list was not cleared, so the count is the one request from the double press plus this
    // new one.
    EXPECT_EQ(tap->Seen.size(), 2u);
}

TEST_F(GuiManagerTest, TheLevelsWaysBackGoToTheMapOrTheCentre) {
    auto* panel = world.engine->CreateObject("Level")->AddComponent<PanelMatch3>();
    world.Step();
    panel->OnGoToMap();
    panel->OnGoToRC();
    EXPECT_THAT(tap->Seen, ::testing::ElementsAre("map", "centre"));
}

// A plain test without the fixture, because its FlowWorld would bring a GuiManager along. The
// press must then leave the started flag down.
TEST(GuiManagerAbsent, PlayWithoutAGuiManagerStartsNothing) {
    Events::Instance().ResetForTests();
    engine::Engine engine;
    engine.Scenes().Register("Menu", [](engine::Scene& scene) {
        AudioSetup::AddTo(*scene.CreateObject("AudioManager"));
        scene.CreateObject("Menu")->AddComponent<PanelMainMenu>();
    });
    engine.Scenes().LoadSceneAdditive("Menu");
    engine.StepFrames(2);
    auto* menu = engine::FindObjectOfType<PanelMainMenu>();
    menu->OnPlayGame();
    EXPECT_FALSE(menu->IsGameStarted());
}

} // namespace
