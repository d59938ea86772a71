/*
 * Plays automation scripts against the UI fixture's showcase scene and checks what reaches the UI.
 * Scripts go in as text, as a file or, in live play, as single commands. The runner then works
 * through them as frames pass, pressing and lifting fingers through the input system. Tests read
 * the outcome from the fixture's event log, from recorded touches, or from the runner's exit code
 * and error. They also cover how names become screen points and what the dump and screenshot
 * commands write.
 */
#include <filesystem>
#include <fstream>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/BackHandler.h"
#include "engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Adds a runner and a scratch folder to the UI fixture. The engine owns the runner; the reference
// stays good because the engine belongs to the base class and outlives this part of the fixture.
class ScriptRunnerTest : public UiFixture {
protected:
    ScriptRunnerTest() : runner(engine.GetOrAddSystem<ScriptRunner>()) {
        // The process id and test name keep test processes that run side by side out of each
        // other's files.
        folder =
            fs::temp_directory_path() / ("wildmend-script-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    // Done in the destructor, so the folder also goes when a failed ASSERT leaves the test early.
    ~ScriptRunnerTest() override { fs::remove_all(folder); }

    // Plays the script to its end (at most ten seconds of frames).
    void Play(std::string_view script) {
        // A failed ASSERT in here returns from Play only, and the calling test carries on. A
        // script that stops on an error also counts as finished, so callers have to check
        // ExitCode() themselves.
        std::string error;
        ASSERT_TRUE(runner.LoadFromString(script, error)) << error;
        // 600 frames at sixty a second; the limit keeps a script that never ends from hanging the
        // test.
        for (int i = 0; i < 600 && !runner.IsFinished(); ++i)
            Frame();
        ASSERT_TRUE(runner.IsFinished());
    }
    // Written without a space, because the script reads a point as a single word.
    static std::string Xy(Vector2 p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

    ScriptRunner& runner;
    fs::path folder;
};

// The names tapped are not always those that get the events. A drag from CardIcon is handled by
// Card, and a tap on Label goes to Panel, since the label takes no touches itself.
TEST_F(ScriptRunnerTest, TapsAndDragsByNameGoThroughTheRealEventSystem) {
    Play("# one of each\n"
         "tap PlayButton\n"
         "drag CardIcon " +
         Xy(Centre("ZoneLabel")) +
         " 0.1\n"
         "tap Label\n"
         "tapxy " +
         std::to_string(Centre("SoundToggle").x) + " " + std::to_string(Centre("SoundToggle").y) + "\n");
    EXPECT_EQ(runner.ExitCode(), 0);
    EXPECT_EQ(runner.Error(), "");
    // Collapsed() folds repeats, so the drag shows up as one Card:drag here although at least five
    // positions were recorded.
    EXPECT_EQ(Collapsed(),
              (EventLog{"PlayButton:onClick", "Card:down", "Card:beginDrag", "Card:drag", "Card:up",
                        "Zone:drop", "Card:endDrag", "Panel:down", "Panel:up", "Panel:click", "Sound:off"}));
    EXPECT_EQ(cardRecorder->EndPosition, Centre("ZoneLabel"));
    EXPECT_GE(cardRecorder->DragPositions.size(), 5u) << "a 0.1 s drag moves over frames";
}

TEST_F(ScriptRunnerTest, BackPressesTheBackKeyForTheHandlerOnTop) {
    // The handler targets the very button it sits on, so each back press shows up in the log as a
    // click.
    playButton->GetSceneObject().AddComponent<BackHandler>()->Target = &playButton->GetSceneObject();
    Play("back\nback");
    EXPECT_EQ(runner.ExitCode(), 0);
    EXPECT_EQ(log, (EventLog{"PlayButton:onClick", "PlayButton:onClick"}));
}

// Counts the frames exactly. 0.5 s is 30 frames, the 31st puts the finger down, the 32nd lifts it
// and clicks, and the 33rd finds nothing left and ends the script. With the time scale at 0, a
// wait on game time would never end.
TEST_F(ScriptRunnerTest, WaitsCountRealTimeWhateverTheTimeScale) {
    Time::SetTimeScale(0);
    std::string error;
    ASSERT_TRUE(runner.LoadFromString("wait 0.5\ntap PlayButton", error));
    // 30 frames of waiting, then the tap's down, then its up.
    engine.StepFrames(31);
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, EventLog{"PlayButton:onClick"});
    Frame(); // the finger has lifted a frame before the script ends
    EXPECT_TRUE(runner.IsFinished());
    runner.Tick(); // a second tick in the same frame is nothing
    EXPECT_EQ(runner.ExitCode(), 0);
}

// Names are looked up when their command is reached, not on loading. The script therefore loads
// without complaint and the first tap plays before the unknown name stops it.
TEST_F(ScriptRunnerTest, AnUnknownNameStopsTheScriptWithItsLine) {
    LogCapture capture;
    Play("tap PlayButton\n\ntap Nowhere\ntap Label\n");
    EXPECT_EQ(runner.ExitCode(), 1);
    EXPECT_EQ(runner.Error(), "script:3: unknown name 'Nowhere'");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "script:3: unknown name 'Nowhere'"));
    EXPECT_EQ(log, EventLog{"PlayButton:onClick"}) << "the lines after the error never run";
}

