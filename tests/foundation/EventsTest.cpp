/*
 * Drives the event bus with small listeners that append a line to a shared log on each call, then
 * compares that log with the exact sequence expected. A handler is filed under an event class and
 * identified by its owner together with its member function, and a raise calls the handlers of one
 * class in the order they were added. The bus is a single shared instance, so the fixture resets
 * it around every test. A second fixture adds an engine whose components own the handlers, to
 * cover owners that are destroyed before or during a raise.
 */
#include "foundation/Events.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "foundation/GameEvents.h"

namespace wildmend {
namespace {

struct Ping : GameEvent {
    int Value = 0;
    // The default argument also makes this the default constructor that LoudPing needs; its Value
    // is then 0.
    explicit Ping(int value = 0) : Value(value) {}
};
struct Pong : GameEvent {};
// Has no handlers of its own, which lets a test tell the class named in a raise from the class of
// the object passed.
struct LoudPing : Ping {};

using CallLog = std::vector<std::string>;

// A plain engine object with handlers; Action runs inside OnPing, so a test can
// change the bus in the middle of a raise.
struct Listener : engine::Object {
    Listener(std::string name, CallLog& log) : Name(std::move(name)), Log(&log) {}
    void OnPing(const Ping& e) {
        // The line is logged before Action runs, so a handler that throws or changes the bus still
        // leaves its own trace.
        Log->push_back(Name + ":" + std::to_string(e.Value));
        if (Action) Action();
    }
    // Takes the same event as OnPing under a different suffix, so the log shows which member of
    // one object was called.
    void OnOtherPing(const Ping&) { Log->push_back(Name + ".other"); }
    void OnPong(const Pong&) { Log->push_back(Name + ".pong"); }
    void OnAny(const GameEvent&) { Log->push_back(Name + ".any"); }
    void OnPingConst(const Ping&) const { Log->push_back(Name + ".const"); }
    std::string Name;
    CallLog* Log;
    std::function<void()> Action;
};

class EventsTest : public ::testing::Test {
protected:
    // Tests end with handlers still registered, so the bus is emptied on both sides: nothing leaks
    // in from an earlier test or out to a later one.
    void SetUp() override { Bus().ResetForTests(); }
    void TearDown() override { Bus().ResetForTests(); }
    static Events& Bus() { return Events::Instance(); }
    // The event class is deduced from the pointer, so this raises under Ping, the key the tests
    // register with.
    void Raise(int value = 0) { Bus().Raise(std::make_shared<Ping>(value)); }
    CallLog log;
};

TEST_F(EventsTest, RaiseWithoutHandlersDoesNothing) {
    Raise();
    Bus().Raise(std::make_shared<Pong>());
    EXPECT_FALSE(Bus().HasEntry<Ping>());
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, NullEventFailsNamingTheParameterAndCallsNothing) {
    Listener a("a", log);
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    try {
        // The null pointer is typed so that the call still names an event class. With a handler
        // registered, the empty log below shows that the check comes before any call.
        Bus().Raise(std::shared_ptr<Ping>());
        FAIL() << "a null event must throw";
    } catch (const std::invalid_argument& error) {
        // The message has to hold the parameter name inside double quotes; a lone letter e would
        // be found in almost any text.
        EXPECT_NE(std::string(error.what()).find("\"e\""), std::string::npos) << error.what();
    }
    EXPECT_TRUE(log.empty());
    // No entry is made for a class that was never registered, either.
    EXPECT_THROW(Bus().Raise(std::shared_ptr<Pong>()), std::invalid_argument);
    EXPECT_FALSE(Bus().HasEntry<Pong>());
}

TEST_F(EventsTest, HandlersRunInRegistrationOrderWithTheRaisedEvent) {
    Listener a("a", log), b("b", log), c("c", log);
    // Registered as b, a, c, so neither names nor declaration order could produce the expected
    // log. The Pong handler on a must stay silent.
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&c, &Listener::OnPing, false);
    Bus().AddListener<Pong>(&a, &Listener::OnPong, false);
    Raise(7);
    EXPECT_EQ(log, (CallLog{"b:7", "a:7", "c:7"}));
}

TEST_F(EventsTest, AddingAgainWithoutDuplicatesMovesTheHandlerLast) {
    Listener a("a", log), b("b", log);
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);
    // The equal entry of a is taken out and a new one appended: a, b becomes b, a, and the count
    // stays 2.
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    EXPECT_EQ(Bus().HandlerCount<Ping>(), 2u);
    Raise();
    EXPECT_EQ(log, (CallLog{"b:0", "a:0"}));

