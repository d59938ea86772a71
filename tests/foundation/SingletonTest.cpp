/*
 * Checks how scene singletons find, keep and forget their instance, how debug text reaches a label
 * and the log, and how components leave the event bus. A singleton is looked up on request and
 * then remembered until an object of its class is destroyed. Components register handlers in Awake
 * and remove them in OnDestroy unless the application is quitting, in which case the bus drops the
 * dead handlers at the next raise. The bus outlives each test's engine, so the fixture resets it
 * around every test.
 */
#include "foundation/SceneSingleton.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "foundation/ComponentKOV.h"
#include "foundation/Events.h"
#include "foundation/PersistentSceneSingleton.h"

namespace wildmend {
namespace {

struct Ping : GameEvent {};
struct Pong : GameEvent {};

// Makes the inherited debug methods public so that the tests can call them directly.
class Manager : public SceneSingleton<Manager> {
public:
    using SceneSingleton<Manager>::DebugKOV;
    using SceneSingleton<Manager>::GetDebugKOV;
};

class KeptManager : public PersistentSceneSingleton<KeptManager> {};

// Registers when created and removes its handler when destroyed, except
// while the application quits, as every bus listener does.
class Listener : public ComponentKOV {
public:
    using ComponentKOV::DisplayOutput;
    using ComponentKOV::GetDisplayOutput;
    void OnPing(const Ping&) {}

protected:
    void Awake() override { Events::Instance().AddListener<Ping>(this, &Listener::OnPing, false); }
    void OnDestroy() override {
        if (!_isAppQuiting) Events::Instance().RemoveListener<Ping>(this, &Listener::OnPing);
    }
};

class ListeningManager : public SceneSingleton<ListeningManager> {
public:
    void OnPong(const Pong&) {}

protected:
    void Awake() override { Events::Instance().AddListener<Pong>(this, &ListeningManager::OnPong, false); }
    void OnDestroy() override {
        if (!_isAppQuiting) Events::Instance().RemoveListener<Pong>(this, &ListeningManager::OnPong);
        // This override replaces the base version, which makes the singleton forget its known
        // instance, so it has to be called on from here.
        SceneSingleton<ListeningManager>::OnDestroy();
    }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Events::Instance().ResetForTests(); }
    void TearDown() override { Events::Instance().ResetForTests(); }

    template <class T> T* Make(const std::string& name) {
        // Awake has run by the time this returns, so a component that registers there is on the
        // bus at once.
        return engine.CreateObject(name)->AddComponent<T>();
    }
    engine::Text* MakeLabel() { return engine.CreateObject("Label")->AddComponent<engine::Text>(); }

