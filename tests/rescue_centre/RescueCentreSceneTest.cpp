// The rescue centre in the real game: the first animal dragged by name from
// room to room until the driver takes it home and the game is back on the map.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "foundation/Events.h"
#include "match3/WinPopup.h"
#include "persistence/ResourceManager.h"
#include "rescue_centre/RescueCentreWorld.h"
#include "support/EventRecorder.h"

namespace wildmend::testing {
namespace {

// Counts the changes of screen the game is asked for.
class ScreenRequests : public engine::Component {
public:
    int ToMap = 0;
    int ToMerge = 0;
    int MergeAnimal = -99;

protected:
    void Awake() override {
        Events::Instance().AddListener<GoToMapEvent>(this, &ScreenRequests::OnMap, false);
        Events::Instance().AddListener<GoToMergeGameEvent>(this, &ScreenRequests::OnMerge, false);
    }

private:
    void OnMap(const GoToMapEvent&) { ++ToMap; }
    void OnMerge(const GoToMergeGameEvent& e) {
        ++ToMerge;
        MergeAnimal = e.AnimalId;
    }
};

using RescueCentreSceneTest = RescueCentreWorld;

TEST_F(RescueCentreSceneTest, TheFirstAnimalIsDraggedThroughEveryRoomAndTheDriverTakesItHome) {
    auto animal = EnterWithFirstAnimal();
    auto* probe = GetEngine().Scenes().PersistentScene().CreateObject("Probe");
    auto* requests = probe->AddComponent<ScreenRequests>();
    auto* events = probe->AddComponent<EventRecorder>();
    const std::string name = std::string(ToString(animal->Type));

    auto centre = Centre();
    ASSERT_EQ(centre["cards"].size(), 1u);
    EXPECT_EQ(Card(centre, 0)["name"], "Animal_0");
    EXPECT_EQ(Card(centre, 0)["room"], "Reception");
    EXPECT_EQ(centre["nextDrop"], "Examination");
    EXPECT_EQ(centre["figures"].size(), 1u);
    EXPECT_EQ(centre["bubble"]["speaker"], "Driver") << "the driver brings it in";
    StepSeconds(2.5);
    EXPECT_EQ(Centre()["bubble"]["speaker"], "Admin");
    EXPECT_EQ(Centre()["bubble"]["text"], "Such a cute " + name + "! Let's move it to the Examination room.");

    // Reception to examination: ten seconds, the card locked meanwhile.
    ASSERT_TRUE(Drag("Animal_0", "ExaminationRoom"));
    StepFrames(6);
    EXPECT_EQ(animal->Status, AnimalStatus::InExamination);
    centre = Centre();
    EXPECT_EQ(Card(centre, 0)["room"], "Examination");
    EXPECT_NEAR(Card(centre, 0)["timerLeft"].get<double>(), 10.0, 0.3);
    EXPECT_TRUE(Card(centre, 0)["skipShown"]);
    EXPECT_TRUE(centre["nextDrop"].is_null());
    StepSeconds(10.5);
    EXPECT_FALSE(animal->StatusTimerActive);
    EXPECT_EQ(events->Count("exam 0 end"), 1);
    EXPECT_EQ(Centre()["nextDrop"], "Surgery");

    // Onto treatment: the merge puzzle opens for this animal; the status waits for the win.
    ASSERT_TRUE(Drag("Animal_0", "TreatmentRoom"));
    RunUntilShown(GameState::MergeGame);
    EXPECT_EQ(requests->ToMerge, 1);
    EXPECT_EQ(requests->MergeAnimal, 0);
    EXPECT_EQ(Animals()->CurrentAnimalInMergeGame(), 0);
    EXPECT_EQ(animal->Status, AnimalStatus::InExamination);

    // The win's way back to the centre puts it in surgery.
    engine::Scene* merge = GetEngine().Scenes().GetScene("MergeGame");
    ASSERT_NE(merge, nullptr);
    merge->CreateObject("Win")->AddComponent<WinPopup>()->OnGoToRC();
    EXPECT_EQ(animal->Status, AnimalStatus::InSurgery);
    RunUntilShown(GameState::RescueClinic);
    EXPECT_EQ(Card(Centre(), 0)["room"], "Surgery");
    StepSeconds(3.5);
    EXPECT_EQ(Centre()["nextDrop"], "Recovery");

    // Recovery: ten seconds of one food and two water a second.
    const int food = ResourceManager::Instance()->PlayerFood(), water = ResourceManager::Instance()->PlayerWater();
    ASSERT_TRUE(Drag("Animal_0", "RecoveryRoom"));
    StepFrames(6);
    EXPECT_EQ(animal->Status, AnimalStatus::InRecovery);
    StepSeconds(10.5);
    const int ticks = events->Count("tick 0");
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 10);
    EXPECT_EQ(ResourceManager::Instance()->PlayerFood(), food - ticks);
    EXPECT_EQ(ResourceManager::Instance()->PlayerWater(), water - 2 * ticks);
    EXPECT_EQ(events->Count("recovery 0 end"), 1);
    EXPECT_EQ(Centre()["nextDrop"], "RescueVehicleRC");

    // The vehicle bay: the card and figure go, the driver says goodbye, then the map, once.
    ASSERT_TRUE(Drag("Animal_0", "VehicleBay"));
    StepFrames(6);
    EXPECT_EQ(animal->Status, AnimalStatus::ReturningToNature);
    centre = Centre();
    EXPECT_TRUE(centre["cards"].empty());
    EXPECT_TRUE(centre["figures"].empty());
    EXPECT_EQ(centre["truck"]["state"], "leaving") << "it drives off 2 s after the animal is on board";
    EXPECT_EQ(requests->ToMap, 0) << "not before the farewell is read";
    StepSeconds(1.2);
    EXPECT_EQ(Centre()["bubble"]["text"], "Ok, let's get this " + name + " back to where it belongs.");
    RunUntilShown(GameState::Map);
    StepSeconds(2);
    EXPECT_EQ(requests->ToMap, 1);
}

} // namespace
} // namespace wildmend::testing