// Live play takes commands one at a time and has no end of its own. A failure is logged and
// dropped, and the exit code stays 0, where a loaded script would stop with 1.
TEST_F(ScriptRunnerTest, LivePlayWaitsForMoreAndSkipsWhatFails) {
    LogCapture capture;
    auto tap = [](std::string name) {
        ScriptCommand command;
        command.Type = ScriptCommand::Kind::Tap;
        command.From.Name = std::move(name);
        return command;
    };
    runner.StartLive();
    EXPECT_TRUE(runner.IsIdle());
    runner.Append(tap("Nowhere"));
    runner.Append(tap("PlayButton"));
    EXPECT_FALSE(runner.IsIdle());
    // Enough frames to drop the failed command and then put the second one's finger down and lift
    // it.
    engine.StepFrames(4);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "unknown name 'Nowhere'"));
    EXPECT_EQ(log, EventLog{"PlayButton:onClick"}) << "a failed command is dropped, the next one plays";
    EXPECT_TRUE(runner.IsIdle());
    EXPECT_FALSE(runner.IsFinished()) << "running out of commands is waiting for more";
    engine.StepFrames(30);
    runner.Append(tap("PlayButton"));
    engine.StepFrames(3);
    EXPECT_EQ(log, (EventLog{"PlayButton:onClick", "PlayButton:onClick"}));
    EXPECT_TRUE(runner.IsIdle());
    EXPECT_EQ(runner.ExitCode(), 0);

    // A script loaded afterwards ends as scripts do.
    Play("tap PlayButton\n");
    // Idle means live play waiting for more; a script that has run out is finished, not idle.
    EXPECT_FALSE(runner.IsIdle());
}

