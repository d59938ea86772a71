// The driver's speech bubble on the map: which line it says after an animal
// event, that each animal is announced once per status, the hide before a new
// line and how long a line is held.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MapTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "foundation/Strings.h"
#include "map/PanelMapMeeple.h"

namespace wildmend::testing {
namespace {

using Lines = Strings::Game::MapMeeples;
using Meeple = PanelMapMeeple::RcMeepleType;

// The bubble is tested in a small started map: two places beside the far end of a 10-unit road,
// the vehicle at the other end and an animal list that starts empty. Tests add animals by hand,
// ask the bubble to check or raise an event, and read the line it shows after some seconds.
class PanelMapMeepleTest : public MapTestWorld {
protected:
    void SetUp() override {
        MapTestWorld::SetUp();
        AddGround();
        RoadPoint* centre = Point("Centre", {0, 0, 0});
        RoadPoint* far = Point("Far", {10, 0, 0});
        Link(centre, far);
        Map->RescueCentreRoadPoint = centre;
        Place("Place0", {10, 0, 1}, far);
        Place("Place1", {10, 0, -1}, far);
        Truck = Vehicle({0, 0, 0});
        StartManager({});
        StartMap();
        {
            // The bubble's group, rect, text, face and pictures are wired inside the scope, and
            // the single step after it is the first frame run with the bubble in place. The Driver
            // is the one character it knows, which the last test uses when it asks for the Vet.
            engine::ConstructionScope scope;
            engine::SceneObject* object = GetEngine().CreateObject("MeepleBubble");
            Bubble = object->AddComponent<PanelMapMeeple>();
            Bubble->_bubbleGroup = object->AddComponent<engine::UiGroup>();
            Bubble->_bubbleRect = object->AddComponent<engine::UiRect>();
            Bubble->_txtMeeple = object->CreateChild("Line")->AddComponent<engine::Text>();
            Bubble->_imgMeeple = object->CreateChild("Face")->AddComponent<engine::Image>();
            Bubble->_meeples = {{Meeple::Driver, engine::Sprite::Load("Driver01"), {}}};
        }
        Step(1);
    }
    // The id is the list's size before the push, so the first animal gets 0 and the second 1, and
    // the remainder by 2 sends them to Place0 and Place1. The status is written straight into the
    // data: no status event is raised here, and the bubble learns of the animal at its next check.
    std::shared_ptr<AnimalData> AddAnimal(AnimalStatus status, AnimalType type = AnimalType::Raccoon) {
        auto animal = std::make_shared<AnimalData>();
        animal->Id = static_cast<int32_t>(Manager->Animals().size());
        animal->MapLocation = animal->Id % 2;
        animal->Type = type;
        animal->Status = status;
        Manager->Animals().push_back(animal);
        return animal;
    }
    // The line the bubble settles on after a check.
    std::string Said() {
        // Two seconds leave room for a hide and the new text. If the check finds nothing to say,
        // the old line stays on the text, so a test that expects silence blanks the text first.
        Bubble->CheckMeeplesToShow();
        StepSeconds(2);
        return Bubble->Line();
    }
    // Puts the animal's name into the line's placeholder, giving the text a player would read.
    static std::string Named(std::string_view line, std::string_view name) { return Strings::Format(line, name); }

