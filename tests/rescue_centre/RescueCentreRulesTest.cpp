// The centre's rules in the real scene: which drops are taken, the skip of a
// room timer for gold, the counters, the figures and the mends (a release over
// no zone, a skip left over from an ended timer, too few figure spots).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene3d/Transform.h"
#include "audio/AudioManager.h"
#include "persistence/ResourceManager.h"
#include "rescue_centre/Animal3DController.h"
#include "rescue_centre/AnimalButtonDragable.h"
#include "rescue_centre/PanelRescueCentre.h"
#include "rescue_centre/EnableIfRescueVehicleAvailable.h"
#include "rescue_centre/RCTruckController.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "engine/scene3d/Camera.h"
#include "rescue_centre/RescueCentreWorld.h"

namespace wildmend::testing {
namespace {

using Location = AnimalLocation;

// The rules are static functions, so this runs without booting the game. Every one of the 8 listed
// statuses is tried against all 6 places, 48 pairs in all, so a drop that is wrongly allowed shows
// up as well as one that is wrongly refused.
TEST(PanelRescueCentreRules, OnlyTheNextRoomForwardIsALegalDrop) {
    const Location all[] = {Location::RescueVehicleRC, Location::Reception, Location::Examination,
                            Location::Surgery,         Location::Recovery,  Location::Null};
    // Status -> the one room it may go to (Null: none).
    const std::pair<AnimalStatus, Location> next[] = {
        {AnimalStatus::Idle, Location::Null},
        {AnimalStatus::InRescueVehicle, Location::Null},
        {AnimalStatus::InReception, Location::Examination},
        {AnimalStatus::InExamination, Location::Surgery},
        {AnimalStatus::InSurgery, Location::Recovery},
        {AnimalStatus::InRecovery, Location::RescueVehicleRC},
        {AnimalStatus::InShelter, Location::Null},
        {AnimalStatus::ReturningToNature, Location::Null},
    };
    for (auto [status, legal] : next) {
        const int32_t s = static_cast<int32_t>(status);
        EXPECT_EQ(PanelRescueCentre::GetNextRescueCentreLocation(s), legal) << ToString(status);
        // Null needs its own condition. For Idle the table's room is Null, so comparing alone
        // would expect a drop onto nothing to be legal.
        for (Location at : all)
            EXPECT_EQ(PanelRescueCentre::CheckDropLocationProgression(s, at), at != Location::Null && at == legal)
                << ToString(status) << " onto " << ToString(at);
    }
    // These two pass bare numbers, so they also pin which status number belongs to which room;
    // renumbering the statuses would show here.
    EXPECT_EQ(PanelRescueCentre::GetCurrentRescueCentreLocation(5), Location::Surgery);
    EXPECT_EQ(PanelRescueCentre::GetCurrentRescueCentreLocation(7), Location::Null);
    EXPECT_EQ(PanelRescueCentre::GetLocationText(Location::Surgery), "Treatment");
    EXPECT_EQ(PanelRescueCentre::GetLocationText(Location::RescueVehicleRC), "Rescue Vehicle");
    // A place that is no room of the centre gives an empty label, not an error.
    EXPECT_EQ(PanelRescueCentre::GetLocationText(Location::Map), "");
}

// The helpers reach into the running centre and look things up anew at each call, because a status
// change can rebuild the cards. They need the centre to be on screen, so tests call them after
// entering it.
class RescueCentreRulesTest : public RescueCentreWorld {
protected:
    PanelRescueCentre* Panel() { return engine::FindObjectOfType<PanelRescueCentre>(); }
    // An id without a card gives null, which some tests use to check that a card was not made.
    AnimalButtonDragable* CardOf(int id) {
        auto found = Panel()->Cards().find(id);
        return found == Panel()->Cards().end() ? nullptr : found->second.Get();
    }
    // This reads the whole event file of this run's data folder. If the file cannot be opened the
    // result is empty, so a search for an event simply fails.
    std::string Analytics() {
        std::ifstream in(DataDir() / "analytics.jsonl");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(RescueCentreRulesTest, ACardInReceptionGoesOnlyToExaminationAndEveryRefusedReleaseTakesItHome) {
    auto animal = EnterWithFirstAnimal();
    AnimalButtonDragable* card = CardOf(0);
    ASSERT_NE(card, nullptr);
    // The card's home and the figure's spot are recorded before the first drag. All refused drops
    // are compared with these, so a small drift adding up over several drags would be noticed too.
    const engine::Vector3 home = card->HomePosition();
    Animal3DController* figure = Panel()->Figure(0);
    ASSERT_NE(figure, nullptr);
    const engine::Vector3 spot = figure->TargetPosition();
    // Refused rooms, the area between them, and things that are no room at all.
    for (const char* target : {"ReceptionRoom", "TreatmentRoom", "RecoveryRoom", "VehicleBay", "GoldCounter", "SpeechBubble"}) {
        // Drag must succeed as a gesture on each target. Otherwise an unchanged status would only
        // mean that nothing was dragged.
        ASSERT_TRUE(Drag("Animal_0", target)) << target;
        StepFrames(6);
        EXPECT_EQ(animal->Status, AnimalStatus::InReception) << target;
        EXPECT_LT((card->HomePosition() - home).Magnitude(), 0.5f) << target;
        EXPECT_EQ(Centre()["cards"][0]["room"], "Reception") << target;
        EXPECT_FALSE(figure->IsHanging()) << target;
        EXPECT_LT((figure->TargetPosition() - spot).Magnitude(), 0.01f) << "the figure walks back: " << target;
        StepSeconds(0.2);
        EXPECT_EQ(Centre()["dragLabel"], "") << target;
    }
    auto margin = engine::UiLocator::FindCentre("TreatmentRoom");
    ASSERT_TRUE(margin);
    // The release point is 270 pixels off the treatment room's centre along y, which lands in the
    // space between the rooms.
    DragPoints(*engine::UiLocator::FindCentre("Animal_0"), {margin->x, margin->y - 270});
    StepFrames(6);
    EXPECT_EQ(animal->Status, AnimalStatus::InReception) << "between the rooms";
    // The same card is finally dropped on its legal room, which shows that the refused drops left
    // it usable.
    ASSERT_TRUE(Drag("Animal_0", "ExaminationRoom"));
    StepFrames(6);
    EXPECT_EQ(animal->Status, AnimalStatus::InExamination);
}

TEST_F(RescueCentreRulesTest, DraggingNamesTheRoomUnderTheFingerAndHangsTheFigureFromIt) {
    EnterWithFirstAnimal();
    auto from = engine::UiLocator::FindCentre("Animal_0");
    auto over = engine::UiLocator::FindCentre("RecoveryRoom");
    // The last argument keeps the finger down, so the checks below see the drag while it is still
    // going on. The touch is ended by hand further down.
    DragPoints(*from, *over, false);
    EXPECT_EQ(Centre()["dragLabel"], "Recovery");
    Animal3DController* figure = Panel()->Figure(0);
    EXPECT_TRUE(figure->IsHanging());
    EXPECT_FLOAT_EQ(figure->TargetScale(), 2.0f);
    StepFrames(30);
    // The target scale jumps to 2 at once, while the drawn scale follows over several frames;
    // after 30 frames it must be past 1.5.
    EXPECT_GT(figure->GetComponent<engine::Transform>()->LocalScale().x, 1.5f) << "it grows while held";
    // It hangs on the ground under a point a little above the finger, where the
    // finger does not hide it: the ray goes from the camera through that point.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 drawn = camera->WorldToScreenPoint(figure->GetComponent<engine::Transform>()->Position());
    // The lift is given for a screen 1080 pixels high and scaled to the real one, so at a height
    // of 540 it is half as many pixels. It is subtracted from y because smaller values are higher
    // on the screen.
    const float lift = Animal3DController::HANG_LIFT * camera->PixelHeight() / 1080.0f;
    EXPECT_NEAR(drawn.x, over->x, 2.0f);
    EXPECT_NEAR(drawn.y, over->y - lift, 2.0f) << "above the finger";
    // The 7 has to be the id of the touch that DragPoints left down, or the figure would stay
    // hanging.
    engine::Input::EndTouch(7, *over);
    StepFrames(2);
    EXPECT_FALSE(figure->IsHanging());
    EXPECT_FLOAT_EQ(figure->TargetScale(), 1.0f);
}

TEST_F(RescueCentreRulesTest, ASkipCostsAHundredThroughTheCoinsOncePerTimerAndSendsItsEvent) {
    auto animal = EnterWithFirstAnimal();
    ASSERT_TRUE(Drag("Animal_0", "ExaminationRoom"));
    StepSeconds(0.5);
    AnimalButtonDragable* card = CardOf(0);
    EXPECT_TRUE(card->IsSkipShown());
    EXPECT_EQ(card->State(), AnimalButtonDragable::ButtonState::WaitingArrival);
    const int gold = ResourceManager::Instance()->PlayerGold();
    ASSERT_TRUE(Tap("Skip_0")) << "pressable although the card is locked";
    EXPECT_EQ(ResourceManager::Instance()->PlayerGold(), gold - 100);
    EXPECT_NE(Analytics().find("ClinicTimerSkippedWithCoins"), std::string::npos);
    EXPECT_DOUBLE_EQ(card->TimerLeft(), 0.0);
    EXPECT_FALSE(card->IsSkipShown());
    // The button is hidden by now, so the method is called directly. This proves that the method
    // itself refuses a second payment and does not rely on the button being out of reach.
    card->OnSkipTimer();
    EXPECT_EQ(ResourceManager::Instance()->PlayerGold(), gold - 100) << "once per timer";
    // The skip sets only the card's time to zero. The animal's timer flag is cleared by the
    // manager at its next check, and 1.2 s is enough for that check to come round.
    StepSeconds(1.2);
    EXPECT_FALSE(animal->StatusTimerActive) << "the manager ends the timer at its next check";
    EXPECT_EQ(card->State(), AnimalButtonDragable::ButtonState::ReadyForRescue);
    // This is the other refusal: earlier the timer was already skipped, now none is running at
    // all.
    card->OnSkipTimer();
    EXPECT_EQ(ResourceManager::Instance()->PlayerGold(), gold - 100) << "no timer runs: nothing to skip";
    // The gold counter counts down after its pause.
    StepSeconds(2.5);
    EXPECT_EQ(Centre()["cards"][0]["state"], 2);
    EXPECT_EQ(engine::FindObjectOfType<PanelRescueCentre>()->_goldText->GetText(), std::to_string(gold - 100));
}

// The counter waits 1.5 s, then counts from the 40 there were down to 0, never
// through gold the player never had.
TEST_F(RescueCentreRulesTest, ASkipWithLessThanAHundredStillSkipsAndLeavesNoGold) {
    auto animal = EnterWithFirstAnimal();
    // Whatever the player starts with, exactly 40 is left: from 500, for example, 460 is taken.
    ResourceManager::Instance()->DeductPlayerGold(ResourceManager::Instance()->PlayerGold() - 40);
    ASSERT_TRUE(Drag("Animal_0", "ExaminationRoom"));
    // The wait lets the counter finish its own run down to 40 before the skip, while the
    // ten-second examination timer is still going.
    StepSeconds(2.5);
    engine::Text* counter = Panel()->_goldText.Get();
    ASSERT_EQ(counter->GetText(), "40");
    ASSERT_TRUE(Tap("Skip_0"));
    EXPECT_EQ(ResourceManager::Instance()->PlayerGold(), 0);
    // This stops just short of the 1.5 s pause, so the old amount must still be showing.
    StepSeconds(1.45);
    EXPECT_EQ(counter->GetText(), "40") << "the count waits 1.5 s";
    std::vector<std::string> shown;
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        // Only changes are kept, so the list holds the sequence of amounts the player saw over
        // these 30 frames.
        if (shown.empty() || shown.back() != counter->GetText()) shown.push_back(counter->GetText());
    }
    // A count that started from the full price of 100 instead of the 40 really there would show a
    // value above 40 here.
    for (const std::string& value : shown) EXPECT_LE(std::stoi(value), 40) << value;
    EXPECT_EQ(shown.back(), "0");
    EXPECT_FALSE(animal->StatusTimerActive);
}

// A healed animal, its timer over, on the map's way in (the centre's card is made from it).
std::shared_ptr<AnimalData> Healed(AnimalManager* animals, const std::shared_ptr<AnimalData>& first) {
    // The status goes first because entering recovery starts a timer; clearing the flag before the
    // change would leave the animal waiting again.
    animals->ChangeStatus(first, AnimalStatus::InRecovery);
    first->StatusTimerActive = false;
    return first;
}

TEST_F(RescueCentreRulesTest, TheVehicleBayTakesACardOnlyWhileTheVehicleIsFree) {
    // Enter runs this on the map, before the centre is opened, so the centre is built with the
    // healed animal and the absent vehicle already in place.
    auto animal = Enter([this](const std::shared_ptr<AnimalData>& first) {
        Healed(Animals(), first);
        // The empty vehicle drives back from somewhere for another 30 s.
        Animals()->RescueVehicleArrivalTime = ClockManager::CurrentServerTime().AddSeconds(30);
    });
    StepSeconds(0.5);
    EXPECT_FALSE(EnableIfRescueVehicleAvailable::IsVehicleAvailable()) << "the vehicle is not free while it drives back";
    EXPECT_TRUE(Centre()["nextDrop"].is_null()) << "the bay is not highlighted";
    ASSERT_NE(CardOf(0), nullptr);
    const engine::Vector3 home = CardOf(0)->HomePosition();
    ASSERT_TRUE(Drag("Animal_0", "VehicleBay"));
    StepFrames(6);
    EXPECT_EQ(animal->Status, AnimalStatus::InRecovery) << "not put on a truck that is away";
    ASSERT_NE(CardOf(0), nullptr);
    EXPECT_LT((CardOf(0)->HomePosition() - home).Magnitude(), 0.5f) << "the card goes home";
    // This refusal explains itself: the label names the reason and stays for a while, whereas the
    // drops on wrong rooms leave an empty label.
    EXPECT_EQ(Centre()["dragLabel"], "The truck is away");
    StepSeconds(2.5);
    EXPECT_EQ(Centre()["dragLabel"], "");

    // Moving the arrival one second into the past frees the vehicle at once, without stepping
    // through the 30 seconds.
    Animals()->RescueVehicleArrivalTime = ClockManager::CurrentServerTime().AddSeconds(-1);
    EXPECT_TRUE(EnableIfRescueVehicleAvailable::IsVehicleAvailable());
    StepFrames(2);
    EXPECT_EQ(Centre()["nextDrop"], "RescueVehicleRC");
    // The gesture is the same as the refused one, so only the vehicle's return can explain the
    // different result.
    ASSERT_TRUE(Drag("Animal_0", "VehicleBay"));
    StepFrames(6);
    EXPECT_EQ(animal->Status, AnimalStatus::ReturningToNature);
}

// The status event of the animal put on the truck ends the rebuild there (a card
// for an animal later in the list waits for the next one), and the truck drives
// out two seconds after the drop.
TEST_F(RescueCentreRulesTest, AfterTheDropOnTheBayTheRebuildStopsAndTheTruckExitsTwoSecondsLater) {
    auto animal = Enter([this](const std::shared_ptr<AnimalData>& first) { Healed(Animals(), first); });
    StepSeconds(0.5);
    auto later = std::make_shared<AnimalData>();
    later->Id = 1;
    later->Status = AnimalStatus::InReception;
    // The second animal is put straight into the list, behind the first, without a status event.
    // It therefore has no card until a rebuild gets as far as its place.
    Animals()->Animals().push_back(later);
    engine::Animator* truck = engine::FindObjectOfType<RCTruckController>()->_truckAnimator.Get();
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(Drag("Animal_0", "VehicleBay"));
    StepFrames(6);
    ASSERT_EQ(animal->Status, AnimalStatus::ReturningToNature);
    EXPECT_EQ(CardOf(1), nullptr) << "the rebuild stopped at the animal on the truck";
    EXPECT_EQ(Centre()["truck"]["state"], "leaving");
    // With the six frames before it, this is still short of two seconds, and the 0.3 s further
    // down goes past them, so the exit is pinned between the two.
    StepSeconds(1.8);
    EXPECT_EQ(Centre()["truck"]["state"], "leaving");
    EXPECT_TRUE(truck->IsInState("InBay"));
    StepSeconds(0.3);
    EXPECT_EQ(Centre()["truck"]["state"], "away");
    EXPECT_TRUE(truck->IsInState("Exiting")) << "Exit two seconds after the drop";
}

TEST_F(RescueCentreRulesTest, EveryStateUpdateCancelsTheSkipButtonsPendingMove) {
    auto animal = EnterWithFirstAnimal();
    ASSERT_TRUE(Drag("Animal_0", "ExaminationRoom"));
    // Four frames are enough for the drop to be taken, but not for the skip button's delayed move
    // to be carried out.
    StepFrames(4);
    AnimalButtonDragable* card = CardOf(0);
    ASSERT_TRUE(card->IsSkipMovePending());
    // The timer ends before the move is due: the move must not run after it.
    animal->StatusTimerActive = false;
    // The flag was changed by hand, which sends no event, so the card has to be told to update
    // itself.
    card->UpdateButtonState();
    EXPECT_FALSE(card->IsSkipMovePending());
    // The wait goes past the moment the move was due. A move that had not been cancelled would by
    // then have taken the button out of the card.
    StepSeconds(0.3);
    EXPECT_TRUE(card->_skipButton->IsChildOf(&card->GetSceneObject())) << "the button stays in the ready card";
    EXPECT_FALSE(card->IsSkipShown());
}

TEST_F(RescueCentreRulesTest, AFigureStandsOnItsRoomsSpotAndTooFewSpotsLeaveItWhereItIs) {
    auto animal = EnterWithFirstAnimal();
    PanelRescueCentre* panel = Panel();
    Animal3DController* figure = panel->Figure(0);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetSceneObject().Name, std::string(ToString(animal->Type)));
    StepSeconds(1.0);
    EXPECT_LT((figure->Position() - panel->_locationsAnimal3D[0]->Position()).Magnitude(), 0.11f);
    // An idle animation 3 to 5 s after it came, for 3 s.
    RunUntil([figure] { return figure->IdleAnimation() != 0; }, 4.2, "an idle animation");
    EXPECT_TRUE(figure->IdleAnimation() == 1 || figure->IdleAnimation() == 2);
    // The animation must still run after 2.9 s and be over after 3.1 s, which brackets its length
    // of 3 s.
    StepSeconds(2.9);
    EXPECT_NE(figure->IdleAnimation(), 0);
    StepSeconds(0.2);
    EXPECT_EQ(figure->IdleAnimation(), 0);