TEST_F(ScriptRunnerTest, ASyntaxErrorFailsBeforeAnythingRuns) {
    std::string error;
    // The whole text is parsed before the first command plays, so two good lines ahead of the bad
    // one have no effect. A failed load leaves the runner finished with exit code 1, so a caller
    // that waits for the end does not wait forever.
    EXPECT_FALSE(runner.LoadFromString("tap PlayButton\nwait 1\nwait later\n", error));
    EXPECT_EQ(error, "script:3: bad number 'later'");
    engine.StepFrames(10);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(runner.IsFinished());
    EXPECT_EQ(runner.ExitCode(), 1);

    EXPECT_FALSE(runner.Load(folder / "missing.txt", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    EXPECT_EQ(runner.ExitCode(), 1);

    // A script from a file, with Windows line ends.
    std::ofstream(folder / "ok.txt") << "tap PlayButton\r\n";
    ASSERT_TRUE(runner.Load(folder / "ok.txt", error)) << error;
    // One frame for the finger to go down, one for it to lift. The good load has also cleared the
    // exit code left by the failed ones.
    engine.StepFrames(2);
    EXPECT_EQ(log, EventLog{"PlayButton:onClick"});
    EXPECT_EQ(runner.ExitCode(), 0);
}

// Three elements share a name, and the search has to pass over the inactive one and the one off
// screen.
TEST_F(ScriptRunnerTest, NamesFindTheFirstActiveElementOnScreenThenAskTheResolvers) {
    Scene& showcase = *engine.Scenes().GetScene("Showcase");
    SceneObject* canvas = showcase.FindRoot("Canvas");
    Element(showcase, canvas, "Twin", {0, 0}, {10, 10})->SetActive(false);
    Element(showcase, canvas, "Twin", {2000, 0}, {10, 10}); // off screen
    Element(showcase, canvas, "Twin", {100, 1500}, {20, 20});
    // The screen is half the size of the canvas units here. The element spans 100 to 120 by 1500
    // to 1520, so its centre (110, 1510) lands on (55, 755).
    EXPECT_EQ(runner.ResolveName("Twin"), Vector2(55, 755));
    // The persistent scene is searched first.
    SceneObject* top = engine.Scenes().PersistentScene().CreateObject("Top");
    top->AddComponent<UiRect>();
    top->AddComponent<Canvas>();
    Element(engine.Scenes().PersistentScene(), top, "Twin", {200, 1500}, {20, 20});
    EXPECT_EQ(runner.ResolveName("Twin"), Vector2(105, 755));

    // Not a UI element: the resolvers are asked in order.
    std::vector<std::string> asked;
    // Returning nullopt passes the name on to the next resolver. The id that comes back is what
    // RemoveNameResolver takes.
    int first = runner.AddNameResolver([&](std::string_view name) -> std::optional<Vector2> {
        asked.emplace_back(name);
        return std::nullopt;
    });
    runner.AddNameResolver([&](std::string_view name) -> std::optional<Vector2> {
        if (name == "Marker") return Centre("Label");
        return std::nullopt;
    });
    Play("tap Marker\ntap PlayButton");
    EXPECT_EQ(log, (EventLog{"Panel:down", "Panel:up", "Panel:click", "PlayButton:onClick"}));
    EXPECT_EQ(asked, EventLog{"Marker"}) << "UI names never reach the resolvers";
    runner.RemoveNameResolver(first);
    Play("tap Marker");
    // The count stays at 1 because the removed resolver is not asked again, while the second one
    // still answers for Marker.
    EXPECT_EQ(asked.size(), 1u);
}

// Follows a dump from script to file and reads it back as JSON, then builds dumps directly.
// Ordered JSON is used throughout because the order of the sections is part of what is checked.
TEST_F(ScriptRunnerTest, DumpWritesScenesUiAndProviderSections) {
    runner.AddDumpProvider("game", [] { return nlohmann::ordered_json{{"state", "Map"}, {"gold", 120}}; });
    int gone = runner.AddDumpProvider("gone", [] { return nlohmann::ordered_json("x"); });
    runner.RemoveDumpProvider(gone);
    fs::path file = folder / "state.json";
    Play("dump " + file.string());
    ASSERT_EQ(runner.ExitCode(), 0) << runner.Error();

    std::ifstream in(file);
    auto dump = nlohmann::ordered_json::parse(in);
    std::vector<std::string> keys;
    for (auto& [key, value] : dump.items())
        keys.push_back(key);
    // The built-in sections come first and the providers after them; the removed one leaves no key
    // behind.
    EXPECT_EQ(keys, (EventLog{"scenes", "ui", "game"}));
    EXPECT_EQ(dump["scenes"], nlohmann::ordered_json::array({"Showcase"}));
    EXPECT_EQ(dump["game"]["gold"], 120);

    // Returns the first element with that name. A missing one is recorded as a failure and yields
    // null, which then fails the checks that follow.
    auto find = [&](const std::string& name) {
        for (auto& element : dump["ui"])
            if (element["name"] == name) return element;
        ADD_FAILURE() << name << " is not in the dump";
        return nlohmann::ordered_json();
    };
    auto play = find("PlayButton");
    EXPECT_EQ(play["scene"], "Showcase");
    EXPECT_EQ(play["path"], "Canvas/PlayButton");
    EXPECT_EQ(play["rect"], (nlohmann::ordered_json{{"x", 300}, {"y", 50}, {"w", 150}, {"h", 75}}));
    EXPECT_EQ(play["interactable"], true);
    EXPECT_EQ(find("LockedButton")["interactable"], false);
    EXPECT_EQ(find("Label")["text"], "Hello");
    EXPECT_EQ(find("Label")["path"], "Canvas/Panel/Label");
    EXPECT_EQ(find("SoundToggle")["isOn"], true);
    EXPECT_FALSE(find("Ring").contains("text"));
    EXPECT_EQ(find("PlayButton")["touchable"], true);
    EXPECT_EQ(find("SoundToggle")["touchable"], true);
    EXPECT_EQ(find("Card")["touchable"], true) << "it drags";
    EXPECT_FALSE(find("Label").contains("touchable")) << "a label takes no touches";
    EXPECT_FALSE(find("Zone").contains("touchable")) << "drops land on it, fingers do not start there";

    // Hidden elements are left out.
    soundToggle->GetSceneObject().SetActive(false);
    auto again = runner.BuildDump();
    // Only the toggle is switched off, yet Checkmark has to vanish as well: an element counts as
    // hidden when something above it is.
    for (auto& element : again["ui"]) {
        EXPECT_NE(element["name"], "SoundToggle");
        EXPECT_NE(element["name"], "Checkmark");
    }

    // Asks for two sections by name, in the opposite order; ui is left out altogether.
    auto some = runner.BuildDump({"game", "scenes"});
    EXPECT_EQ(some.size(), 2u);
    EXPECT_EQ(some.begin().key(), "scenes") << "in the order of the full dump";
    EXPECT_EQ(some["game"]["gold"], 120);

    // The dump does not create missing folders, so this write fails and ends the script with an
    // error.
    Play("dump " + (folder / "no" / "such" / "dir.json").string());
    EXPECT_EQ(runner.ExitCode(), 1);
    // A match at position 0 means the message starts with this text. The rest is a path that
    // differs from run to run.
    EXPECT_EQ(runner.Error().rfind("script:1: cannot write '", 0), 0u) << runner.Error();
}

// Reads the touches every frame.
class TouchWatcher : public Component {
public:
    // Holds one entry for each frame with at least one finger down. Frames without touches are
    // skipped, so the number of entries is the number of touched frames.
    std::vector<std::vector<Touch>> Frames;

protected:
    void Update() override {
        if (Input::TouchCount() > 0) Frames.push_back(Input::Touches());
    }
};

// Scale 2 means the fingers start PINCH_SPREAD apart and lift at twice that distance, with the
// given point midway between them.
TEST_F(ScriptRunnerTest, PinchSpreadsTwoFingersAroundThePoint) {
    auto* watcher = engine.CreateObject("Watcher")->AddComponent<TouchWatcher>();
    Play("pinch 270 480 2 0.1");
    ASSERT_GE(watcher->Frames.size(), 3u);
    auto spread = [](const std::vector<Touch>& t) { return Vector2::Distance(t[0].Position, t[1].Position); };
    const auto& first = watcher->Frames.front();
    const auto& last = watcher->Frames.back();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].Phase, TouchPhase::Began);
    EXPECT_EQ(first[1].Phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(spread(first), ScriptRunner::PINCH_SPREAD);
    EXPECT_EQ((first[0].Position + first[1].Position) * 0.5f, Vector2(270, 480));
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].Phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(spread(last), ScriptRunner::PINCH_SPREAD * 2);
    // The spread must not shrink from one frame to the next. The loop leaves out the last frame,
    // whose exact spread is checked above.
    for (size_t i = 1; i + 1 < watcher->Frames.size(); ++i)
        EXPECT_GE(spread(watcher->Frames[i]), spread(watcher->Frames[i - 1]));
}