    RescueVehicleController* Truck = nullptr;
    PanelMapMeeple* Bubble = nullptr;
};

TEST_F(PanelMapMeepleTest, EachStatusHasItsLineNamingTheAnimal) {
    struct Case {
        AnimalStatus Status;
        std::string_view Line;
    };
    for (Case c : {Case{AnimalStatus::Idle, Lines::AnimalIdle()},
                   Case{AnimalStatus::WaitingRescue, Lines::AnimalWaitingRescue()},
                   Case{AnimalStatus::InReception, Lines::AnimalInReception()},
                   Case{AnimalStatus::InRecovery, Lines::AnimalInRecovery()},
                   Case{AnimalStatus::InExamination, Lines::AnimalInRescueCentre()},
                   Case{AnimalStatus::ReturningToNature, Lines::AnimalReturnedToNature()}}) {
        SCOPED_TRACE(ToString(c.Status));
        // A new world for each status, so no announced animal, running line or vehicle assignment
        // from the case before can decide this one. The pair keeps the calls balanced: the
        // framework's own TearDown ends the last world.
        TearDown();
        SetUp();
        auto animal = AddAnimal(c.Status, AnimalType::Puppy);
        EXPECT_EQ(Said(), Named(c.Line, "Puppy"));
        EXPECT_EQ(Bubble->Speaker(), Meeple::Driver);
    }
}

TEST_F(PanelMapMeepleTest, AnIdleAnimalIsAnnouncedOnlyWhileTheVehicleIsFree) {
    auto busy = AddAnimal(AnimalStatus::Idle);
    // Going through the manager is what gives the vehicle its animal; writing the status field
    // alone would leave the vehicle free.
    Manager->ChangeStatus(busy, AnimalStatus::WaitingRescue);
    ASSERT_FALSE(RescueVehicleController::IsAvailable());
    // The first animal's own line gets time to play and is then blanked, so what is read next can
    // come only from the check made for the puppy.
    StepSeconds(2);
    Bubble->_txtMeeple->SetText("");
    AddAnimal(AnimalStatus::Idle, AnimalType::Puppy);
    EXPECT_EQ(Said(), "") << "the vehicle is on its way to another animal";
    // Freeing the vehicle is enough for the same puppy to be announced, so the silent check before
    // it did not use up the announcement.
    Truck->SetAssignedAnimal(nullptr);
    EXPECT_EQ(Said(), Named(Lines::AnimalIdle(), "Puppy"));
}

TEST_F(PanelMapMeepleTest, AnimalsWaitingInTheCentreAreToldOfTogetherOrByName) {
    auto a = AddAnimal(AnimalStatus::InExamination);
    auto b = AddAnimal(AnimalStatus::InSurgery, AnimalType::Puppy);
    EXPECT_EQ(Said(), Lines::AnimalsInRescueCentre());
    EXPECT_FALSE(a->MapMeepleShown) << "nothing is marked";
    // A running timer takes the puppy out of those waiting. Of two waiting animals one is left,
    // and the plural line gives way to the one naming the raccoon.
    b->StatusTimerActive = true;
    EXPECT_EQ(Said(), Named(Lines::AnimalInRescueCentre(), "Raccoon"));
    EXPECT_EQ(Said(), Named(Lines::AnimalInRescueCentre(), "Raccoon")) << "said again at every check";
}

TEST_F(PanelMapMeepleTest, AnAnimalIsAnnouncedOncePerStatus) {
    auto animal = AddAnimal(AnimalStatus::WaitingRescue);
    EXPECT_EQ(Said(), Named(Lines::AnimalWaitingRescue(), "Raccoon"));
    EXPECT_TRUE(animal->MapMeepleShown);
    Bubble->_txtMeeple->SetText("");
    EXPECT_EQ(Said(), "") << "not again in that status";
    // Two changes in a row with no frame between them: the bubble must speak for the status the
    // animal ends in. No check is called here, and the three seconds cover whatever the bubble
    // does on its own after the events.
    Manager->ChangeStatus(animal, AnimalStatus::InRescueVehicle);
    Manager->ChangeStatus(animal, AnimalStatus::InReception);
    StepSeconds(3);
    EXPECT_EQ(Bubble->Line(), Named(Lines::AnimalInReception(), "Raccoon")) << "the status event spoke";
}

TEST_F(PanelMapMeepleTest, AStatusChangeOfTheAnimalSpokenOfHidesTheBubbleBeforeTheNextLine) {
    auto animal = AddAnimal(AnimalStatus::InReception);
    EXPECT_EQ(Said(), Named(Lines::AnimalInReception(), "Raccoon"));
    ASSERT_FLOAT_EQ(Bubble->_bubbleGroup->Alpha, 1.0f);
    // Status and flag are written by hand so that the one event below is the whole signal. Left at
    // true by the first line, the flag would keep the animal counted as already announced.
    animal->Status = AnimalStatus::ReturningToNature;
    animal->MapMeepleShown = false;
    Events::Instance().Raise(std::make_shared<AnimalStatusUpdated>(animal));
    bool hidden = false;
    const std::string next = Named(Lines::AnimalReturnedToNature(), "Raccoon");
    // Stepped frame by frame because the bubble may be fully transparent for very few frames,
    // which a longer step could jump over. The loop ends at the new line or after 180 frames, and
    // the frame that brings the line is still looked at.
    for (int i = 0; i < 180 && Bubble->Line() != next; ++i) {
        Step(1);
        hidden = hidden || Bubble->_bubbleGroup->Alpha == 0.0f;
    }
    EXPECT_TRUE(hidden) << "faded out first";
    EXPECT_EQ(Bubble->Line(), next);
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Bubble->_bubbleGroup->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(Bubble->_bubbleRect->LocalScale.x, 1.0f) << "popped back to full size";
}

// Held for its characters, not its bytes: a curly apostrophe is three bytes and one character.
TEST_F(PanelMapMeepleTest, ALineIsHeldTwoHundredthsOfASecondPerCharacter) {
    // Thirty apostrophes are 90 bytes. Counted by character they hold 30 x 0.02 = 0.6 s; counted
    // by byte they would hold 1.8 s and fail.
    std::string curly;
    for (int i = 0; i < 30; ++i) curly += "\u2019";
    struct Case {
        std::string Text;
        double Hold;
    };
    for (const Case& c : {Case{std::string(60, 'a'), 1.2}, Case{curly, 0.6}}) {
        SCOPED_TRACE(c.Text);
        TearDown();
        SetUp();
        double playing = -1, done = -1;
        Bubble->ShowMeeple(Meeple::Driver, c.Text, [&] { done = engine::Time::Now(); });
        for (int i = 0; i < 600 && done < 0; ++i) {
            Step(1);
            // The hold is timed from the first frame whose state is not Idle, so a wait before the
            // line begins is not counted. Both ends fall on frames, hence the tolerance of one and
            // a half frames.
            if (playing < 0 && Bubble->CurrentMeepleTextState() != PanelMapMeeple::MeepleTextState::Idle)
                playing = engine::Time::Now();
        }
        ASSERT_GE(playing, 0);
        ASSERT_GE(done, 0);
        EXPECT_NEAR(done - playing, c.Hold, 1.5 * FRAME);
        EXPECT_EQ(Bubble->CurrentMeepleTextState(), PanelMapMeeple::MeepleTextState::Idle);
    }
}

TEST_F(PanelMapMeepleTest, PicturesAreShuffledEvenlyAndAMissingCharacterIsReported) {
    PanelMapMeeple::MeepleData data{Meeple::Driver, engine::Sprite::Load("Driver01"),
                                    {engine::Sprite::Load("Driver02"), engine::Sprite::Load("Driver03")}};
    std::map<std::string, int> seen;
    // The picture in use and the two spare ones must all stay in the draw: if the current one were
    // lost on a shuffle, fewer than three names would be seen. For even, independent draws the
    // count spreads by about 26 around 1000, so a margin of 120 leaves chance little room.
    for (int i = 0; i < 3000; ++i) {
        data.Shuffle();
        ++seen[data.SprMeeple.Name()];
    }
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [name, count] : seen) EXPECT_NEAR(count, 1000, 120) << name;

    engine::LogCapture log;
    EXPECT_FALSE(Bubble->GetMeepleSprite(Meeple::Vet).IsValid());
    EXPECT_TRUE(log.Contains("--- GetMeepleSprite: meeple type not found!"));
}

} // namespace
} // namespace wildmend::testing
