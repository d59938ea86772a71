/*
 * Pins down when component hooks run and how scene objects are created, parented, switched off and
 * destroyed. Recorder components append a line to a shared list from their hooks, and the tests
 * compare that list with the exact expected order. Some hooks run inside the call that causes
 * them, such as AddComponent or SetActive, while others wait for Engine::Step. Tests therefore
 * alternate direct calls with steps, and clear the list when only the later calls matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {

// Shared by the recorders of a test, so calls on different objects land in one sequence and their
// relative order can be checked.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : Tag(std::move(tag)) {}
    std::string Tag;

protected:
    void Awake() override { g_calls.push_back(Tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(Tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(Tag + ".Start"); }
    void Update() override { g_calls.push_back(Tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(Tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(Tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(Tag + ".OnDestroy"); }
    void OnApplicationQuit() override { g_calls.push_back(Tag + ".Quit"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global and outlives the fixture, so calls left by an earlier test would
    // otherwise show up in this one.
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInDocumentedOrder) {
    auto* object = engine.CreateObject("a");
    object->AddComponent<Recorder>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Start waits for the first frame. The second step proves that it is not repeated.
    engine.Step(0.016);
    engine.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                                 "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    Destroy(object);
    EXPECT_TRUE(g_calls.empty()) << "destruction is deferred to the end of the frame";
    // An object marked for destruction still gets this frame's Update and LateUpdate before it is
    // disabled and destroyed.
    engine.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenActivated) {
    auto* object = engine.CreateObject("a");
    object->SetActive(false);
    // On an inactive object even Awake is held back, so nothing is recorded until the object is
    // activated.
    object->AddComponent<Recorder>("a");
    engine.Step(0.016);
    EXPECT_TRUE(g_calls.empty());
    object->SetActive(true);
    engine.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    // No step follows: toggling calls the hooks at once, and neither Awake nor Start runs a second
    // time.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto* object = engine.CreateObject("a");
    auto* r = object->AddComponent<Recorder>("a");
    // AddComponent has already enabled the component, so this adds an OnDisable. Start stays
    // pending through the step and comes after the next OnEnable.
    r->SetEnabled(false);
    engine.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    g_calls.clear();
    r->SetEnabled(true);
    engine.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButNotInactiveOnes) {
    auto* parent = engine.CreateObject("p");
    auto* child = parent->CreateChild("c");
    auto* hidden = parent->CreateChild("h");
    // Deactivated before its recorder is added, so that recorder was never enabled and has no
    // OnDisable to report when the parent goes inactive.
    hidden->SetActive(false);
    child->AddComponent<Recorder>("c");
    hidden->AddComponent<Recorder>("h");
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched; only the parent makes it inactive in the hierarchy.
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndRefsTestFalse) {
    auto* parent = engine.CreateObject("p");
    auto* child = parent->CreateChild("c");
    auto* grandChild = child->CreateChild("g");
    auto* recorder = grandChild->AddComponent<Recorder>("g");
    parent->AddComponent<Recorder>("p");
    Ref<SceneObject> childRef(child);
    // A Ref may be tested after its target is gone, which the raw pointers above may not.
    Ref<Recorder> recorderRef(recorder);
    g_calls.clear();
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    // Whole subtree disabled first, then destroyed, parent first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "g.OnDisable", "p.OnDestroy", "g.OnDestroy"}));
    EXPECT_TRUE(engine.Scenes().ActiveScene().Roots().empty());
}

TEST_F(LifecycleTest, DestroyFromInsideHooksIsSafe) {
    // Destroys its own object while that object's Update is still on the call stack.
    struct SelfDestroyer : Component {
        void Update() override { DestroyImmediate(&GetSceneObject()); }
    };
    // Starts a second destruction from within the first: destroying b below also destroys c.
    struct KillsOther : Component {
        Ref<SceneObject> Other;
        void OnDestroy() override { DestroyImmediate(Other.Get()); }
    };
    auto* a = engine.CreateObject("a");
    a->AddComponent<SelfDestroyer>();
    auto* b = engine.CreateObject("b");
    auto* killer = b->AddComponent<KillsOther>();
    auto* c = engine.CreateObject("c");
    killer->Other = c;
    Ref<SceneObject> aRef(a), cRef(c);
    engine.Step(0.016);
    // A further frame shows that updating goes on after an object vanished in the middle of the
    // previous one.
    engine.Step(0.016);
    EXPECT_FALSE(aRef);
    DestroyImmediate(b);
    EXPECT_FALSE(cRef);
    engine.Step(0.016);
}

TEST_F(LifecycleTest, DestroyComponentOnly) {
    auto* object = engine.CreateObject("a");
    auto* r = object->AddComponent<Recorder>("a");
    Ref<Recorder> ref(r);
    g_calls.clear();
    Destroy(r);
    EXPECT_TRUE(ref) << "alive until the end of the frame";
    // No frame has run since the component was added, so Start still comes before its last Update,
    // even though Destroy was already called.
    engine.Step(0.016);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ConstructionDefersAwakeUntilTreeIsBuilt) {
    struct NeedsField : Component {
        int Field = 0;
        // Starts at -1 to tell an Awake that never ran from one that ran too early and saw Field
        // as 0.
        int SeenInAwake = -1;
        void Awake() override { SeenInAwake = Field; }
    };
    NeedsField* component = nullptr;
    Template tpl("thing", [&](SceneObject& root) {
        component = root.AddComponent<NeedsField>();
        // Set after AddComponent returns. Awake sees the 7 only if it waits until this builder
        // function has finished.
        component->Field = 7;
    });
    auto* made = tpl.Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name, "thing");
    EXPECT_EQ(component->SeenInAwake, 7);
}

TEST_F(LifecycleTest, SetParentAndSiblingOrder) {
    auto* a = engine.CreateObject("a");
    auto* b = a->CreateChild("b");
    auto* c = a->CreateChild("c");
    auto* d = a->CreateChild("d");
    // The children go from b, c, d to c, d, b, so b ends at index 2.
    b->SetAsLastSibling();
    EXPECT_EQ(a->Child(0), c);
    EXPECT_EQ(a->Child(2), b);
    EXPECT_EQ(b->SiblingIndex(), 2);
    d->SetParent(c);
    EXPECT_EQ(c->Child(0), d);
    EXPECT_EQ(a->Find("c/d"), d);
    // By now d sits below c, which sits below a. The request is refused and a remains a root.
    a->SetParent(d); // would make a cycle
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(LifecycleTest, QuitNotifiesThenDestroys) {
    auto* object = engine.CreateObject("a");
    object->AddComponent<Recorder>("a");
    g_calls.clear();
    // No step has run, so Start is absent. The quit hook comes before the object is disabled,
    // while it is still whole.
    engine.Shutdown();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(engine.IsQuitting());
}

} // namespace