TEST_F(ScriptRunnerTest, TwoFingerDragMovesBothFingersTogetherAtTheirSpread) {
    auto* watcher = engine.CreateObject("Watcher")->AddComponent<TouchWatcher>();
    Play("drag2 100,300 400,700 0.1");
    ASSERT_GE(watcher->Frames.size(), 3u);
    // Starts at the drag's first point and then follows the centre of the fingers, so after the
    // loop it holds the place where they lifted.
    Vector2 previous{100, 300};
    for (const auto& frame : watcher->Frames) {
        ASSERT_EQ(frame.size(), 2u);
        EXPECT_FLOAT_EQ(Vector2::Distance(frame[0].Position, frame[1].Position), ScriptRunner::PINCH_SPREAD);
        Vector2 centre = (frame[0].Position + frame[1].Position) * 0.5f;
        EXPECT_GE(centre.x, previous.x);
        EXPECT_GE(centre.y, previous.y);
        previous = centre;
    }
    EXPECT_EQ(watcher->Frames.front()[0].Phase, TouchPhase::Began);
    EXPECT_EQ((watcher->Frames.front()[0].Position + watcher->Frames.front()[1].Position) * 0.5f, Vector2(100, 300));
    EXPECT_EQ(watcher->Frames.back()[1].Phase, TouchPhase::Ended);
    EXPECT_EQ(previous, Vector2(400, 700));
}

TEST_F(ScriptRunnerTest, OneCommandsFingersLiftBeforeTheNextOnesGoDown) {
    auto* watcher = engine.CreateObject("Watcher")->AddComponent<TouchWatcher>();
    Play("tap PlayButton\ntap Label\ndrag Card Zone 0\ntap Label");
    // A tap takes two frames, down and up. The drag of zero seconds takes three, with one in
    // between to move. Had two commands overlapped, some frame would hold two touches and the
    // total would be lower.
    EXPECT_EQ(watcher->Frames.size(), 2u + 2u + 3u + 2u);
    for (auto& frame : watcher->Frames)
        EXPECT_EQ(frame.size(), 1u);
}

TEST_F(ScriptRunnerTest, ScreenshotWritesAPicture) {
    fs::path file = folder / "shot.png";
    Play("screenshot " + file.string());
    EXPECT_EQ(runner.ExitCode(), 0) << runner.Error();
    ASSERT_TRUE(fs::exists(file));
    // Only a sign that something was drawn to the file; the picture itself is not looked at.
    EXPECT_GT(fs::file_size(file), 100u);
}

} // namespace
} // namespace engine::testing
