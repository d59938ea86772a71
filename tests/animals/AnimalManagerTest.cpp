/*
 * Drives the animal manager through status changes, unlock checks and saved timers on a clock that
 * moves only when a test steps it, then compares recorded events, resources and stored records.
 * The usual path is StartManager with templates or none, an animal from StartAnimalProgression or
 * CreateNewRandomAnimal, ChangeStatus, and StepSeconds to just before or just after a due time.
 * The recorder keeps events in order and adds them up, so a test clears it before the part it
 * measures. Saved data has to be in place before StartManager, which takes the list up. Drive
 * lengths depend on whether a GameManager was added first.
 */
#include "AnimalWorld.h"

#include <filesystem>
#include <optional>

#include <sqlite3.h>

#include "animals/DumpAnimalsAndResources.h"
#include "engine/core/Time.h"
#include "flow/GameManager.h"
#include "foundation/Constant.h"
#include "persistence/BoosterStock.h"
#include "persistence/ClockManager.h"

namespace wildmend::testing {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class AnimalManagerTest : public AnimalWorld {};

// Measured against the server clock, as StatusChangeTime is, and not against engine time. The
// result turns negative once the end has passed.
double SecondsLeft(const AnimalData& animal) {
    return (animal.StatusChangeTime - ClockManager::CurrentServerTime()).TotalSeconds();
}

// Takes one scripted raccoon from joining to completion. The steps build on each other: the drive
// length, the resources and the log all carry over from one status to the next, so changing a step
// shifts the numbers expected after it.
TEST_F(AnimalManagerTest, LifecycleEndToEndOnTheManualClock) {
    StartManager(MakeProgression({{AnimalType::Raccoon, 0, AnimalStatus::Idle}}));
    Manager->StartAnimalProgression();
    StepSeconds(3.9);
    EXPECT_EQ(Recorder->Count("new 0"), 0) << "the first check runs 4 s after the map starts";
    StepSeconds(0.2);
    ASSERT_EQ(Recorder->Lines, std::vector<std::string>{"new 0"});
    auto raccoon = Animal(0);
    ASSERT_TRUE(raccoon);
    EXPECT_EQ(raccoon->Status, AnimalStatus::Idle);
    EXPECT_FLOAT_EQ(raccoon->MaxTravelTime, 10.0f) << "copied from the template";
    EXPECT_EQ(raccoon->UnlockCondition, Manager->GetAnimalProgression().Animals[0]->UnlockCondition)
        << "the condition record is shared with the template";

    // Without a game manager a drive keeps the length it had.
    LogCapture log;
    // Set by hand because nothing here works out a drive's length. The same 3 s then serve both
    // this drive and the one to the centre.
    raccoon->TimeToStatusChange = 3;
    raccoon->MapMeepleShown = true;
    Recorder->Clear();
    Manager->ChangeStatus(raccoon, AnimalStatus::WaitingRescue);
    EXPECT_TRUE(raccoon->StatusTimerActive);
    EXPECT_FALSE(raccoon->MapMeepleShown);
    EXPECT_NEAR(SecondsLeft(*raccoon), 3.0, 1e-3);
    EXPECT_EQ(Recorder->Lines, std::vector<std::string>{"status 0 WaitingRescue"});
    StepSeconds(2.9);
    EXPECT_TRUE(raccoon->StatusTimerActive);
    StepSeconds(0.2);
    EXPECT_FALSE(raccoon->StatusTimerActive);
    EXPECT_EQ(raccoon->Status, AnimalStatus::WaitingRescue) << "the end of a drive keeps the status";
    // ChangeStatus raised the event once and the end of the timer raises it again with the same
    // status, so listeners hear it twice.
    EXPECT_EQ(Recorder->Count("status 0 WaitingRescue"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Time up for Raccoon: status: WaitingRescue"));

    // The drive to the centre ends in reception by itself.
    Manager->ChangeStatus(raccoon, AnimalStatus::InRescueVehicle);
    // Arrival goes through reception's own rules: the length becomes 0 and the end becomes the
    // moment of arrival. That moment lies up to 0.1 s back after this step, hence the wider
    // tolerance below.
    StepSeconds(3.1);
    EXPECT_EQ(raccoon->Status, AnimalStatus::InReception);
    EXPECT_FALSE(raccoon->StatusTimerActive);
    EXPECT_EQ(raccoon->TimeToStatusChange, 0);
    EXPECT_NEAR(SecondsLeft(*raccoon), 0.0, 0.1);

    Recorder->Clear();
    Manager->ChangeStatus(raccoon, AnimalStatus::InExamination);
    // The 10 s replace the 0 that reception left. Examination has a fixed length, unlike a drive.
    EXPECT_FLOAT_EQ(raccoon->TimeToStatusChange, 10.0f);
    StepSeconds(9.9);
    EXPECT_EQ(Recorder->Count("exam 0 end"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Recorder->Count("exam 0 end"), 1);
    EXPECT_FALSE(raccoon->StatusTimerActive);

    Manager->ChangeStatus(raccoon, AnimalStatus::InSurgery);
    StepSeconds(3.1);
    EXPECT_EQ(Recorder->Count("surgery 0 end"), 1);

    // Recovery: 1 food and 2 water at 0, 1, ..., 9 s.
    Recorder->Clear();
    Manager->ChangeStatus(raccoon, AnimalStatus::InRecovery);
    // Food starts at 25 and water at 50. Ten passes take 10 and 20, which gives the 15 and 30
    // expected after the end.
    EXPECT_EQ(Resources->PlayerFood(), 24) << "the first deduction is at once";
    EXPECT_EQ(Resources->PlayerWater(), 48);
    StepSeconds(10.1);
    EXPECT_EQ(Recorder->Count("tick 0"), 10);
    EXPECT_EQ(Recorder->Count("recovery 0 end"), 1);
    EXPECT_EQ(Resources->PlayerFood(), 15);
    EXPECT_EQ(Resources->PlayerWater(), 30);
    // Three more seconds would show three more ticks if the routine outlived the timer.
    StepSeconds(3);
    EXPECT_EQ(Recorder->Count("tick 0"), 10) << "the routine has ended";

    // Still no game manager: the drive home keeps recovery's 10 s.
    Manager->ChangeStatus(raccoon, AnimalStatus::ReturningToNature);
    StepSeconds(9.9);
    EXPECT_FALSE(log.Contains("status: ReturningToNature"));
    StepSeconds(0.2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Time up for Raccoon: status: ReturningToNature"));

    Recorder->Clear();
    Manager->ChangeStatus(raccoon, AnimalStatus::Completed);
    // Gold goes from 500 to 650 with the template's 150. Water rises from 30 to 50 and food from
    // 15 to 25, so the other two rewards are 20 and 10.
    EXPECT_EQ(Resources->PlayerGold(), 650);
    EXPECT_EQ(Resources->PlayerWater(), 50);
    EXPECT_EQ(Resources->PlayerFood(), 25);
    // The gold event comes before the status event, so a listener to the completion finds the
    // rewards already paid.
    EXPECT_EQ(Recorder->Lines, (std::vector<std::string>{"gold 150", "status 0 Completed"}));

    // Every template is live and every animal done: a random animal follows.
    StepSeconds(2.1);
    // A change of status brings an unlock check 2 s later. The new animal has id 1, and its travel
    // time of 12 is 8 plus 4 for each id.
    EXPECT_EQ(Recorder->Count("new 1"), 1);
    ASSERT_EQ(Manager->Animals().size(), 2u);
    EXPECT_FLOAT_EQ(Manager->Animals()[1]->MaxTravelTime, 12.0f);
}

// Runs ChangeStatus over a table of statuses, with the timer flag both off and on beforehand, to
// pin down which fields a status writes and which it leaves alone.
TEST_F(AnimalManagerTest, ChangeStatusSetsTheTimerFieldsOfEachStatus) {
    StartManager({});
    // Without a game manager a drive keeps the length it had.
    constexpr float KEPT = 7.0f;
    struct Case {
        AnimalStatus Status;
        // Idle and Completed leave the flag as it was; the other statuses in the table reset it.
        bool ClearsMeeple;
        // The new TimeToStatusChange, which StatusChangeTime is now plus; none
        // when both stay as they were.
        std::optional<float> Length;
        // False means that the status does not touch the flag. It does not mean that the flag is
        // cleared.
        bool StartsTimer;
    };
    const Case cases[] = {
        {AnimalStatus::Idle, false, std::nullopt, false},
        {AnimalStatus::WaitingRescue, true, KEPT, true},
        {AnimalStatus::InRescueVehicle, true, KEPT, true},
        {AnimalStatus::InReception, true, 0.0f, false},
        {AnimalStatus::InExamination, true, 10.0f, true},
        {AnimalStatus::InSurgery, true, 3.0f, true},
        {AnimalStatus::InRecovery, true, 10.0f, true},
        {AnimalStatus::InShelter, true, std::nullopt, false},
        {AnimalStatus::ReturningToNature, true, KEPT, true},
        {AnimalStatus::Completed, false, std::nullopt, false},
    };
    // An end 100 s back can't be mistaken for a new one: even reception, with length 0, moves the
    // end to now. In the same way the kept 7 differs from the fixed lengths 0, 3 and 10.
    const DateTime earlier = ClockManager::CurrentServerTime().AddSeconds(-100);
    for (bool timerWasActive : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ToString(c.Status)) + (timerWasActive ? ", timer was on" : ""));
            // The record is not in the manager's list. ChangeStatus works on the record it is
            // given, so a fresh one for each case keeps the cases apart.
            auto animal = std::make_shared<AnimalData>();
            animal->MapMeepleShown = true;
            animal->TimeToStatusChange = KEPT;
            animal->StatusChangeTime = earlier;
            animal->StatusTimerActive = timerWasActive;
            Manager->ChangeStatus(animal, c.Status);
            EXPECT_EQ(animal->Status, c.Status);
            EXPECT_EQ(animal->MapMeepleShown, !c.ClearsMeeple);
            if (c.Length) {
                EXPECT_FLOAT_EQ(animal->TimeToStatusChange, *c.Length);
                EXPECT_NEAR(SecondsLeft(*animal), *c.Length, 1e-3);
            } else {
                EXPECT_FLOAT_EQ(animal->TimeToStatusChange, KEPT);
                EXPECT_EQ(animal->StatusChangeTime, earlier);
            }
            // A flag that was on stays on in Idle, InReception, InShelter and Completed too, so
            // code that reads it has to look at the status as well.
            EXPECT_EQ(animal->StatusTimerActive, c.StartsTimer || timerWasActive);
        }
    }

    // A timer's first pass runs before the status event.
    Recorder->Clear();
    // The first pass happens inside ChangeStatus, before the event goes out. Listeners to the new
    // status therefore see resources with one deduction already made. The ids read 0 because a new
    // record starts with that id.
    Manager->ChangeStatus(std::make_shared<AnimalData>(), AnimalStatus::InRecovery);
    EXPECT_EQ(Recorder->Lines, (std::vector<std::string>{"tick 0", "status 0 InRecovery"}));
}

// Separates three notions of time: unlock checks count real seconds, a timer's wait between passes
// counts game seconds, and a timer's end is a moment on the clock.
TEST_F(AnimalManagerTest, UnlockChecksWaitRealTimeAndStatusTimersGameTime) {
    StartManager({});
    engine::Time::SetTimeScale(0); // paused
    Manager->StartAnimalProgression();
    StepSeconds(4.1);
    ASSERT_EQ(Manager->Animals().size(), 1u) << "the first check runs while paused";
    Manager->ChangeStatus(Manager->Animals()[0], AnimalStatus::Completed);
    StepSeconds(2.1);
    ASSERT_EQ(Manager->Animals().size(), 2u) << "so does the check after a status change";

    auto animal = Manager->Animals()[1];
    Manager->ChangeStatus(animal, AnimalStatus::InRecovery);
    // Longer than the 10 s of recovery, so the end passes on the clock while the routine is held
    // in its wait. Only the pass made inside ChangeStatus has deducted anything.
    StepSeconds(12);
    EXPECT_EQ(Recorder->Count("tick 1"), 1) << "the timer's one-second wait stands still";
    EXPECT_TRUE(animal->StatusTimerActive);
    engine::Time::SetTimeScale(1);
    // The wait finishes in game time, and the next pass finds the end already behind it. It closes
    // the timer without another deduction, so a recovery spent paused costs one tick and not ten.
    StepSeconds(1.1);
    EXPECT_FALSE(animal->StatusTimerActive) << "its end is on the device clock";
    EXPECT_EQ(Recorder->Count("tick 1"), 1);
    EXPECT_EQ(Recorder->Count("recovery 1 end"), 1);
}

TEST_F(AnimalManagerTest, EnteringReceptionStartsNoTimerAndLeavesTheFlag) {
    StartManager({});
    auto animal = Manager->CreateNewRandomAnimal();
    // Switched on with no routine behind it. Reception neither clears the flag nor starts anything
    // that would clear it later.
    animal->StatusTimerActive = true;
    animal->TimeToStatusChange = 7;
    Recorder->Clear();
    Manager->ChangeStatus(animal, AnimalStatus::InReception);
    EXPECT_TRUE(animal->StatusTimerActive);
    EXPECT_EQ(animal->TimeToStatusChange, 0);
    StepSeconds(5);
    // Five seconds give room for several passes of a timer; one line shows that none ran.
    EXPECT_EQ(Recorder->Lines, std::vector<std::string>{"status 0 InReception"})
        << "no routine ends anything";
}

TEST_F(AnimalManagerTest, SkippedRecoveryEndsAtTheNextPassWithoutMoreDeductions) {
    StartManager({});
    auto animal = Manager->CreateNewRandomAnimal();
    Manager->ChangeStatus(animal, AnimalStatus::InRecovery);
    StepSeconds(0.3);
    // Skipping means moving the end to now. The running routine isn't stopped; it notices at its
    // next pass.
    animal->StatusChangeTime = ClockManager::CurrentServerTime(); // the card's skip button
    // Reaches 1.3 s, past the pass due at 1 s. That pass looks at the end before deducting, so
    // food stays at 24 and water at 48, as after the first tick.
    StepSeconds(1.0);
    EXPECT_FALSE(animal->StatusTimerActive);
    EXPECT_EQ(Recorder->Count("recovery 0 end"), 1);
    EXPECT_EQ(Recorder->Count("tick 0"), 1);
    EXPECT_EQ(Resources->PlayerFood(), 24);
    EXPECT_EQ(Resources->PlayerWater(), 48);
}

// With no templates at all, the manager makes random animals one at a time. Calling
// CreateNewRandomAnimal directly, as the loop further down does, skips the wait for the others to
// be completed.
TEST_F(AnimalManagerTest, RandomAnimalsTakeTheNextIdLongerDrivesAndFixedRewards) {
    StartManager({});
    Manager->StartAnimalProgression();
    StepSeconds(4.1);
    ASSERT_EQ(Manager->Animals().size(), 1u) << "no templates and no animals: a random one";
    auto first = Manager->Animals()[0];
    EXPECT_EQ(first->Id, 0);
    EXPECT_FLOAT_EQ(first->MaxTravelTime, 8.0f);
    EXPECT_EQ(first->PuzzleMatchLevel, -1);
    // Random animals have no place on the map yet and no puzzle level, both marked by -1, and a
    // null condition tells them from scripted ones.
    EXPECT_EQ(first->MapLocation, -1);
    EXPECT_FALSE(first->UnlockCondition);
    EXPECT_EQ(first->Reward1->Commodity, CommodityType::Gold);
    EXPECT_EQ(first->Reward1->Quantity, 200);
    EXPECT_EQ(first->Reward2->Commodity, CommodityType::Water);
    EXPECT_EQ(first->Reward2->Quantity, 25);
    EXPECT_EQ(first->Reward3->Commodity, CommodityType::Food);
    EXPECT_EQ(first->Reward3->Quantity, 15);

    StepSeconds(10);
    EXPECT_EQ(Manager->Animals().size(), 1u) << "the next waits until the first is completed";
    Manager->ChangeStatus(first, AnimalStatus::Completed);
    // 500 at the start plus the fixed 200.
    EXPECT_EQ(Resources->PlayerGold(), 700);
    StepSeconds(2.1);
    ASSERT_EQ(Manager->Animals().size(), 2u);
    EXPECT_EQ(Manager->Animals()[1]->Id, 1);
    EXPECT_FLOAT_EQ(Manager->Animals()[1]->MaxTravelTime, 12.0f);

    // The last value of each enumeration is never drawn; the others all are.
    std::set<AnimalType> types;
    std::set<AnimalProblem> problems;
    // Enough draws that a value open to the draw is practically sure to come up, so the sets below
    // can be compared exactly.
    for (int i = 0; i < 300; ++i) {
        auto animal = Manager->CreateNewRandomAnimal();
        // An id is the animal's position in the list, and the lookups by id rely on that.
        EXPECT_EQ(animal->Id, static_cast<int32_t>(Manager->Animals().size()) - 1);
        types.insert(animal->Type);
        problems.insert(animal->Problem);
    }
    EXPECT_EQ(types, (std::set{AnimalType::Raccoon, AnimalType::Puppy}));
    EXPECT_EQ(problems.size(), 5u);
    EXPECT_FALSE(problems.contains(AnimalProblem::Extinction));
    // Two animals were there before the loop and 300 joined, so the last id is 301 and its travel
    // time is 4 * 301 + 8 = 1212.
    EXPECT_FLOAT_EQ(Manager->Animals().back()->MaxTravelTime, 4.0f * 301 + 8.0f);
}

// An unlock check looks at the watched animal's status at the time of the check and keeps no
// history of statuses it passed through. The steps below therefore depend on how long a status is
// held.
TEST_F(AnimalManagerTest, UnlockRules) {
    // 0 joins by its own id, 1 watches 0 and 2 watches 1 in reception; 3 watches
    // 2 being examined and blocks random animals until then.
    StartManager(MakeProgression({{AnimalType::Raccoon, 0, AnimalStatus::Idle},
                                  {AnimalType::Puppy, 0, AnimalStatus::InReception},
                                  {AnimalType::Puppy, 1, AnimalStatus::InReception},
                                  {AnimalType::Raccoon, 2, AnimalStatus::InExamination}}));
    Manager->StartAnimalProgression();
    StepSeconds(4.1);
    ASSERT_EQ(Manager->Animals().size(), 1u);

    // Passing through the watched status within 2 s does not unlock.
    auto first = Animal(0);
    Manager->ChangeStatus(first, AnimalStatus::InReception);
    // Half of the 2 s before the check. By the time it runs, the animal is in examination and
    // animal 1's condition is not met.
    StepSeconds(1.0);
    Manager->ChangeStatus(first, AnimalStatus::InExamination);
    StepSeconds(5);
    EXPECT_EQ(Manager->Animals().size(), 1u);

    // Staying in it does.
    Manager->ChangeStatus(first, AnimalStatus::InReception);
    // The animal is still in reception when the check comes, so animal 1 joins.
    StepSeconds(2.1);
    ASSERT_EQ(Manager->Animals().size(), 2u);
    EXPECT_EQ(Animal(1)->Type, AnimalType::Puppy);

    // Animal 1 in reception unlocks 2 at the next check.
    Manager->ChangeStatus(Animal(1), AnimalStatus::InReception);
    StepSeconds(2.1);
    ASSERT_EQ(Manager->Animals().size(), 3u);
    for (int32_t id = 0; id < 3; ++id)
        EXPECT_EQ(Manager->Animals()[id]->Id, id);

    // Every live animal done, but 3 is not live and not met: no random animal.
    for (int32_t id = 0; id < 3; ++id)
        Manager->ChangeStatus(Animal(id), AnimalStatus::Completed);
    // Time for several checks. Animal 2 went straight to Completed without an examination, so
    // template 3 can't be met, and as long as a template is outstanding no random animal fills the
    // gap.
    StepSeconds(10);
    EXPECT_EQ(Manager->Animals().size(), 3u);
    EXPECT_EQ(Recorder->Count("new 3"), 0);
}

// Template 1 names its own id and template 2 watches animal 0 in Idle. Animal 0 itself joins only
// in this check, so the check has to see animals added earlier in the same pass.
TEST_F(AnimalManagerTest, SeveralTemplatesCanJoinInOneCheck) {
    StartManager(MakeProgression({{AnimalType::Raccoon, 0, AnimalStatus::Idle},
                                  {AnimalType::Puppy, 1, AnimalStatus::Idle},
                                  {AnimalType::Puppy, 0, AnimalStatus::Idle}}));
    Manager->StartAnimalProgression();
    StepSeconds(4.1);
    EXPECT_EQ(Recorder->Lines, (std::vector<std::string>{"new 0", "new 1", "new 2"}));
}

// If animal 2 joined now it would sit at position 1 with id 2, and lookups by id would return the
// wrong animal. A template that is due early is held back until the ids before it are taken.
TEST_F(AnimalManagerTest, TemplateWhoseTurnHasNotComeWaitsSoThatIdsStayPositions) {
    // 2 watches 0 in examination and is met before 1 (which waits for 0 to be done).
    StartManager(MakeProgression({{AnimalType::Raccoon, 0, AnimalStatus::Idle},
                                  {AnimalType::Puppy, 0, AnimalStatus::Completed},
                                  {AnimalType::Puppy, 0, AnimalStatus::InExamination}}));
    Manager->StartAnimalProgression();
    StepSeconds(4.1);
    LogCapture log;
    // Every change of status checks the conditions again; the wait is told once.
    for (int check = 0; check < 3; ++check) {
        // Setting the status it already has still counts as a change and brings another check, so
        // the due template is met three times over.
        Manager->ChangeStatus(Animal(0), AnimalStatus::InExamination);
        StepSeconds(2.1);
    }
    EXPECT_EQ(Manager->Animals().size(), 1u);
    EXPECT_EQ(log.Count("scripted animal 2 is due, but the next id is 1"), 1) << "once, however long it waits";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "scripted animal 2 is due, but the next id is 1"));
    // Animal 1's turn comes, and only it joins: animal 0 has left examination, so the condition of
    // template 2 no longer holds.
    Manager->ChangeStatus(Animal(0), AnimalStatus::Completed);
    StepSeconds(2.1);
    ASSERT_EQ(Manager->Animals().size(), 2u);
    EXPECT_EQ(Manager->Animals()[1]->Id, 1);
}