    // One removal takes the single copy away.
    Bus().RemoveListener<Ping>(&a, &Listener::OnPing);
    Bus().RemoveListener<Ping>(&b, &Listener::OnPing);
    EXPECT_FALSE(Bus().HasEntry<Ping>());
}

TEST_F(EventsTest, DuplicatesWhenAllowedAreRemovedLastFirst) {
    Listener a("a", log), b("b", log);
    Bus().AddListener<Ping>(&a, &Listener::OnPing, true);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, true);
    Bus().AddListener<Ping>(&a, &Listener::OnPing, true);
    Raise();
    EXPECT_EQ(log, (CallLog{"a:0", "b:0", "a:0"}));

    log.clear();
    // From a, b, a the last copy goes, leaving a, b. Taking the first would have left b, a.
    Bus().RemoveListener<Ping>(&a, &Listener::OnPing);
    Raise();
    EXPECT_EQ(log, (CallLog{"a:0", "b:0"}));

    // Without duplicates, only the last equal copy is replaced.
    Bus().AddListener<Ping>(&a, &Listener::OnPing, true);
    // The call before this one makes the list a, b, a. This one takes out the last a and appends
    // one, giving a, b, a again; replacing every copy would have left b, a.
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    log.clear();
    Raise();
    EXPECT_EQ(log, (CallLog{"a:0", "b:0", "a:0"}));
}

TEST_F(EventsTest, IdentityIsTheObjectTogetherWithTheMemberFunction) {
    Listener a("a", log), b("b", log);
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&a, &Listener::OnOtherPing, false);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&a, &Listener::OnPingConst, false);
    // Each of the four pairs differs from the others in object or in member, so passing false
    // replaced none of them.
    EXPECT_EQ(Bus().HandlerCount<Ping>(), 4u);

    Bus().RemoveListener<Ping>(&a, &Listener::OnPing);
    Raise();
    EXPECT_EQ(log, (CallLog{"a.other", "b:0", "a.const"}));
}

TEST_F(EventsTest, RemovingWhatWasNeverAddedChangesNothing) {
    Listener a("a", log), b("b", log);
    // There is no entry for Ping yet, and a removal must not create an empty one.
    Bus().RemoveListener<Ping>(&a, &Listener::OnPing);
    EXPECT_FALSE(Bus().HasEntry<Ping>());

    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);
    // Here Ping has an entry and a is in it, but with another member, so the pair does not match.
    // Pong has no entry at all.
    Bus().RemoveListener<Ping>(&a, &Listener::OnOtherPing);
    Bus().RemoveListener<Pong>(&a, &Listener::OnPong);
    EXPECT_EQ(Bus().HandlerCount<Ping>(), 2u);
    EXPECT_FALSE(Bus().HasEntry<Pong>());
    Raise();
    EXPECT_EQ(log, (CallLog{"a:0", "b:0"}));
}

TEST_F(EventsTest, RemovingTheLastHandlerDeletesTheEntry) {
    Listener a("a", log), b("b", log);
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);
    Bus().RemoveListener<Ping>(&a, &Listener::OnPing);
    EXPECT_TRUE(Bus().HasEntry<Ping>());
    Bus().RemoveListener<Ping>(&b, &Listener::OnPing);
    EXPECT_FALSE(Bus().HasEntry<Ping>());
    EXPECT_EQ(Bus().HandlerCount<Ping>(), 0u);
}

TEST_F(EventsTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Listener a("a", log), b("b", log), late("late", log);
    // In raise 1, a swaps itself for late and b drops itself while the handlers are being called.
    // The raise has to work from the list as it stood at its start, so it logs a:1 and b:1, and
    // late is first heard in raise 2.
    a.Action = [&] {
        Bus().RemoveListener<Ping>(&a, &Listener::OnPing);
        Bus().AddListener<Ping>(&late, &Listener::OnPing, false);
    };
    // b removes itself as well; both still run once in this raise.
    b.Action = [&] { Bus().RemoveListener<Ping>(&b, &Listener::OnPing); };
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);

    Raise(1);
    EXPECT_EQ(log, (CallLog{"a:1", "b:1"}));
    log.clear();
    Raise(2);
    EXPECT_EQ(log, (CallLog{"late:2"}));
    log.clear();
    Raise(3);
    EXPECT_EQ(log, (CallLog{"late:3"}));
}

TEST_F(EventsTest, AHandlerRemovingOthersDuringARaiseDoesNotSkipThem) {
    Listener a("a", log), b("b", log);
    // In raise 1, b is removed before its turn and still runs, since a removal counts from the
    // next raise. In raise 2 only a is left, and its second removal of b finds nothing.
    a.Action = [&] { Bus().RemoveListener<Ping>(&b, &Listener::OnPing); };
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);
    Raise(1);
    Raise(2);
    EXPECT_EQ(log, (CallLog{"a:1", "b:1", "a:2"}));
}

