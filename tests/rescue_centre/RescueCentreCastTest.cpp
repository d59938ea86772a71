// The truck, the guides and the guide hand in the real centre: the truck away
// and back by the vehicle's timetable (a missed pass included), who says which
// line on each room event, and when the hand shows the next drag.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/UiRect.h"
#include "foundation/Events.h"
#include "foundation/Strings.h"
#include "rescue_centre/FTUEHand.h"
#include "rescue_centre/PanelRescueCentreMeeple.h"
#include "rescue_centre/RescueCentreWorld.h"

namespace wildmend::testing {
namespace {

using Lines = Strings::Game::RescueCentreMeeples;

// Adds short readers for the truck, the free-vehicle sign and the spoken lines to the shared
// centre scene.
class RescueCentreCastTest : public RescueCentreWorld {
protected:
    nlohmann::ordered_json Truck() { return Centre()["truck"]; }
    bool VehicleFreeShown() {
        engine::SceneObject* free = Find("VehicleFree");
        // A sign that is not in the scene counts as not shown, so the pointer is tested before it
        // is used.
        return free && free->ActiveSelf();
    }
    // Builds the expected text for lines that name the animal's type. Lines without a name are
    // compared as they stand.
    static std::string Line(std::string_view text, const AnimalData& animal) {
        return Strings::Format(text, ToString(animal.Type));
    }
};

TEST_F(RescueCentreCastTest, TheTruckIsAwayWhileItBringsAnAnimalCountsDownAndComesInAtTheLastSeconds) {
    auto animal = Enter([this](const std::shared_ptr<AnimalData>& first) {
        // The status is changed first and the times are set afterwards, so the test's 60 s is what
        // remains. The end time and the length are set to the same span to agree with each other.
        Animals()->ChangeStatus(first, AnimalStatus::InRescueVehicle);
        // A long way home: the map's vehicle planned the drive, the test stretches it.
        first->StatusChangeTime = ClockManager::CurrentServerTime().AddSeconds(60);
        first->TimeToStatusChange = 60;
    });
    StepSeconds(0.2);
    auto truck = Truck();
    EXPECT_EQ(truck["state"], "away");
    EXPECT_TRUE(truck["badgeShown"]);
    EXPECT_TRUE(truck["badgePicture"]) << "it shows the animal it brings";
    EXPECT_FALSE(VehicleFreeShown());
    // About 40 of the 60 seconds are left after this, well above the 20 that the check below asks
    // for.
    StepSeconds(20);
    // Written once a second: the time left now, or a second more.
    const std::string text = Truck()["badgeText"];
    const double left = ClockManager::TimeRemaining(animal->StatusChangeTime).TotalSeconds();
    ASSERT_GT(left, 20);
    // With 39.6 s left, both the text for 39.6 and the text for 40.6 pass, since the badge may
    // have been written up to a second ago.
    EXPECT_TRUE(text == ClockManager::FormatTimeLeft(TimeSpan::FromSeconds(left)) ||
                text == ClockManager::FormatTimeLeft(TimeSpan::FromSeconds(left + 1)))
        << text << " with " << left << " s left";
    RunUntil([this] { return Truck()["state"] != "away"; }, 40, "the truck coming in");
    // Together the two bounds put the truck's start between 1.4 and 2.5 s before the arrival. The
    // band is a little wider than a second, which leaves room for where a once-a-second pass
    // happens to fall.
    EXPECT_LE(ClockManager::TimeRemaining(animal->StatusChangeTime).TotalSeconds(), 2.5);
    EXPECT_GT(ClockManager::TimeRemaining(animal->StatusChangeTime).TotalSeconds(), 1.4) << "at the first pass inside the window";
    EXPECT_FALSE(Truck()["badgeShown"]);
    // At most 2.5 s were left, so 3 s takes the clock past the arrival and the animal is handed
    // over to reception.
    StepSeconds(3);
    EXPECT_EQ(animal->Status, AnimalStatus::InReception);
    EXPECT_EQ(Truck()["state"], "inBay");
    EXPECT_EQ(Centre()["cards"].size(), 1u) << "the animal it brought has its card";
    EXPECT_EQ(Centre()["bubble"]["speaker"], "Driver");
    EXPECT_TRUE(VehicleFreeShown());
}

TEST_F(RescueCentreCastTest, AnEmptyVehicleOnItsWayBackKeepsTheTruckAwayAndAMissedPassStillBringsItIn) {
    Enter([this](const std::shared_ptr<AnimalData>&) {
        // No animal's status is touched here; the arrival time alone has to keep the truck away.
        Animals()->RescueVehicleArrivalTime = ClockManager::CurrentServerTime().AddSeconds(30);
    });
    StepSeconds(0.2);
    EXPECT_EQ(Truck()["state"], "away");
    EXPECT_TRUE(Truck()["badgeShown"]);
    EXPECT_FALSE(Truck()["badgePicture"]) << "no animal on board";
    // One frame far past the arrival, as a pause would make it: the next pass
    // finds the time gone, and the truck comes instead of staying away.
    GetEngine().StepFrames(1, 45.0);
    // About 45 s have gone by against an arrival at 30 s, so the moment passed inside one frame. A
    // rule that needed to catch the last seconds exactly would leave the truck away for good.
    StepFrames(2);
    EXPECT_NE(Truck()["state"], "away");
    EXPECT_EQ(Truck()["badgeText"], "0:00") << "a time past reads 0:00, never counting up";
}

TEST_F(RescueCentreCastTest, EveryRoomEventHasItsSpeakerAndLine) {
    auto animal = EnterWithFirstAnimal();
    StepSeconds(5);
    struct Case {
        const char* What;
        std::function<void()> Raise;
        // A line may be spoken by one of several people, so the speaker is checked against a list
        // while the text has to match exactly.
        std::vector<std::string> Speakers;
        std::string Text;
    };
    auto& bus = Events::Instance();
    // The flag in the room events is true for a start and false for an end. The driver's case has
    // to stay last, because his line is followed by the welcome that is checked after the loop.
    const Case cases[] = {
        {"examination starts", [&] { bus.Raise(std::make_shared<RcExaminationEvent>(animal, true)); }, {"Nurse"},
         std::string(Lines::NurseExaminationPre())},
        {"examination ends", [&] { bus.Raise(std::make_shared<RcExaminationEvent>(animal, false)); }, {"Nurse"},
         Line(Lines::NurseExaminationPost(), *animal)},
        {"treatment ends", [&] { bus.Raise(std::make_shared<RcSurgeryEvent>(animal, false)); }, {"Nurse", "Vet"},
         std::string(Lines::NurseSurgeryPost())},
        {"recovery starts", [&] { bus.Raise(std::make_shared<RcRecoveryEvent>(animal, true)); }, {"Nurse", "Vet"},
         Line(Lines::NurseRecoveryPre(), *animal)},
        {"recovery ends", [&] { bus.Raise(std::make_shared<RcRecoveryEvent>(animal, false)); }, {"Nurse", "Vet"},
         Line(Lines::AdminRecoveryPost01(), *animal)},
        {"the driver brings one", [&] { bus.Raise(std::make_shared<RcReceptionEvent>(animal, false)); }, {"Driver"},
         Line(Lines::DriverArrives(), *animal)},
    };
    for (const Case& c : cases) {
        c.Raise();
        // Gives an older bubble time to fade out and the new one time to pop in before speaker and
        // text are read.
        StepSeconds(1.5);
        auto bubble = Centre()["bubble"];
        // Asserted before the conversion below, since reading a null speaker as a string would
        // throw and hide which case failed.
        ASSERT_FALSE(bubble["speaker"].is_null()) << c.What;
        EXPECT_NE(std::find(c.Speakers.begin(), c.Speakers.end(), bubble["speaker"].get<std::string>()), c.Speakers.end())
            << c.What << ": " << bubble["speaker"];
        EXPECT_EQ(bubble["text"], c.Text) << c.What;
        auto* rect = engine::FindObjectOfType<PanelRescueCentreMeeple>()->_bubbleRect.Get();
        EXPECT_NEAR(rect->LocalScale.x, 1.0f, 0.01f) << "each new line pops back to full size: " << c.What;
        // Lets the line stand a while before the next event. After the driver's case, this is also
        // when the welcome takes over.
        StepSeconds(3);
    }
    EXPECT_EQ(Centre()["bubble"]["speaker"], "Admin") << "after the driver's arrival, the welcome";
    EXPECT_EQ(Centre()["bubble"]["text"], Line(Lines::AdminWelcome(), *animal));
    // A treatment start says nothing: the bubble goes.
    bus.Raise(std::make_shared<RcSurgeryEvent>(animal, true));
    // The same wait that was enough for a new line to appear now has to end with no speaker.
    StepSeconds(1.5);
    EXPECT_TRUE(Centre()["bubble"]["speaker"].is_null());
}

TEST_F(RescueCentreCastTest, AShowOverAVisibleBubbleFirstFadesTheOldLineOut) {
    auto animal = EnterWithFirstAnimal();
    StepSeconds(5);
    const std::string welcome = Centre()["bubble"]["text"];
    Events::Instance().Raise(std::make_shared<RcExaminationEvent>(animal, true));
    // At 0.3 s the old text is still up, and by 1.5 s in total the new one has replaced it.
    // Swapping the text at once would change the words inside a visible bubble.
    StepSeconds(0.3);
    EXPECT_EQ(Centre()["bubble"]["text"], welcome) << "still fading out";
    StepSeconds(1.2);
    EXPECT_EQ(Centre()["bubble"]["text"], std::string(Lines::NurseExaminationPre()));
}

TEST_F(RescueCentreCastTest, TheHandShowsTheNextDragAfterItsPauseAndHidesOnTheDrop) {
    auto animal = EnterWithFirstAnimal();
    // The card was made (and reception announced) while the screen faded in.
    EXPECT_FALSE(Centre()["handShown"]);
    // The limit is a full 5 s although part of the pause may already have run during the fade-in,
    // so this checks an upper bound and not the exact pause.
    RunUntil([this] { return Centre()["handShown"].get<bool>(); }, 5.0, "the hand 5 s after reception");
    auto* hand = engine::FindObjectOfType<FTUEHand>();
    StepSeconds(1.0);
    EXPECT_TRUE(hand->IsPressed()) << "pressing on its way";
    ASSERT_TRUE(Drag("Animal_0", "ExaminationRoom"));
    StepFrames(6);
    EXPECT_FALSE(Centre()["handShown"]) << "hidden while the room works";
    // The hand's next pause is counted from the end of the timer, so the test waits for that
    // moment before measuring.
    RunUntil([animal] { return !animal->StatusTimerActive; }, 11, "the examination's end");
    // 2.9 s without the hand and 3.1 s with it bracket the 3 s pause from both sides.
    StepSeconds(2.9);
    EXPECT_FALSE(Centre()["handShown"]);
    StepSeconds(0.2);
    EXPECT_TRUE(Centre()["handShown"]) << "3 s after the examination ended";
    // A later animal waits ten seconds more.
    auto later = Animals()->CreateNewRandomAnimal();
    Animals()->ChangeStatus(later, AnimalStatus::InReception);
    // The test announces the arrival itself, and the hand's wait is measured from this event.
    Events::Instance().Raise(std::make_shared<RcReceptionEvent>(later, true));
    // The pause is now 5 + 10 = 15 s: still hidden at 14.8 s, shown at 15.2 s.
    StepSeconds(14.8);
    EXPECT_FALSE(Centre()["handShown"]);
    StepSeconds(0.4);
    EXPECT_TRUE(Centre()["handShown"]);
}

// A sweep that divides by the difference in x or y would give infinity or NaN when the points
// share an axis. The cases cover no difference at all, one axis, the other axis and both.
TEST(FTUEHandSweep, EqualPointsAndSharedAxesGiveFinitePointsOnTheWay) {
    const engine::Vector3 a{300, 500, 0};
    const struct {
        const char* What;
        engine::Vector3 To;
    } cases[] = {{"the same point", a}, {"the same x", {300, 900, 0}}, {"the same y", {800, 500, 0}}, {"a diagonal", {800, 900, 0}}};
    for (const auto& c : cases)
        for (float e : {0.0f, 0.25f, 0.5f, 1.0f}) {
            engine::Vector3 p = FTUEHand::SweepPoint(a, c.To, e);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.What << " at " << e;
            // The bend may take the points in between off the straight line, so the target is
            // checked at the end of the way alone.
            if (e == 1.0f) {
                EXPECT_LT((p - c.To).Magnitude(), 0.01f) << c.What;
            }
        }
    EXPECT_EQ(FTUEHand::SweepPoint(a, a, 0.5f), a) << "no bend and no way to go: it stays";
    // The first half follows 4e^3, so 0.25 gives 4 * 0.015625 = 0.0625. The second half mirrors
    // it: 0.75 gives 1 - 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(FTUEHand::EaseInOutCubic(0.25f), 0.0625f);
    EXPECT_FLOAT_EQ(FTUEHand::EaseInOutCubic(0.75f), 0.9375f);
}

} // namespace
} // namespace wildmend::testing
