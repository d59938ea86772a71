// A few minutes of the real game, headless: the first scripted animal is
// driven through its whole life by hand, as the map and the rescue centre
// will drive it, and the events, log lines and resources are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "animals/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "persistence/ResourceManager.h"
#include "shop/FakeShopManager.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

namespace wildmend {
namespace {

class GameRunTest : public testing::GameFixture {
protected:
    // No pixels are looked at; frames go much faster without drawing.
    void SetUp() override { BootGame({.WithDisplay = false}); }
};

TEST_F(GameRunTest, FirstScriptedAnimalLivesThroughEveryStatus) {
    engine::LogCapture log;
    auto* recorder = GetEngine().CreateObject("Recorder")->AddComponent<testing::EventRecorder>();
    engine::DontDestroyOnLoad(&recorder->GetSceneObject());
    StepSeconds(3);
    ASSERT_TRUE(AnimalManager::Exists());
    auto* animals = AnimalManager::Instance();
    auto* resources = ResourceManager::Instance();
    const int gold = resources->PlayerGold();

    animals->StartAnimalProgression();
    StepSeconds(4.5);
    ASSERT_EQ(animals->Animals().size(), 1u);
    auto raccoon = animals->Animals()[0];
    EXPECT_EQ(std::string(ToString(raccoon->Type)), "Raccoon");

    // The map gives each drive its length; here 12 map units at speed 1.
    auto drive = [&](AnimalStatus status) {
        raccoon->TravelDistance = 12;
        animals->ChangeStatus(raccoon, status);
        StepSeconds(13);
    };
    drive(AnimalStatus::WaitingRescue);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Time up for Raccoon: status: WaitingRescue"));
    drive(AnimalStatus::InRescueVehicle); // ends in reception by itself
    EXPECT_EQ(raccoon->Status, AnimalStatus::InReception);

    animals->ChangeStatus(raccoon, AnimalStatus::InExamination);
    StepSeconds(11);
    animals->ChangeStatus(raccoon, AnimalStatus::InSurgery);
    StepSeconds(4);
    const int food = resources->PlayerFood(), water = resources->PlayerWater();
    animals->ChangeStatus(raccoon, AnimalStatus::InRecovery);
    StepSeconds(11);
    EXPECT_EQ(resources->PlayerFood(), food - 10);
    EXPECT_EQ(resources->PlayerWater(), water - 20);
    drive(AnimalStatus::ReturningToNature);
    animals->ChangeStatus(raccoon, AnimalStatus::Completed);
    StepSeconds(5);
    EXPECT_EQ(resources->PlayerGold(), gold + 150);
    // A completed raccoon brings the special offer, and unlocks wait for it.
    EXPECT_TRUE(FakeShopManager::Instance()->AnyDialogOpen());
    EXPECT_TRUE(log.Contains("Shop dialog open, waiting for 1 sec.."));

    EXPECT_EQ(recorder->Count("tick 0"), 10);
    std::vector<std::string> lines;
    std::copy_if(recorder->Lines.begin(), recorder->Lines.end(), std::back_inserter(lines),
                 [](const std::string& line) { return line != "tick 0"; });
    const std::vector<std::string> expected = {
        "new 0",
        "status 0 WaitingRescue",
        "status 0 WaitingRescue", // drive over, the vehicle is at the animal
        "status 0 InRescueVehicle",
        "status 0 InReception", // the drive to the centre ends in reception
        "status 0 InExamination",
        "new 1", // the puppy waits for the raccoon's examination
        "status 0 InExamination",
        "exam 0 end",
        "status 0 InSurgery",
        "status 0 InSurgery",
        "surgery 0 end",
        "status 0 InRecovery",
        "status 0 InRecovery",
        "recovery 0 end",
        "status 0 ReturningToNature",
        "status 0 ReturningToNature",
        "gold 150",
        "status 0 Completed",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

} // namespace
} // namespace wildmend