TEST_F(EventsTest, RaisingThroughABaseClassReachesOnlyItsHandlers) {
    Listener a("a", log), b("b", log);
    Bus().AddListener<GameEvent>(&a, &Listener::OnAny, false);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);

    // The template argument makes GameEvent the key although the object is a Ping, so b, filed
    // under Ping, is not reached.
    Bus().Raise<GameEvent>(std::make_shared<Ping>(5));
    EXPECT_EQ(log, (CallLog{"a.any"}));
    log.clear();
    Bus().Raise<Ping>(std::make_shared<LoudPing>());
    EXPECT_EQ(log, (CallLog{"b:0"}));
    log.clear();
    // The key is the class named in the call: a LoudPing raised as itself reaches nobody.
    Bus().Raise(std::make_shared<LoudPing>());
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, AHandlerExceptionEndsTheRaiseAndReachesTheRaiser) {
    Listener a("a", log), b("b", log), c("c", log);
    // b logs its line and then throws, so c is never reached. The raise keeps the exception type
    // and leaves all three registrations in place.
    b.Action = [] { throw std::runtime_error("handler failed"); };
    Bus().AddListener<Ping>(&a, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&b, &Listener::OnPing, false);
    Bus().AddListener<Ping>(&c, &Listener::OnPing, false);
    EXPECT_THROW(Raise(), std::runtime_error);
    EXPECT_EQ(log, (CallLog{"a:0", "b:0"}));
    EXPECT_EQ(Bus().HandlerCount<Ping>(), 3u);
}

// Handler owners are engine objects; the bus never calls into one that is gone.
class EventsLifetimeTest : public EventsTest {
protected:
    struct Registered : engine::Component {
        // Make sets this only after AddComponent has returned, so Awake must not use it and no
        // Ping may be raised before then.
        CallLog* Log = nullptr;
        std::function<void()> Action;
        void OnPing(const Ping&) {
            Log->push_back(Name());
            if (Action) Action();
        }

    protected:
        // Registers when created and, like a careless component, never removes.
        void Awake() override { Events::Instance().AddListener<Ping>(this, &Registered::OnPing, false); }
    };

    Registered* Make(const std::string& name) {
        auto* component = engine.CreateObject(name)->AddComponent<Registered>();
        component->Log = &log;
        return component;
    }

    // TearDown runs before the fixture's members are destroyed, so the bus is already empty when
    // the remaining components go.
    engine::Engine engine;
};

TEST_F(EventsLifetimeTest, ADestroyedOwnerIsSkippedAndDroppedWhileTheOthersKeepOrder) {
    auto* a = Make("a");
    auto* b = Make("b");
    Make("c");
    engine::DestroyImmediate(&b->GetSceneObject());
    // Destroying an owner does not touch the bus. The dead entry is still counted until the next
    // raise skips it and drops it, taking the count from 3 to 2.
    EXPECT_EQ(Bus().HandlerCount<Ping>(), 3u);

    Raise();
    EXPECT_EQ(log, (CallLog{"a", "c"}));
    EXPECT_EQ(Bus().HandlerCount<Ping>(), 2u);

    // A new registration keeps the order of the live ones.
    Bus().AddListener<Ping>(a, &Registered::OnPing, false);
    log.clear();
    Raise();
    EXPECT_EQ(log, (CallLog{"c", "a"}));
}

TEST_F(EventsLifetimeTest, AnOwnerDestroyedByAnEarlierHandlerIsNotCalled) {
    auto* a = Make("a");
    auto* b = Make("b");
    Make("c");
    // b is alive when the raise starts and dead by its turn, so the owner has to be checked just
    // before each call, not once at the start. A removed handler would still run once here; a
    // handler whose owner is gone must not.
    a->Action = [b] { engine::DestroyImmediate(&b->GetSceneObject()); };
    Raise();
    EXPECT_EQ(log, (CallLog{"a", "c"}));
    EXPECT_EQ(Bus().HandlerCount<Ping>(), 2u);
}

TEST_F(EventsLifetimeTest, WhenEveryOwnerIsGoneTheEntryGoes) {
    auto* a = Make("a");
    engine::DestroyImmediate(&a->GetSceneObject());
    // The raise drops the only handler, and a list emptied this way loses its entry just as it
    // does after the last removal.
    Raise();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Bus().HasEntry<Ping>());
}

} // namespace
} // namespace wildmend
