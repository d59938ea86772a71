// The map side of the first rescue in the real game, through taps by name and
// the dump: the first marker appears, a tap sends the vehicle, the rescue popup
// starts the level with that animal, a win brings it aboard, and once it has
// been driven home the rewards popup pays and completes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animals/AnimalManager.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/UiLocator.h"
#include "engine/core/Time.h"
#include "flow/GameManager.h"
#include "flow/GuiManager.h"
#include "foundation/Helper.h"
#include "foundation/Strings.h"
#include "match3/Match3Manager.h"
#include "persistence/ResourceManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;
using Json = nlohmann::ordered_json;

// Finds markers and popups in the dump by animal or name. A missing one comes back as null JSON,
// and reading a key of that gives null again, so a wait on Marker(0)["state"] just stays false
// until the marker exists.
class MapRescueTest : public GameFixture {
protected:
    void SetUp() override { BootGame({.WithDisplay = false}); }

    // Builds a new dump at each call, so values must be fetched again after stepping frames.
    Json Map() { return GetEngine().GetSystem<engine::ScriptRunner>()->BuildDump()["map"]; }
    Json Marker(int id) {
        // Kept in a local because the loop below refers into it; looping straight over a member of
        // the returned temporary would leave that reference dangling.
        const Json map = Map();
        for (const Json& marker : map["markers"])
            if (marker["animal"] == id) return marker;
        return nullptr;
    }
    // The marker's corner badge: its mark, not only the ring's colour, tells the state.
    std::string Corner() {
        // Joins the names of the visible badges, so a match with "Ready" also proves that "Alert"
        // is hidden. An empty string means neither is visible, and a missing marker has its own
        // text so that it can't pass for an empty corner.
        engine::SceneObject* marker = Find("AnimalMarker0");
        if (!marker) return "no marker";
        std::string shown;
        for (const char* badge : {"Alert", "Ready"})
            if (marker->Find(badge)->ActiveInHierarchy()) shown += badge;
        return shown;
    }
    Json Popup(const std::string& name) {
        const Json map = Map();
        for (const Json& popup : map["popups"])
            if (popup["name"] == name) return popup;
        return nullptr;
    }
};