TEST_F(AnimalManagerTest, MalformedTemplatesEndTheListAndRandomAnimalsFollow) {
    auto progression = MakeProgression({{AnimalType::Raccoon, 0, AnimalStatus::Idle},
                                        {AnimalType::Puppy, 0, AnimalStatus::Completed},
                                        {AnimalType::Puppy, 1, AnimalStatus::Completed}});
    // Only the middle template is broken, but the list is cut at that point and the sound third
    // one goes too. Keeping it would leave a gap in the ids.
    progression.Animals[1]->UnlockCondition.reset();
    LogCapture log;
    StartManager(std::move(progression));
    EXPECT_EQ(Manager->GetAnimalProgression().Animals.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scripted animal 1 is malformed"));
    Manager->StartAnimalProgression();
    StepSeconds(4.1);
    Manager->ChangeStatus(Animal(0), AnimalStatus::Completed);
    // The one template left is live and completed, so nothing blocks random animals.
    StepSeconds(2.1);
    ASSERT_EQ(Manager->Animals().size(), 2u);
    EXPECT_FALSE(Manager->Animals()[1]->UnlockCondition) << "a random animal";
}

// Covers the rewards that pay nothing (zero, negative or null) and the two places a reward can go:
// gold, water and food to the player's resources, boosters to BoosterStock.
TEST_F(AnimalManagerTest, CollectRewardsSkipsEmptyRewardsAndGivesBoostersToTheLevel) {
    StartManager({});
    auto animal = Manager->CreateNewRandomAnimal();
    animal->Reward1 = std::make_shared<Reward>(Reward{CommodityType::Gold, 0});
    animal->Reward2 = std::make_shared<Reward>(Reward{CommodityType::Dynamite, 5});
    animal->Reward3 = nullptr;
    Recorder->Clear();
    Manager->ChangeStatus(animal, AnimalStatus::Completed);
    EXPECT_EQ(Resources->PlayerGold(), 500);
    EXPECT_EQ(Recorder->Count("gold 0"), 0) << "an empty reward pays nothing and raises nothing";

    auto second = Manager->CreateNewRandomAnimal();
    // A negative quantity is treated as empty and not subtracted: water stays at 50. Food goes
    // from 25 to 28.
    second->Reward1 = std::make_shared<Reward>(Reward{CommodityType::Water, -4});
    second->Reward2 = std::make_shared<Reward>(Reward{CommodityType::ColorBomb, 1});
    second->Reward3 = std::make_shared<Reward>(Reward{CommodityType::Food, 3});
    Manager->ChangeStatus(second, AnimalStatus::Completed);
    EXPECT_EQ(Resources->PlayerWater(), 50);
    EXPECT_EQ(Resources->PlayerFood(), 28);
    // The first animal's boosters are still there after the second was completed; each kind has
    // its own count.
    EXPECT_EQ(BoosterStock::Count(CommodityType::Dynamite), 5);
    EXPECT_EQ(BoosterStock::Count(CommodityType::ColorBomb), 1);
    EXPECT_EQ(BoosterStock::Count(CommodityType::HorizontalBomb), 0);
}

TEST_F(AnimalManagerTest, LookupsByIdAreSafeOutOfRange) {
    StartManager({});
    LogCapture log;
    EXPECT_EQ(Manager->FindAnimal(0), nullptr) << "an empty list";
    // An id with no animal gives the type Null, so a caller can ask without checking the list
    // first.
    EXPECT_EQ(Manager->GetAnimalType(0), AnimalType::Null);
    auto animal = Manager->CreateNewRandomAnimal();
    EXPECT_EQ(Manager->FindAnimal(0), animal);
    EXPECT_EQ(Manager->FindAnimal(-1), nullptr);
    EXPECT_EQ(Manager->FindAnimal(1), nullptr);
    // The three misses of FindAnimal, one on the empty list and two out of range. GetAnimalType(0)
    // had also missed by then and added no line.
    EXPECT_EQ(log.Count("AnimalManager: no animal has the id"), 3);
    EXPECT_EQ(Manager->GetAnimalType(-1), AnimalType::Null);
    EXPECT_EQ(Manager->GetAnimalType(1), AnimalType::Null);
    EXPECT_EQ(Manager->GetAnimalType(0), animal->Type);

    // The merge puzzle's animal follows the screen events.
    EXPECT_EQ(Manager->CurrentAnimalInMergeGame(), 0);
    Events::Instance().Raise(std::make_shared<GoToMergeGameEvent>(7));
    // The id is taken from the event without being looked up. Code that passes it to FindAnimal
    // has to be ready for null, as the next line shows.
    EXPECT_EQ(Manager->CurrentAnimalInMergeGame(), 7);
    EXPECT_EQ(Manager->FindAnimal(Manager->CurrentAnimalInMergeGame()), nullptr);
    Events::Instance().Raise(std::make_shared<GoToRescueCentreEvent>());
    // Leaving for the rescue centre resets the id to -1, which matches no animal, while the value
    // before any event was 0.
    EXPECT_EQ(Manager->CurrentAnimalInMergeGame(), -1);

    // A record outside the list is changed all the same; a null one is refused.
    auto stray = std::make_shared<AnimalData>();
    stray->Id = -1;
    // ChangeStatus doesn't search for the id, and it doesn't add the record to the list either.
    Manager->ChangeStatus(stray, AnimalStatus::InSurgery);
    EXPECT_EQ(stray->Status, AnimalStatus::InSurgery);
    EXPECT_EQ(Manager->Animals().size(), 1u);
    Manager->ChangeStatus(nullptr, AnimalStatus::Completed);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ChangeStatus without an animal"));
}

// Animals wait on the map or in the centre when the player can act on them. For WaitingRescue that
// depends on the timer: while the drive runs nobody waits, and once it is over the animal does.
TEST_F(AnimalManagerTest, WaitingAnimalsOnTheMapAndInTheCentre) {
    StartManager({});
    auto animal = Manager->CreateNewRandomAnimal();
    struct Case {
        AnimalStatus Status;
        bool TimerActive;
        bool Map;
        bool Centre;
    };
    const Case cases[] = {
        {AnimalStatus::Idle, false, true, false},
        {AnimalStatus::WaitingRescue, true, false, false},
        {AnimalStatus::WaitingRescue, false, true, false},
        {AnimalStatus::InRescueVehicle, false, false, false},
        {AnimalStatus::InReception, false, false, true},
        {AnimalStatus::InExamination, true, false, false},
        {AnimalStatus::InRecovery, false, false, true},
        {AnimalStatus::InShelter, false, false, true},
        {AnimalStatus::ReturningToNature, false, true, false},
        {AnimalStatus::Completed, false, false, false},
    };
    for (const auto& c : cases) {
        // Written straight into the record, since ChangeStatus would start timers and could set
        // the flag itself.
        animal->Status = c.Status;
        animal->StatusTimerActive = c.TimerActive;
        EXPECT_EQ(Manager->AreAnimalsWaitingInMap(), c.Map) << ToString(c.Status);
        EXPECT_EQ(Manager->AreAnimalsWaitingInRescueCentre(), c.Centre) << ToString(c.Status);
    }
}

TEST_F(AnimalManagerTest, DumpListsEveryAnimalWithItsFieldsAndTheResources) {
    StartManager(MakeProgression({{AnimalType::Puppy, 0, AnimalStatus::Idle}}));
    Manager->StartAnimalProgression();
    StepSeconds(4.1);
    Manager->ChangeStatus(Animal(0), AnimalStatus::InExamination);
    auto dump = DumpAnimalsAndResources();
    ASSERT_EQ(dump["animals"].size(), 1u);
    const auto& animal = dump["animals"][0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : animal.items())
        keys.push_back(key);
    // The order counts as well as the names. It is not alphabetical, so the dump has to keep the
    // order in which fields were added.
    EXPECT_EQ(keys, (std::vector<std::string>{"Id", "Type", "MapLocation", "TravelDistance", "MaxTravelTime",
                                              "Problem", "PuzzleMatchLevel", "Status", "StatusChangeTime",
                                              "TimeToStatusChange", "StatusTimerActive", "MapMeepleShown",
                                              "UnlockCondition", "Reward1", "Reward2", "Reward3"}));
    EXPECT_EQ(animal["Type"], "Puppy");
    EXPECT_EQ(animal["Status"], "InExamination");
    EXPECT_EQ(animal["StatusTimerActive"], true);
    // Times are dumped as ISO text and enumerations by name, so a dump can be read without the
    // code.
    EXPECT_EQ(animal["StatusChangeTime"], Animal(0)->StatusChangeTime.ToIsoString());
    EXPECT_EQ(animal["UnlockCondition"]["Status"], "Idle");
    EXPECT_EQ(animal["Reward2"]["Commodity"], "Water");
    EXPECT_EQ(dump["resources"]["Gold"], 500);
    EXPECT_EQ(dump["resources"]["Food"], 25);
    EXPECT_EQ(dump["resources"]["Water"], 50);
    EXPECT_EQ(dump["resources"]["MergeLevel"], 0);
}

} // namespace
} // namespace wildmend::testing