    // Two spots leave indexes 0 and 1. Examination uses index 1 and still works; recovery's index
    // is out of range, so the figure must keep its target.
    panel->_locationsAnimal3D.resize(2);
    const engine::Vector3 before = figure->TargetPosition();
    // The status is written directly, not through the manager, so no event rebuilds the cards and
    // figures during the check.
    animal->Status = AnimalStatus::InRecovery;
    panel->UpdateAnimal3D(animal, AnimalLocation::Recovery);
    EXPECT_EQ(figure->TargetPosition(), before);
    panel->UpdateAnimal3D(animal, AnimalLocation::Examination);
    EXPECT_LT((figure->TargetPosition() - panel->_locationsAnimal3D[1]->Position()).Magnitude(), 0.01f);
}

TEST_F(RescueCentreRulesTest, AFigureSetHangingTwiceTurnsAndGrowsOnce) {
    EnterWithFirstAnimal();
    Animal3DController* figure = Panel()->Figure(0);
    figure->SetIsHanging(true);
    const engine::Quaternion facing = figure->TargetRotation();
    // The rotation is overwritten with a value that hanging does not give. If the second call
    // turned the figure again, this value would be lost.
    figure->SetRotation(engine::Quaternion::identity);
    figure->SetIsHanging(true);
    EXPECT_EQ(figure->TargetRotation(), engine::Quaternion::identity) << "the second call changed nothing";
    // Without this the check above would prove nothing, since hanging might not turn the figure at
    // all.
    EXPECT_NE(facing, engine::Quaternion::identity);
    // Growing twice would have given 4 if the scale were multiplied on each call.
    EXPECT_FLOAT_EQ(figure->TargetScale(), 2.0f);
}

TEST_F(RescueCentreRulesTest, TheSwitchesSetOneChannelEachAndTheCoinButtonOpensAndTakesAwayTheShop) {
    EnterWithFirstAnimal();
    using State = AudioManager::AudioState;
    ASSERT_TRUE(Tap("MusicToggle"));
    // Both channels start switched on, so one press on the music switch must leave the effects
    // playing.
    EXPECT_EQ(AudioManager::Instance()->CurrentAudioState(), State::SfxOnMusicOff) << "the music switch leaves the sound";
    ASSERT_TRUE(Tap("SoundToggle"));
    EXPECT_EQ(AudioManager::Instance()->CurrentAudioState(), State::NoAudio);
    ASSERT_TRUE(Tap("CoinsButton"));
    StepSeconds(0.5);
    EXPECT_NE(Find("CoinShopPopup"), nullptr);
    ASSERT_TRUE(Tap("CoinShopClose"));
    StepSeconds(0.5);
    // The popup must be removed and not merely hidden; the second press then has to open it again
    // with a single tap.
    EXPECT_EQ(Find("CoinShopPopup"), nullptr) << "a closed shop is gone";
    ASSERT_TRUE(Tap("CoinsButton"));
    StepSeconds(0.5);
    EXPECT_NE(Find("CoinShopPopup"), nullptr) << "and the next press opens it at once";
}

TEST_F(RescueCentreRulesTest, EnteringWithTwoAnimalsInReceptionMakesTwoCardsWithoutOverlap) {
    // The argument is the number of random animals added beside the first, so two stand in
    // reception.
    EnterWithFirstAnimal(1);
    auto centre = Centre();
    ASSERT_EQ(centre["cards"].size(), 2u);
    auto a = engine::UiLocator::FindCentre("Animal_0"), b = engine::UiLocator::FindCentre("Animal_1");
    ASSERT_TRUE(a && b);
    // The distance is measured between the centres of the two cards, so cards stacked on one
    // another fail.
    EXPECT_GT((*a - *b).Magnitude(), 50.0f);
    EXPECT_EQ(centre["figures"].size(), 2u);
}

} // namespace
} // namespace wildmend::testing
