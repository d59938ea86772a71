/*
 * Tests loading and unloading of scenes by name, along with the engine's clocks. The fixture
 * registers three scene builders, each making one root object with a Marker, so the number of live
 * markers shows which scene contents exist. Load and unload requests are only queued; Engine::Step
 * carries them out, so the tests step before they look at the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Marker : Component {
    static inline int Alive = 0;
    Marker() { ++Alive; }
    ~Marker() override { --Alive; }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        for (const char* name : {"Boot", "Menu", "Map"})
            engine.Scenes().Register(name, [name](Scene& scene) {
                scene.CreateObject(std::string(name) + "Root")->AddComponent<Marker>();
            });
    }
    Engine engine;
};

TEST_F(SceneTest, AdditiveLoadCompletesAtEndOfFrame) {
    auto op = engine.Scenes().LoadSceneAdditive("Menu");
    bool completed = false;
    // Attached after the request was made, which works because the load cannot finish before the
    // step.
    op->OnCompleted([&] { completed = true; });
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(engine.Scenes().IsLoaded("Menu"));
    engine.Step(0.016);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    ASSERT_TRUE(engine.Scenes().IsLoaded("Menu"));
    EXPECT_NE(engine.Scenes().GetScene("Menu")->FindRoot("MenuRoot"), nullptr);

    auto unload = engine.Scenes().UnloadScene("Menu");
    // Unloading is deferred too: the scene counts as loaded until the frame ends.
    EXPECT_TRUE(engine.Scenes().IsLoaded("Menu"));
    engine.Step(0.016);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(engine.Scenes().IsLoaded("Menu"));
    EXPECT_EQ(Marker::Alive, 0);
}

TEST_F(SceneTest, FullLoadReplacesAllButPersistentObjects) {
    engine.Scenes().LoadSceneAdditive("Boot");
    engine.Scenes().LoadSceneAdditive("Menu");
    engine.Step(0.016);
    auto* keeper = engine.Scenes().GetScene("Boot")->FindRoot("BootRoot");
    // Moves the object out of Boot into the persistent scene, which LoadedSceneNames does not
    // list.
    DontDestroyOnLoad(keeper);
    engine.Scenes().LoadScene("Map");
    engine.Step(0.016);
    EXPECT_EQ(engine.Scenes().LoadedSceneNames(), std::vector<std::string>{"Map"});
    // The kept BootRoot and the new MapRoot; MenuRoot went with its scene.
    EXPECT_EQ(Marker::Alive, 2);
    EXPECT_NE(engine.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine.Scenes().PersistentScene().FindRoot("BootRoot"), keeper);
}

TEST_F(SceneTest, SameSceneTwiceUnloadsTheOlderCopy) {
    engine.Scenes().LoadSceneAdditive("Map");
    engine.Step(0.016);
    Ref<SceneObject> first(engine.Scenes().GetScene("Map")->FindRoot("MapRoot"));
    engine.Scenes().LoadSceneAdditive("Map");
    engine.Step(0.016);
    // Two copies are loaded now. The older goes, and the name still counts as loaded through the
    // newer.
    engine.Scenes().UnloadScene("Map");
    engine.Step(0.016);
    EXPECT_FALSE(first);
    EXPECT_TRUE(engine.Scenes().IsLoaded("Map"));
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndACompletedNoOp) {
    LogCapture log;
    auto op = engine.Scenes().LoadSceneAdditive("Nowhere");
    // Menu is registered but not loaded, a different failure from the unknown name above.
    auto unload = engine.Scenes().UnloadScene("Menu");
    engine.Step(0.016);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Menu"));
    EXPECT_TRUE(engine.Scenes().LoadedScenes().empty());
}

TEST_F(SceneTest, TimeScaleAndFrameCount) {
    engine.Step(0.5);
    Time::SetTimeScale(0.5f);
    engine.Step(0.5);
    Time::SetTimeScale(0);
    engine.Step(0.5);
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_DOUBLE_EQ(Time::UnscaledNow(), 1.5);
    // The scales 1, 0.5 and 0 give 0.5 + 0.25 + 0 = 0.75 s of game time, against 1.5 s unscaled.
    // The deltas below belong to the last frame alone.
    EXPECT_DOUBLE_EQ(Time::Now(), 0.75);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.5f);
}

TEST_F(SceneTest, SteppedWallClockFollowsRealTime) {
    engine.SetClock(std::make_unique<SteppedWallClock>(1000.0));
    // The wall clock must advance by the unscaled 2.5 s although game time stands still.
    Time::SetTimeScale(0);
    engine.StepSeconds(2.5, 0.1);
    EXPECT_NEAR(Time::UtcNow(), 1002.5, 1e-9);
}

} // namespace