    engine::Engine engine;
};

TEST_F(SingletonTest, ExistsFindsAnObjectOnceOneIsLoaded) {
    EXPECT_FALSE(Manager::Exists());
    // A failed lookup gives null and creates nothing. It is not remembered either, since the
    // manager made next is found.
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* manager = Make<Manager>("Manager");
    EXPECT_TRUE(Manager::Exists());
    EXPECT_EQ(Manager::Instance(), manager);
}

TEST_F(SingletonTest, DestroyingAnyObjectOfTheClassClearsTheKnownInstance) {
    auto* first = Make<Manager>("First");
    auto* second = Make<Manager>("Second");
    auto* third = Make<Manager>("Third");
    // This call also makes first the known instance, which the steps below depend on.
    ASSERT_EQ(Manager::Instance(), first);

    // The known instance is kept while it lives, even where a lookup would skip it.
    first->GetSceneObject().SetActive(false);
    EXPECT_EQ(Manager::Instance(), first);

    // Destroying an object that is not the known instance still forgets it.
    engine::DestroyImmediate(&third->GetSceneObject());
    // With first forgotten, a new lookup runs: first is inactive and passed over, third is gone,
    // and second is left.
    EXPECT_EQ(Manager::Instance(), second);

    engine::DestroyImmediate(&second->GetSceneObject());
    // The object First still exists, but it is inactive, so the lookup finds nothing.
    EXPECT_FALSE(Manager::Exists());
}

TEST_F(SingletonTest, PersistentManagersSurviveSceneChangesWithoutADuplicateCheck) {
    engine.Scenes().Register(
        "Boot", [](engine::Scene& scene) { scene.CreateObject("Kept")->AddComponent<KeptManager>(); });
    engine.Scenes().Register(
        "Other", [](engine::Scene& scene) { scene.CreateObject("Second")->AddComponent<KeptManager>(); });
    engine.Scenes().LoadScene("Boot");
    engine.Step(1.0 / 60);
    KeptManager* first = KeptManager::Instance();
    ASSERT_NE(first, nullptr);
    // The reference turns false if the object is destroyed, which a raw pointer could not show
    // after the scene change.
    engine::Ref<KeptManager> kept(first);

    engine.Scenes().LoadScene("Other");
    engine.Step(1.0 / 60);
    ASSERT_TRUE(kept);
    // The manager lives in the persistent scene, not in Boot, and so outlasts the change to Other.
    EXPECT_EQ(kept->GetSceneObject().GetScene(), &engine.Scenes().PersistentScene());
    // The manager from Other is neither refused nor destroyed. The first one stays the known
    // instance because it is still alive.
    EXPECT_EQ(engine.FindObjectsOfType<KeptManager>().size(), 2u);
    EXPECT_EQ(KeptManager::Instance(), first);
}

TEST_F(SingletonTest, DebugKOVShowsOnTheLabelAndLogsInOrange) {
    engine::LogCapture capture;
    auto* manager = Make<Manager>("Manager");
    EXPECT_EQ(manager->GetDebugKOV(), "");
    // Logging does not need a label; without one the text is simply not kept for the getter.
    manager->DebugKOV("no label", true);
    EXPECT_EQ(capture.Count("KOV: <color=orange>no label</color>"), 1);

    manager->SetDebugLabel(MakeLabel());
    // The flag decides only about the log; the label is updated either way.
    manager->DebugKOV("quiet", false);
    EXPECT_EQ(manager->GetDebugKOV(), "quiet");
    EXPECT_EQ(capture.Count("quiet"), 0);

    // Empty text is ignored altogether: the label keeps its old text and no line is logged, which
    // the final count of two lines confirms.
    manager->DebugKOV("", true);
    EXPECT_EQ(manager->GetDebugKOV(), "quiet");

    manager->DebugKOV("LoadScene: Map", true);
    EXPECT_EQ(manager->GetDebugKOV(), "LoadScene: Map");
    ASSERT_FALSE(capture.Lines().empty());
    EXPECT_EQ(capture.Lines().back().Text, "KOV: <color=orange>LoadScene: Map</color>");
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST_F(SingletonTest, DisplayOutputShowsOnTheLabelAndLogsWithAPrefix) {
    engine::LogCapture capture;
    auto* listener = Make<Listener>("Panel");
    EXPECT_EQ(listener->GetDisplayOutput(), "");
    listener->SetDebugLabel(MakeLabel());
    // Empty text adds no line here either, even with logging on.
    listener->DisplayOutput("", true);
    listener->DisplayOutput("label only", false);
    EXPECT_EQ(listener->GetDisplayOutput(), "label only");
    EXPECT_TRUE(capture.Lines().empty());
    listener->DisplayOutput("GetMeepleSprite: meeple type not found!", true);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Text, "--- GetMeepleSprite: meeple type not found!");
}

TEST_F(SingletonTest, ComponentsDestroyedWhileQuittingLeaveTheBusAlone) {
    auto* early = Make<Listener>("Early");
    Make<Listener>("Late");
    Make<ListeningManager>("Manager");
    EXPECT_EQ(Events::Instance().HandlerCount<Ping>(), 2u);
    EXPECT_EQ(Events::Instance().HandlerCount<Pong>(), 1u);

    // An ordinary destruction removes the handler ...
    engine::DestroyImmediate(&early->GetSceneObject());
    EXPECT_EQ(Events::Instance().HandlerCount<Ping>(), 1u);

    // ... while quitting, nobody touches the bus.
    engine.Shutdown();
    // The shutdown destroys Late and the manager, whose OnDestroy skips the removal, so both
    // handlers are still counted.
    EXPECT_EQ(Events::Instance().HandlerCount<Ping>(), 1u);
    EXPECT_EQ(Events::Instance().HandlerCount<Pong>(), 1u);
    EXPECT_FALSE(ListeningManager::Exists());

    // And the handlers left behind by the dead are never called.
    Events::Instance().Raise(std::make_shared<Ping>());
    Events::Instance().Raise(std::make_shared<Pong>());
    // Each raise met only a dead owner, dropped its handler and deleted the emptied entry.
    EXPECT_FALSE(Events::Instance().HasEntry<Ping>());
    EXPECT_FALSE(Events::Instance().HasEntry<Pong>());
}

} // namespace
} // namespace wildmend
