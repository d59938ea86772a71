/*
 * Drives the game's screen changes from request event to settled state and compares the journal
 * with the exact expected order. Most cases use the fixture, which starts on the main menu; those
 * that need the boot itself or other options create their own FlowWorld. A change is requested by
 * raising an event and advances only while frames are stepped, so a test chooses the moment of a
 * second request by how far it steps. The suffix on each journal line shows the listener's state
 * at that point.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FlowWorld.h"
#include "animals/records/AnimalData.h"
#include "audio/MusicHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

using namespace wildmend;
using namespace wildmend::test;
using ::testing::ElementsAre;

namespace {

// Empties the journal as it reads it, so the next check sees only what happened since.
std::vector<std::string> Take() {
    auto lines = Journal();
    Journal().clear();
    return lines;
}

class GameManagerTest : public ::testing::Test {
protected:
    // Each test starts with the main menu shown and the boot's own lines still in the journal, so
    // tests that compare the journal clear it first.
    void SetUp() override { world.Boot(); }

    // Raises the request and runs the whole change.
    template <class T> std::vector<std::string> Change(std::shared_ptr<T> e) {
        // Drops earlier lines, so the result covers this change alone.
        Journal().clear();
        world.Raise(std::move(e));
        world.RunUntilSettled();
        return Take();
    }
    // For preparing a test: the journal lines of the change are discarded. A state without a
    // request event raises nothing, so the final check fails unless that state is already shown. A
    // fatal check ends only this helper, not the test that called it.
    void GoTo(GameState state) {
        switch (state) {
        case GameState::MainMenu:
            Change(std::make_shared<GoToMainMenuEvent>());
            break;
        case GameState::Map:
            Change(std::make_shared<GoToMapEvent>());
            break;
        case GameState::Match3Game:
            Change(std::make_shared<GoToMatch3Event>());
            break;
        case GameState::RescueClinic:
            Change(std::make_shared<GoToRescueCentreEvent>());
            break;
        case GameState::MergeGame:
            Change(std::make_shared<GoToMergeGameEvent>());
            break;
        default:
            break;
        }
        ASSERT_EQ(world.Game()->CurrentGameState(), state);
    }
    AudioIdentifier Music() const { return AudioManager::Instance()->GetMusicHandler()->CurrentClipId(); }

    FlowWorld world;
};

TEST(GameManagerBoot, BootLoadsTheMainMenuAndFadesInWithoutUnloadingAnything) {
    // Its own world, because the fixture would already have finished the boot.
    FlowWorld fresh;
    fresh.engine->Scenes().LoadSceneAdditive("Boot");
    fresh.Step(1);
    // Boot takes one frame in each early state: the intro after the first step, then the manager
    // state with the main menu as its target.
    EXPECT_EQ(fresh.Game()->CurrentGameState(), GameState::IntroScreen);
    fresh.Step(1);
    EXPECT_EQ(fresh.Game()->CurrentGameState(), GameState::GameManager);
    EXPECT_EQ(fresh.Game()->LoadGameState(), GameState::MainMenu);
    fresh.RunUntilSettled();

    // No fade out and no unload, since no screen was shown before the menu.
    EXPECT_THAT(Journal(), ElementsAre("load MainMenu [ears on]", "FadeInComplete [ears on]"));
    EXPECT_EQ(fresh.Game()->CurrentGameState(), GameState::MainMenu);
    // Null means that no change has a target any more.
    EXPECT_EQ(fresh.Game()->LoadGameState(), GameState::Null);
    EXPECT_THAT(fresh.Loaded(), ElementsAre("Boot", "MainMenu"));
    EXPECT_EQ(AudioManager::Instance()->GetMusicHandler()->CurrentClipId(),
              AudioIdentifier::TitleScreenMusic);
}

TEST_F(GameManagerTest, AChangeRunsFadeOutLoadUnloadFadeInAndOnlyThenReportsTheNewState) {
    // Has to exist before the event is raised, as it collects only what is logged during its
    // lifetime.
    engine::LogCapture log;
    Journal().clear();
    world.Raise(std::make_shared<GoToMapEvent>());
    std::vector<GameState> seen;
    // Samples the state before each step, so every frame of the change is covered, including the
    // covered ones and the fade in.
    while (world.Game()->IsChangingState()) {
        seen.push_back(world.Game()->CurrentGameState());
        world.Step();
    }
    // The new scene loads before the old one goes, so at no point is the boot scene alone.
    EXPECT_THAT(Take(),
                ElementsAre("GoToMapEvent [ears on]", "FadeOutComplete [ears on]", "load Map [ears on]",
                            "unload MainMenu [ears on]", "FadeInComplete [ears on]"));
    for (GameState state : seen)
        ASSERT_EQ(state, GameState::MainMenu) << "the old state is reported until the end";
    EXPECT_EQ(world.Game()->CurrentGameState(), GameState::Map);
    EXPECT_EQ(world.Game()->LoadGameState(), GameState::Null);
    EXPECT_THAT(world.Loaded(), ElementsAre("Boot", "Map"));
    // A fade image left enabled would still lie over the new screen.
    EXPECT_FALSE(world.Screen()->FadeImage()->Enabled());
    EXPECT_EQ(log.Count("KOV: <color=orange>LoadScene: Map</color>"), 1);
    EXPECT_EQ(log.Count("KOV: <color=orange>UnloadScene: MainMenu</color>"), 1);
}

TEST_F(GameManagerTest, TheLevelAndThePuzzleSwitchTheBootListenerOffWhileTheyAreLoaded) {
    GoTo(GameState::Map);
    // The load line still says on because the scene is noted while it is built; the listener is
    // off by the time the map goes.
    EXPECT_THAT(Change(std::make_shared<GoToMatch3Event>()),
                ElementsAre("FadeOutComplete [ears on]", "load GameScene [ears on]", "unload Map [ears off]",
                            "FadeInComplete [ears off]"));
    // Back to the map: on again once the level is gone.
    EXPECT_THAT(Change(std::make_shared<GoToMapEvent>()),
                ElementsAre("GoToMapEvent [ears off]", "FadeOutComplete [ears off]", "load Map [ears off]",
                            "unload GameScene [ears off]", "FadeInComplete [ears on]"));
}

TEST_F(GameManagerTest, MergeGameIntoItselfLoadsASecondCopyBeforeUnloadingTheFirstAndKeepsTheListenerOff) {
    GoTo(GameState::MergeGame);
    // Both copies have the same name, so the list of loaded scenes cannot tell them apart; only
    // the address can.
    engine::Scene* first = world.engine->Scenes().GetScene("MergeGame");
    EXPECT_THAT(Change(std::make_shared<GoToMergeGameEvent>(3)),
                ElementsAre("FadeOutComplete [ears off]", "load MergeGame [ears off]",
                            "unload MergeGame [ears off]", "FadeInComplete [ears off]"));
    EXPECT_THAT(world.Loaded(), ElementsAre("Boot", "MergeGame"));
    // Both copies were alive together, so a different address is the new copy.
    EXPECT_NE(world.engine->Scenes().GetScene("MergeGame"), first) << "the old copy is the one unloaded";
    EXPECT_EQ(world.Game()->CurrentGameState(), GameState::MergeGame);
}

TEST_F(GameManagerTest, LeavingThePuzzleForTheLevelSwitchesTheListenerOnAgain) {
    GoTo(GameState::MergeGame);
    // Coming from the puzzle the change ends with the listener on, while coming from the map it
    // ends with it off: the screen being left counts as well as the one entered.
    EXPECT_THAT(Change(std::make_shared<GoToMatch3Event>()),
                ElementsAre("FadeOutComplete [ears off]", "load GameScene [ears off]",
                            "unload MergeGame [ears off]", "FadeInComplete [ears on]"));
}

// The order of visits matters. The level and the puzzle keep whatever is playing, so they come
// after the rescue centre, where the music differs from the title's.
TEST_F(GameManagerTest, MusicFollowsTheScreen) {
    GoTo(GameState::Map);
    EXPECT_EQ(Music(), AudioIdentifier::TitleScreenMusic);
    GoTo(GameState::RescueClinic);
    EXPECT_EQ(Music(), AudioIdentifier::GameMusic);
    GoTo(GameState::Match3Game);
    EXPECT_EQ(Music(), AudioIdentifier::GameMusic) << "the level keeps the music";
    GoTo(GameState::MergeGame);
    EXPECT_EQ(Music(), AudioIdentifier::GameMusic) << "the puzzle keeps the music";
    GoTo(GameState::MainMenu);
    EXPECT_EQ(Music(), AudioIdentifier::TitleScreenMusic);
}

TEST(GameManagerMusic, TheFirstMusicRisesAtOnceWhileAChangeOfScreenWaitsASecondBeforeItsMusic) {
    FlowWorld world;
    auto volume = [] { return AudioManager::Instance()->GetMusicHandler()->SourceMusic()->Volume(); };
    world.engine->Scenes().LoadSceneAdditive("Boot");
    // After these two frames the state is past the intro and the music may start.
    world.Step(2); // the managers' first frame
    // Half a second is shorter than the wait used for later changes, so any volume here proves
    // that the first music does not wait.
    world.Seconds(0.5);
    EXPECT_GT(volume(), 0.0f) << "no delay at start-up";

    world.RunUntilSettled();
    world.Raise(std::make_shared<GoToRescueCentreEvent>());
    // The title music fades out, then the new music waits its second.
    world.Seconds(1.5);
    // The clip is switched before the wait, so the new music is already current while it is still
    // silent.
    EXPECT_EQ(AudioManager::Instance()->GetMusicHandler()->CurrentClipId(), AudioIdentifier::GameMusic);
    EXPECT_EQ(volume(), 0.0f);
    // 2.6 seconds after the request in all, which is past both the fade out and the wait.
    world.Seconds(1.1);
    EXPECT_GT(volume(), 0.0f);
}

TEST_F(GameManagerTest, RequestingTheShownStateChangesNothing) {
    // The second round shows that an ignored request leaves nothing behind that would let the next
    // one through.
    for (int i = 0; i < 2; ++i) {
        // An empty matcher: not a single line was written, so no fade completed and no scene
        // loaded or went.
        EXPECT_THAT(Change(std::make_shared<GoToMainMenuEvent>()), ElementsAre());
        EXPECT_FALSE(world.Screen()->IsFadingOut());
    }
    EXPECT_THAT(world.Loaded(), ElementsAre("Boot", "MainMenu"));
}

TEST_F(GameManagerTest, TheLevelGetsTheEventsAnimalAndTheMapClearsIt) {
    auto animal = std::make_shared<AnimalData>();
    animal->Id = 7;
    Change(std::make_shared<GoToMatch3Event>(animal));
    Change(std::make_shared<GoToMapEvent>());
    // One hand-over for each of the two changes and none from the boot. Fatal, because both
    // entries are read next.
    ASSERT_EQ(world.levelAnimals.size(), 2u);
    // Compares pointers, so it has to be the very object the event carried and not a copy.
    EXPECT_EQ(world.levelAnimals[0], animal);
    // The map hands over null, so the animal of the last level does not stay behind.
    EXPECT_EQ(world.levelAnimals[1], nullptr);
}

TEST_F(GameManagerTest, ASecondRequestDuringAChangeWaitsForItAndThenRuns) {
    engine::LogCapture log;
    Journal().clear();
    world.Raise(std::make_shared<GoToMapEvent>());
    // Halfway through the fade out of one second, before any scene has changed.
    world.Seconds(0.5); // fading out
    world.Raise(std::make_shared<GoToRescueCentreEvent>());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "change to RescueClinic requested while changing to Map"));
    // Stops in the first frame that reports the map, before the waiting change can cover it again.
    while (world.Game()->CurrentGameState() != GameState::Map)
        world.Step();
    EXPECT_THAT(world.Loaded(), ElementsAre("Boot", "Map")) << "the first change completes on its own";
    EXPECT_TRUE(world.Game()->IsChangingState()) << "and the waiting one starts at once";
    world.RunUntilSettled();

    // Two complete runs one after the other, with no steps mixed. The second has no line for its
    // request because the probe listens to the map event only.
    EXPECT_THAT(Take(),
                ElementsAre("GoToMapEvent [ears on]", "FadeOutComplete [ears on]", "load Map [ears on]",
                            "unload MainMenu [ears on]", "FadeInComplete [ears on]",
                            "FadeOutComplete [ears on]", "load RescueCentre [ears on]",
                            "unload Map [ears on]", "FadeInComplete [ears on]"));
    EXPECT_EQ(world.Game()->CurrentGameState(), GameState::RescueClinic);
    EXPECT_THAT(world.Loaded(), ElementsAre("Boot", "RescueCentre"));
    EXPECT_FALSE(world.Screen()->FadeImage()->Enabled()) << "the cover is lifted";
}

TEST_F(GameManagerTest, RequestsWhileTheScreenIsCoveredAreNeverLost) {
    // The riskiest moment: covered, new scene loading, old one not yet gone.
    Journal().clear();
    world.Raise(std::make_shared<GoToMapEvent>());
    // The first line is the map event and the second is FadeOutComplete, so the loop ends with the
    // screen fully covered.
    while (Journal().size() < 2)
        world.Step(); // up to FadeOutComplete
    auto animal = std::make_shared<AnimalData>();
    world.Raise(std::make_shared<GoToMatch3Event>(animal));
    // There is one place for a waiting request and the latest takes it, so the level is never
    // loaded.
    world.Raise(std::make_shared<GoToMergeGameEvent>(1)); // replaces the waiting level
    world.RunUntilSettled();
    // Covers the waiting change should the first call return between the two; with nothing left to
    // run it returns at once.
    world.RunUntilSettled();
    EXPECT_EQ(world.Game()->CurrentGameState(), GameState::MergeGame);
    EXPECT_THAT(world.Loaded(), ElementsAre("Boot", "MergeGame"));
    // The replaced request's hand-over never ran; the map's clearing did.
    EXPECT_THAT(world.levelAnimals, ElementsAre(nullptr));
}

TEST_F(GameManagerTest, ALevelRequestDuringAChangeHandsItsAnimalOverOnlyWhenItRuns) {
    auto first = std::make_shared<AnimalData>();
    Journal().clear();
    world.Raise(std::make_shared<GoToMatch3Event>(first));
    // Three frames are 0.05 seconds, so the level's fade out has only begun.
    world.Step(3);
    world.Raise(std::make_shared<GoToMapEvent>());
    // The level's animal was handed over when its change began. The waiting map request must not
    // clear it yet, or the level would start without its animal.
    EXPECT_THAT(world.levelAnimals, ElementsAre(first)) << "the running level keeps its animal";
    world.RunUntilSettled();
    world.RunUntilSettled();
    // The null comes from the map's own change, once that has had its turn.
    EXPECT_THAT(world.levelAnimals, ElementsAre(first, nullptr));
    EXPECT_EQ(world.Game()->CurrentGameState(), GameState::Map);
}

TEST(GameManagerBoot, APressDuringTheFirstFadeInIsKeptForAfterIt) {
    FlowWorld fresh;
    fresh.engine->Scenes().LoadSceneAdditive("Boot");
    fresh.Step(4); // menu loaded, fading in
    // Makes sure the request really falls into the fade in; if boot took a different number of
    // frames, the test would prove nothing.
    ASSERT_TRUE(fresh.Screen()->IsFadingIn());
    fresh.Raise(std::make_shared<GoToMapEvent>());
    fresh.RunUntilSettled();
    fresh.RunUntilSettled();
    EXPECT_EQ(fresh.Game()->CurrentGameState(), GameState::Map);
    EXPECT_THAT(fresh.Loaded(), ElementsAre("Boot", "Map"));
}

TEST(GameManagerHandlers, RemovedWhenDestroyedButLeftAloneWhileTheApplicationQuits) {
    // The map event is left out because the event probe listens to it too, so its count would not
    // show the manager's handlers alone.
    auto count = [] {
        auto& events = Events::Instance();
        return events.HandlerCount<GoToMainMenuEvent>() + events.HandlerCount<GoToMatch3Event>() +
               events.HandlerCount<GoToRescueCentreEvent>() + events.HandlerCount<GoToMergeGameEvent>();
    };
    for (bool quitting : {false, true}) {
        FlowWorld world;
        world.Boot();
        // One handler for each of the four request events.
        ASSERT_EQ(count(), 4u);
        // Resetting the engine is the quitting path, and there the handlers stay registered. The
        // next world clears them when it is constructed.
        if (quitting)
            world.engine.reset();
        else
            engine::DestroyImmediate(&world.Game()->GetSceneObject());
        // Destroying the manager while the engine runs has to remove all four, since later events
        // would otherwise call into a destroyed object.
        EXPECT_EQ(count(), quitting ? 4u : 0u) << (quitting ? "quitting" : "destroyed");
    }
}

TEST(GameManagerSceneNames, EveryStateWithoutItsOwnSceneFallsBackToTheMainMenu) {
    struct Case {
        GameState State;
        const char* Scene;
    };
    // The last three are values that no screen uses: the count of states, the null state, and a
    // number outside the enum. They get the menu's name and not an empty one, so a load always has
    // a scene to ask for.
    for (Case c : {Case{GameState::IntroScreen, "IntroScreen"}, Case{GameState::GameManager, "MainMenu"},
                   Case{GameState::MainMenu, "MainMenu"}, Case{GameState::Map, "Map"},
                   Case{GameState::Match3Game, "GameScene"}, Case{GameState::RescueClinic, "RescueCentre"},
                   Case{GameState::MergeGame, "MergeGame"}, Case{GameState::NumType, "MainMenu"},
                   Case{GameState::Null, "MainMenu"}, Case{static_cast<GameState>(42), "MainMenu"}})
        EXPECT_EQ(GameManager::GetSceneName(c.State), c.Scene) << static_cast<int>(c.State);
}

TEST(GameManagerWithoutFade, WithoutAFadeImageTheMenuStillShowsAndLaterChangesAreDropped) {
    // Created before the world so that it also catches the error logged during boot.
    engine::LogCapture log;
    FlowWorld world({.WithFadePanel = false});
    world.Boot();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "ScreenManager: Fade panel doesn't contain an image component!"));
    // The first menu needs no fade out, so boot gets through without the image.
    EXPECT_EQ(world.Game()->CurrentGameState(), GameState::MainMenu);

    world.Raise(std::make_shared<GoToMapEvent>());
    // Longer than the fade out and fade in together, so a change that was merely slow would have
    // finished.
    world.Seconds(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the change to Map was dropped"));
    // A dropped change has to end as well; if it still counted as running, each later request
    // would wait behind it.
    EXPECT_FALSE(world.Game()->IsChangingState()) << "later requests are not held up";
    EXPECT_THAT(world.Loaded(), ElementsAre("Boot", "MainMenu"));
}

TEST(GameManagerShop, RequestingTheShownStateOnlyHidesTheShop) {
    FlowWorld world({.WithShop = true});
    world.Boot();
    // Opens the dialog that the request is expected to close.
    FakeShopManager::Instance()->ShowFakeShopPanel(true, false);
    world.Seconds(1);
    ASSERT_TRUE(world.shopDialog->ActiveSelf());

    Journal().clear();
    world.Raise(std::make_shared<GoToMainMenuEvent>());
    // Checked before any frame runs: the request for the shown state is settled at once, without
    // starting a change.
    EXPECT_FALSE(world.Game()->IsChangingState());
    // Hiding takes effect over the following frames, so the dialog is checked only after a second.
    world.Seconds(1);
    EXPECT_FALSE(world.shopDialog->ActiveSelf());
    // The dialog closed without a scene being loaded or unloaded and without a fade completing.
    EXPECT_THAT(Journal(), ElementsAre());
    EXPECT_FALSE(world.Screen()->IsFadingOut());
}

} // namespace