TEST_F(MapRescueTest, TheFirstRescueOnTheMapFromTheMarkerToTheRewards) {
    RunUntilShown(GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    const double opened = engine::Time::UnscaledNow();
    RunUntil([this] { return engine::UiLocator::FindCentre("AnimalMarker0").has_value(); }, 10, "the first marker");
    // Measured from the moment the map is shown, in unscaled time, with half a second either way.
    EXPECT_NEAR(engine::Time::UnscaledNow() - opened, AnimalManager::PROGRESSION_START_DELAY, 0.5);
    auto animal = AnimalManager::Instance()->Animals().front();
    EXPECT_EQ(Marker(0)["state"], "WaitingRescue");
    StepFrames(1);
    EXPECT_EQ(Corner(), "Alert");
    EXPECT_EQ(Map()["bubble"]["text"], Strings::Game::MapMeeples::Onboarding()) << "the welcome comes first";
    StepSeconds(1.5);
    EXPECT_EQ(Map()["bubble"]["text"], Strings::Format(Strings::Game::MapMeeples::AnimalIdle(), "Raccoon"));
    EXPECT_EQ(Map()["bubble"]["speaker"], "Driver");

    // The marker sends the vehicle; on arrival it is ready and opens the rescue popup.
    ASSERT_TRUE(Tap("AnimalMarker0"));
    // The tap changes only the marker's state. The animal keeps its status for the whole drive, so
    // the two have to be checked separately.
    EXPECT_EQ(animal->Status, AnimalStatus::WaitingRescue);
    EXPECT_EQ(Marker(0)["state"], "WaitingArrival");
    StepFrames(1);
    EXPECT_EQ(Corner(), "");
    RunUntil([this] { return Marker(0)["state"] == "ReadyForRescue"; }, 60, "the vehicle's arrival");
    StepFrames(1);
    EXPECT_EQ(Corner(), "Ready");
    EXPECT_FLOAT_EQ(Marker(0)["progress"].get<float>(), 1.0f);
    EXPECT_TRUE(Map()["popups"].empty());
    ASSERT_TRUE(Tap("AnimalMarker0"));
    StepSeconds(0.5);
    Json popup = Popup("RescuePopup");
    ASSERT_FALSE(popup.is_null());
    EXPECT_EQ(popup["animal"], 0);
    // Array equality fixes the order of the buttons as well as their names.
    EXPECT_EQ(popup["buttons"], Json::array({"RescueButton", "RescueCloseButton"}));

    ASSERT_TRUE(Tap("RescueButton"));
    RunUntilShown(GameState::Match3Game);
    // Compares the pointers, so it must be the very same animal and not one with equal data.
    // Fatal, because the next step changes the status of this pointer.
    ASSERT_EQ(Match3Manager::CurrentAnimal, animal) << "the level plays for this animal";

    // The level's win to the map.
    AnimalManager::Instance()->ChangeStatus(Match3Manager::CurrentAnimal, AnimalStatus::InRescueVehicle);
    // No board is played: the status change and this call take the place of the win. The status
    // comes first, so the map opens with the animal already aboard.
    GuiManager::Instance()->OnGoToMapEvent();
    RunUntilShown(GameState::Map);
    RunUntil([this] { return !Marker(0).is_null(); }, 2, "the riding marker");
    EXPECT_EQ(Marker(0)["status"], "InRescueVehicle");
    // The same state as on the drive out; the status above is what tells the two drives apart.
    EXPECT_EQ(Marker(0)["state"], "WaitingArrival");
    // The test does not set this status itself: the map has to do so when the drive ends.
    RunUntil([&] { return animal->Status == AnimalStatus::InReception; }, 60, "the drive to the centre");
    StepFrames(2);
    EXPECT_TRUE(Marker(0).is_null()) << "the marker went with the animal into the centre";
    EXPECT_EQ(Map()["rescueCentreMarker"]["state"], "Highlighted");
    EXPECT_EQ(Map()["rescueCentreBadge"], true);

    // The rescue centre, stepped through the manager until its screen comes.
    ASSERT_TRUE(Tap("RescueCentreButton"));
    RunUntilShown(GameState::RescueClinic);
    // Reception was reached on the map, so the steps begin with the examination. The last one is
    // set before leaving, so that the map opens with an animal to drive home.
    for (AnimalStatus s : {AnimalStatus::InExamination, AnimalStatus::InSurgery, AnimalStatus::InRecovery,
                           AnimalStatus::ReturningToNature})
        AnimalManager::Instance()->ChangeStatus(animal, s);
    GuiManager::Instance()->OnGoToMapEvent();
    RunUntilShown(GameState::Map);
    RunUntil([this] { return Marker(0)["state"] == "ReadyForRescue"; }, 60, "the drive home");
    EXPECT_EQ(animal->Status, AnimalStatus::ReturningToNature);

    // Read just before collecting, so the difference afterwards is the reward alone.
    const int32_t gold = ResourceManager::Instance()->PlayerGold();
    const int32_t paid = animal->Reward1 && animal->Reward1->Commodity == CommodityType::Gold ? animal->Reward1->Quantity : 0;
    // Without a first reward in gold the amount is 0, and the balance check below would pass with
    // nothing paid.
    ASSERT_GT(paid, 0);
    ASSERT_TRUE(Tap("AnimalMarker0"));
    StepSeconds(0.5);
    ASSERT_FALSE(Popup("RewardsPopup").is_null());
    ASSERT_TRUE(Tap("CollectButton"));
    RunUntil([&] { return animal->Status == AnimalStatus::Completed; }, 5, "the animal completed");
    // The balance is already full when the animal completes, while the counter on screen is given
    // another 2.5 seconds to reach it. With 100 gold and a reward of 50, both must end at 150.
    EXPECT_EQ(ResourceManager::Instance()->PlayerGold(), gold + paid);
    StepSeconds(2.5);
    EXPECT_EQ(Map()["goldCounter"], Helper::FormatN0(gold + paid)) << "the counter has counted up";
    EXPECT_TRUE(Map()["popups"].empty());
    EXPECT_TRUE(Marker(0).is_null());
}

} // namespace
} // namespace wildmend::testing