namespace wildmend::testing {
namespace {

TEST_F(AnimalManagerTest, DrivesTakeTheRoadDistanceOverTheVehicleSpeed) {
    auto* game = Managers->AddComponent<GameManager>();
    StartManager({});
    auto animal = Manager->CreateNewRandomAnimal();
    // Distance over speed gives 6 s whatever speed the game manager has.
    animal->TravelDistance = 6.0f * game->VehicleSpeed();
    for (AnimalStatus status :
         {AnimalStatus::WaitingRescue, AnimalStatus::InRescueVehicle, AnimalStatus::ReturningToNature}) {
        // A value that can't be right. It would survive if the drive kept its old length, as it
        // does without a game manager.
        animal->TimeToStatusChange = 99;
        Manager->ChangeStatus(animal, status);
        EXPECT_FLOAT_EQ(animal->TimeToStatusChange, 6.0f) << ToString(status);
        EXPECT_NEAR((animal->StatusChangeTime - ClockManager::CurrentServerTime()).TotalSeconds(), 6.0, 1e-3);
        StepSeconds(6.1);
        EXPECT_FALSE(animal->StatusTimerActive) << ToString(status);
    }
    // The end of the drive home leaves the status alone; completing the animal takes a separate
    // change. Of the three drives only the one to the centre moves the status on.
    EXPECT_EQ(animal->Status, AnimalStatus::ReturningToNature);
}

// On start-up, active timers in the saved list are taken up from their stored ends. Those that ran
// out meanwhile finish at once, and a timer that had finished before must not finish a second
// time.
TEST_F(AnimalManagerTest, TimersOfAListReadAtStartUpGoOnFromTheClockOnceEach) {
    const DateTime now = ClockManager::CurrentServerTime();
    struct Saved {
        AnimalStatus Status;
        bool TimerActive;
        double EndsIn;
    };
    const Saved saved[] = {
        {AnimalStatus::InExamination, true, -5},   // ended while the game was closed
        {AnimalStatus::InRescueVehicle, true, -60}, // arrived while closed: in reception now
        {AnimalStatus::InRecovery, true, 3.2},
        {AnimalStatus::InSurgery, false, -1},       // had ended before the game closed
        {AnimalStatus::WaitingRescue, true, 2},
        {AnimalStatus::InReception, true, -1},      // no timer goes with reception
    };
    auto list = std::make_shared<AnimalList>();
    for (const Saved& s : saved) {
        auto animal = std::make_shared<AnimalData>();
        // Ids have to match positions in a saved list too.
        animal->Id = static_cast<int32_t>(list->size());
        animal->Status = s.Status;
        animal->StatusTimerActive = s.TimerActive;
        animal->StatusChangeTime = now.AddSeconds(s.EndsIn);
        // As a timer sets it: its whole length.
        animal->TimeToStatusChange = static_cast<float>(std::max(s.EndsIn, 0.0));
        list->push_back(animal);
    }
    DataManager::SaveAnimals(list);
    // The return is 42 s ahead and the drive back lasts 42 s, so the time is plausible and is
    // kept. One far beyond its drive would be brought nearer.
    DataManager::RescueVehicleArrivalTime() = now.AddSeconds(42);
    DataManager::Vehicle().TravelDistance = 42; // the drive back, at speed 1
    StartManager({});
    EXPECT_EQ(Manager->RescueVehicleArrivalTime, now.AddSeconds(42)) << "the vehicle's return time is the save's";
    // Raised during StartManager, in list order. An examination that has run out gives its status
    // event and then its end. Animal 4 adds nothing yet, as its drive has 2 s to go.
    EXPECT_EQ(Recorder->Lines, (std::vector<std::string>{"status 0 InExamination", "exam 0 end",
                                                         "status 1 InReception", "tick 2"}))
        << "ended timers end at the first pass";
    // Outlasts the two timers still running, with 2 and 3.2 s left, and leaves room for a repeated
    // end to show up.
    StepSeconds(10);
    EXPECT_EQ(Recorder->Count("exam 0 end"), 1);
    EXPECT_EQ(Recorder->Count("status 1 InReception"), 1);
    EXPECT_EQ(Recorder->Count("recovery 2 end"), 1);
    EXPECT_EQ(Recorder->Count("tick 2"), 3) << "at 0, 1 and 2 s of the 3.2 left";
    EXPECT_EQ(Recorder->Count("status 4 WaitingRescue"), 1);
    // Neither the surgery with its flag off nor the animal in reception may raise anything on
    // start-up.
    EXPECT_EQ(Recorder->Count("status 3 InSurgery") + Recorder->Count("surgery 3 end") +
                  Recorder->Count("status 5 InReception"),
              0);
    // 25 less one food for each of the three ticks.
    EXPECT_EQ(Resources->PlayerFood(), 22);

    // Every end was written, so a second start ends nothing again.
    DataManager::Load();
    // The flag is off for animals whose timers ended. Animal 5 keeps the one it was saved with,
    // because reception has no timer that would clear it.
    for (const auto& animal : *DataManager::LoadAnimals())
        EXPECT_EQ(animal->StatusTimerActive, animal->Id == 5) << animal->Id;
}

// A saved end can't sensibly lie further off than the whole length of its timer, yet it can after
// the clock was changed. Such an end is moved to now plus that length, so the player doesn't wait
// for days.
TEST_F(AnimalManagerTest, EndsFarAheadAreBroughtToTheirTimersLengthFromNowWithALine) {
    const DateTime now = ClockManager::CurrentServerTime();
    constexpr double DAY = 86400;
    struct Saved {
        AnimalStatus Status;
        double EndsIn;
        double EndsAfterStart; // when it ends once started
    };
    const Saved saved[] = {
        {AnimalStatus::InExamination, 30 * DAY, Constant::EXAMINATION_DURATION},
        {AnimalStatus::InSurgery, 5 * 365 * DAY, Constant::SURGERY_DURATION},
        {AnimalStatus::InRecovery, 4, 4},          // within its timer: left alone
        {AnimalStatus::WaitingRescue, 30 * DAY, 6}, // a drive of 6 at speed 1
        {AnimalStatus::InRescueVehicle, 6.5, 6.5},  // within its drive and the slack
    };
    auto list = std::make_shared<AnimalList>();
    for (const Saved& s : saved) {
        auto animal = std::make_shared<AnimalData>();
        animal->Id = static_cast<int32_t>(list->size());
        animal->Status = s.Status;
        animal->StatusTimerActive = true;
        // With no game manager the speed counts as 1, so a distance of 6 allows a drive of 6 s.
        // TimeToStatusChange is not set here; the limit comes from the status and the distance.
        animal->TravelDistance = 6;
        animal->StatusChangeTime = now.AddSeconds(s.EndsIn);
        list->push_back(animal);
    }
    DataManager::SaveAnimals(list);
    DataManager::Vehicle().TravelDistance = 6;
    // The vehicle's arrival and its return are stored separately, and both have to be brought in.
    DataManager::Vehicle().ArrivalTime = now.AddSeconds(30 * DAY);
    DataManager::RescueVehicleArrivalTime() = now.AddSeconds(365 * DAY);
    engine::LogCapture log;
    StartManager({});
    for (const Saved& s : saved) {
        // The index comes from the element's address, which works only because the loop takes its
        // elements by reference.
        const auto animal = Animal(static_cast<int32_t>(&s - saved));
        EXPECT_NEAR((animal->StatusChangeTime - now).TotalSeconds(), s.EndsAfterStart, 0.1) << ToString(s.Status);
    }
    // Examination, surgery and the waiting animal, plus the vehicle's two times. The recovery with
    // 4 s left and the drive with 6.5 s get no line.
    EXPECT_EQ(log.Count("further ahead than its"), 5) << "a line for each of the three animals and the vehicle's two";
    EXPECT_NEAR((*DataManager::Vehicle().ArrivalTime - now).TotalSeconds(), 6, 0.1);
    EXPECT_NEAR((Manager->RescueVehicleArrivalTime - now).TotalSeconds(), 6, 0.1);
    // What was brought in is what the next start reads.
    const auto storedIn = [&](const std::string& key, const char* field) {
        // Reads the stored JSON directly, since the record in memory would look right even if the
        // new end had never been saved.
        auto json = nlohmann::json::parse(engine::Prefs::Current()->GetString(key));
        return (DateTime::FromIsoString(json[field].get<std::string>())->ToUnixSeconds() - now.ToUnixSeconds());
    };
    EXPECT_NEAR(storedIn("Animal.1", "StatusChangeTime"), Constant::SURGERY_DURATION, 0.1);
    EXPECT_NEAR(storedIn("GameData", "RescueVehicleArrivalTime"), 6, 0.1);

    // Covers the longest timer here, the examination's 10 s, and the drive that ends at 6.5 s in
    // reception.
    StepSeconds(12);
    EXPECT_EQ(Recorder->Count("exam 0 end"), 1) << "the timers run out again";
    EXPECT_EQ(Recorder->Count("status 4 InReception"), 1);
}

TEST_F(AnimalManagerTest, ANewGameTakesNowAsTheVehiclesReturnTime) {
    StartManager({});
    // No time has been stepped yet, so now is still the clock's starting value.
    EXPECT_EQ(Manager->RescueVehicleArrivalTime, DateTime::FromUnixSeconds(CLOCK_START));
}

// What another reader of the save folder sees, as a restart after a kill would.
std::string Committed(const std::filesystem::path& file, const char* key) {
    // A connection of its own, opened read-only, sees only what has been committed and not the
    // writes of a transaction still open. The result is empty when the file can't be opened or has
    // no such key.
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        // SQLITE_STATIC makes SQLite use the caller's text without copying it, so the key has to
        // stay valid until the statement is finalized.
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Must come after the value is copied, because the column's text belongs to the statement,
        // and before the close, which fails while a statement is still open.
        sqlite3_finalize(statement);
    }
    // Also runs after a failed open, which can still leave a handle to release. Closing a null
    // handle does nothing.
    sqlite3_close(db);
    return value;
}

// Looks at the save file at the moment the gold event is raised, which falls in the middle of a
// completion, and keeps what was committed then. File has to be set before that event.
class GoldWatcher : public engine::Component {
public:
    std::filesystem::path File;
    std::string GoldSeen, RecordSeen;

protected:
    void Awake() override { Events::Instance().AddListener<PlayerGoldUpdated>(this, &GoldWatcher::OnGold, false); }

private:
    void OnGold(const PlayerGoldUpdated&) {
        GoldSeen = Committed(File, "num_coins");
        RecordSeen = Committed(File, "Animal.0");
    }
};

TEST_F(AnimalManagerTest, TheRewardsAndTheCompletionAreKeptTogether) {
    StartManager({});
    auto animal = Manager->CreateNewRandomAnimal();
    // Puts a record with a known status in the file, so that there is an earlier state to compare
    // with.
    Manager->ChangeStatus(animal, AnimalStatus::ReturningToNature);
    const std::filesystem::path file = SaveFolder() / "prefs.db";
    const std::string record = Committed(file, "Animal.0");
    auto* watcher = GetEngine().CreateObject("Watcher")->AddComponent<GoldWatcher>();
    watcher->File = file;
    Manager->ChangeStatus(animal, AnimalStatus::Completed);
    // Both values were read inside ChangeStatus. Had the gold been committed on its own, a restart
    // at that point would find an animal paid for but not completed, and its rewards could be
    // collected twice.
    EXPECT_EQ(watcher->GoldSeen, "") << "while the gold is paid, a kill would leave none of it";
    EXPECT_EQ(watcher->RecordSeen, record) << "and the animal not completed";
    // 500 plus the random animal's 200. No time is stepped in between, so the commit is done by
    // the time ChangeStatus returns.
    EXPECT_EQ(Committed(file, "num_coins"), "700");
    EXPECT_NE(Committed(file, "Animal.0").find("\"Status\":\"Completed\""), std::string::npos);
}

} // namespace
} // namespace wildmend::testing
