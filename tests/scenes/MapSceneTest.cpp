// The map screen in the real game: the first scripted animal's rescue drive,
// the vehicle found at its clock point after the map is loaded again, and the
// map's part of the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "animals/AnimalManager.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/UiLocator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/scene3d/Transform.h"
#include "flow/GameManager.h"
#include "map/AnimalButton.h"
#include "map/CameraController.h"
#include "map/MapController.h"
#include "map/MapLocation.h"
#include "map/RescueVehicleController.h"
#include "persistence/ClockManager.h"
#include "scenes/MapContent.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using engine::Vector3;
using GameState = GameManager::GameState;

// Each test starts from a game that SetUp has just booted, so it has to reach the map by ShowMap
// before it uses Map() or Truck(). The drive itself is read through static calls of
// RescueVehicleController, which need no map and so still answer between two loads of it.
class MapSceneTest : public GameFixture {
protected:
    // The map's logic needs no pixels.
    void SetUp() override { BootGame({.WithDisplay = false}); }

    bool Tap(std::string_view name) {
        auto point = engine::UiLocator::FindCentre(name);
        if (!point) return false;
        engine::Input::BeginTouch(9, *point);
        StepFrames(1);
        engine::Input::EndTouch(9, *point);
        StepFrames(1);
        return true;
    }
    // Tests the condition before each frame, so one that already holds costs no game time. A
    // timeout fails the test but returns from this helper alone; the caller goes on with its next
    // line.
    void RunUntil(const std::function<bool()>& done, double seconds, const char* what) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
            if (done()) return;
            StepFrames(1);
        }
        FAIL() << "never happened: " << what;
    }
    void ShowMap() {
        RunUntil([] { return GameManager::Exists() && GameManager::Instance()->CurrentGameState() == GameState::MainMenu; },
                 10, "menu");
        ASSERT_TRUE(Tap("PlayButton"));
        // The state can read Map while the screen is still changing, so the wait also asks for the
        // end of the change and for a set Map handle. After it, Map() can be dereferenced.
        RunUntil([] {
            auto* game = GameManager::Instance();
            return game->CurrentGameState() == GameState::Map && !game->IsChangingState() && game->Map;
        }, 10, "map");
    }
    MapController* Map() { return GameManager::Instance()->Map.Get(); }
    std::shared_ptr<AnimalData> WaitForFirstAnimal() {
        // An animal in the list is not enough: the tests press its marker next, so that must be
        // found on screen too.
        RunUntil([] { return !AnimalManager::Instance()->Animals().empty() && engine::UiLocator::FindCentre("AnimalMarker0"); },
                 10, "the first animal's marker");
        return AnimalManager::Instance()->Animals().front();
    }
    engine::Transform* Truck() { return Map()->RescueVehicle->GetComponent<engine::Transform>(); }
    // Positive while the vehicle is under way, negative once the arrival time has passed.
    double SecondsToArrival() {
        return (RescueVehicleController::ArrivalTime() - ClockManager::CurrentServerTime()).TotalSeconds();
    }
    // Where the clock puts a vehicle that is not yet moving: the distance still to
    // drive, measured back from the end of its route.
    static Vector3 ClockPoint(double secondsLeft) {
        const auto& route = RescueVehicleController::Route();
        // Seconds are taken as route length here, which fits a drive at speed 1. The clamp puts a
        // late vehicle at the end of the route and an early one at its start.
        float left = std::clamp(static_cast<float>(secondsLeft), 0.0f, RescueVehicleController::TravelDistance());
        // Walks back from the end, using up one stretch at a time. With stretches of 4 and then 3
        // and 5 left, the last stretch takes 3, and the remaining 2 of 4 give the middle of the
        // first. A stretch of no length uses 0 instead of dividing by it.
        for (size_t k = route.size() - 1; k > 0; --k) {
            float length = Vector3::Distance(route[k], route[k - 1]);
            if (left <= length) return Vector3::Lerp(route[k], route[k - 1], length > 0 ? left / length : 0);
            left -= length;
        }
        // Reached when rounding leaves a little distance over after the last stretch, or when the
        // route has a single point.
        return route.front();
    }
    // Distance on the ground: a difference in height between truck and road point does not count.
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    std::vector<AnimalButton*> Markers() {
        std::vector<AnimalButton*> markers;
        for (auto* scene : GetEngine().Scenes().LoadedScenes())
            for (auto& root : scene->Roots()) root->GetComponentsInChildren(markers, true);
        // A marker asked to be destroyed can still hang in the scene for a while; counting it
        // would upset the checks on how many markers are left.
        markers.erase(std::remove_if(markers.begin(), markers.end(),
                                     [](AnimalButton* m) { return m->GetSceneObject().IsDestroyRequested(); }),
                      markers.end());
        return markers;
    }
};

TEST_F(MapSceneTest, TheFirstAnimalsRescueDriveLeavesTheCentreArrivesAndTakesRouteLengthOverSpeed) {
    ShowMap();
    auto animal = WaitForFirstAnimal();
    MapLocation* place = Map()->GetMapLocation(animal->MapLocation);
    ASSERT_NE(place, nullptr);
    // The place must be near enough for the animal: its drive at the current speed fits into the
    // longest travel time the animal allows.
    EXPECT_LE(place->TravelDistance() / GameManager::Instance()->VehicleSpeed(), animal->MaxTravelTime);
    EXPECT_EQ(Map()->Camera->FollowTarget(), place->GetComponent<engine::Transform>()) << "the first place takes the camera";

    const Vector3 centre = Map()->RescueCentreRoadPoint->GetComponent<engine::Transform>()->Position();
    EXPECT_LT(Flat(Truck()->Position(), centre), 0.1f) << "the truck starts at the centre";
    ASSERT_TRUE(Tap("AnimalMarker0"));
    ASSERT_EQ(animal->Status, AnimalStatus::WaitingRescue);
    EXPECT_EQ(RescueVehicleController::AssignedAnimal(), animal);
    const double drive = RescueVehicleController::TravelDistance() / GameManager::Instance()->VehicleSpeed();
    // The press takes two frames, one down and one up, so up to two frames of the drive may be
    // gone when the clock is read.
    EXPECT_NEAR(SecondsToArrival(), drive, 2 * FRAME);
    // Compared exactly: the animal's timer and the vehicle must end at the same moment, not merely
    // close to it.
    EXPECT_EQ(animal->StatusChangeTime, RescueVehicleController::ArrivalTime());
    EXPECT_FLOAT_EQ(animal->TravelDistance, RescueVehicleController::TravelDistance());
    EXPECT_EQ(Map()->Camera->FollowTarget(), Truck()) << "the first animal's vehicle takes the camera";

    // Half the drive is long enough to be clear of the centre and short enough that the animal is
    // still assigned to the vehicle in the dump.
    StepSeconds(drive / 2);
    EXPECT_GT(Flat(Truck()->Position(), centre), 1.0f) << "on its way";
    auto dump = GetEngine().GetSystem<engine::ScriptRunner>()->BuildDump()["map"];
    EXPECT_EQ(dump["vehicle"]["assignedAnimal"], 0);
    EXPECT_EQ(dump["vehicle"]["free"], false);
    EXPECT_EQ(dump["places"][animal->MapLocation]["animal"], 0);
    EXPECT_EQ(dump["places"].size(), static_cast<size_t>(Map()->MapLocationCount()));

    // Together with the first half this is the whole drive and 1.5 s more, room for the arrival to
    // be handled and the marker to change.
    StepSeconds(drive / 2 + 1.5);
    EXPECT_LT(Flat(Truck()->Position(), place->GetComponent<engine::Transform>()->Position()), 0.1f);
    EXPECT_FALSE(animal->StatusTimerActive);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(Markers().front()->State(), AnimalButton::ButtonState::ReadyForRescue);

    // Won on board (as the level's win does): back to the centre, where the drive ends.
    AnimalManager::Instance()->ChangeStatus(animal, AnimalStatus::InRescueVehicle);
    // No frame has run since the change of status, so the way back must be planned within that
    // call.
    EXPECT_NEAR(SecondsToArrival(), drive, 0.2) << "the same road back";
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(Markers().front()->State(), AnimalButton::ButtonState::WaitingArrival) << "riding along";
    // The margin covers what follows the arrival: the animal goes into reception, the vehicle
    // becomes free and the marker is removed.
    StepSeconds(drive + 2.5);
    EXPECT_EQ(animal->Status, AnimalStatus::InReception);
    EXPECT_TRUE(RescueVehicleController::IsAvailable());
    EXPECT_LT(Flat(Truck()->Position(), centre), 0.1f);
    EXPECT_TRUE(Markers().empty()) << "the animal has left the map";
}

TEST_F(MapSceneTest, TheMapOpensOnTheViewAndLimitsOfItsContent) {
    ShowMap();
    // The content is loaded a second time, apart from the map's own copy, and serves as the
    // expected values. Limits must match exactly; the distance may differ by 0.001.
    auto content = MapContent::Load();
    ASSERT_TRUE(content);
    CameraController* camera = Map()->Camera.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Limits().MaxDistance, content->View.Limits.MaxDistance);
    EXPECT_EQ(camera->Limits().MinXPan, content->View.Limits.MinXPan);
    EXPECT_NEAR(camera->View().Distance, content->View.Distance, 1e-3f);
    EXPECT_EQ(Map()->MapLocationCount(), static_cast<int>(content->Places.size()));
    // The first place and the twelfth stand for the row of numbered names, so the content needs at
    // least twelve places.
    for (const char* name : {"RescueVehicle", "RescueCentre", "Place0", "Place11"})
        EXPECT_NE(Map()->GetSceneObject().FindDeep(name), nullptr) << name;
}

TEST_F(MapSceneTest, AfterALoadOfTheMapTheVehicleStandsAtOnceWhereTheClockPutsIt) {
    ShowMap();
    WaitForFirstAnimal();
    ASSERT_TRUE(Tap("AnimalMarker0"));
    StepSeconds(1.0);
    ASSERT_TRUE(Tap("MenuButton"));
    // Waits for the map to be gone, so that the vehicle seen later is a new one and not the one
    // that was driving before.
    RunUntil([] { return !GameManager::Instance()->Map; }, 10, "the map unloaded");
    StepSeconds(1.5);
    ASSERT_TRUE(Tap("PlayButton"));
    // The frame in which the new vehicle first ran.
    RunUntil([this] { return Map() && Map()->RescueVehicle; }, 10, "the new map's vehicle");
    // No frame runs between reading the clock and reading the truck's position; otherwise the two
    // would belong to different moments.
    double left = SecondsToArrival();
    // With the time run out ClockPoint would give the end of the route, and the check would say
    // nothing about a vehicle on its way.
    ASSERT_GT(left, 0.5) << "still driving";
    EXPECT_LT(Flat(Truck()->Position(), ClockPoint(left)), 0.05f);
}

TEST_F(MapSceneTest, AtAnotherSpeedTheDriveTakesItsLengthOverTheSpeed) {
    constexpr float SPEED = 2.5f;
    RunUntil([] { return GameManager::Exists(); }, 1, "the game manager");
    // Set before the map is opened, so the map and its first drive begin with this speed.
    GameManager::Instance()->SetVehicleSpeed(SPEED);
    ShowMap();
    auto animal = WaitForFirstAnimal();
    ASSERT_TRUE(Tap("AnimalMarker0"));
    const float length = RescueVehicleController::TravelDistance();
    // Keeps the check below meaningful: at length 1 the drive takes 0.4 s at this speed against 1
    // s at speed 1, and longer routes widen the gap.
    ASSERT_GT(length, 1.0f);
    EXPECT_NEAR(SecondsToArrival(), length / SPEED, 2 * FRAME);
    EXPECT_EQ(animal->StatusChangeTime, RescueVehicleController::ArrivalTime());
    StepSeconds(length / SPEED + 1.5);
    EXPECT_FALSE(animal->StatusTimerActive) << "arrived on time";
    EXPECT_LT(Flat(Truck()->Position(), Map()->GetMapLocation(animal->MapLocation)->GetComponent<engine::Transform>()->Position()), 0.1f);
}

TEST_F(MapSceneTest, AVehicleSpeedOfNothingDrivesAtOneWithAnErrorLine) {
    RunUntil([] { return GameManager::Exists(); }, 1, "the game manager");
    GameManager::Instance()->SetVehicleSpeed(0);
    // Capturing starts after the speed is set, so the error line has to come from the map or the
    // drive, not from the setter.
    engine::LogCapture log;
    ShowMap();
    WaitForFirstAnimal();
    ASSERT_TRUE(Tap("AnimalMarker0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not positive; the map drives at 1"));
    // At speed 1 the seconds equal the length of the route. A division by the speed of 0 would
    // have no finite arrival.
    EXPECT_NEAR(SecondsToArrival(), RescueVehicleController::TravelDistance(), 2 * FRAME);
    StepSeconds(3);
    // A bad speed could also spoil the position itself, so after three seconds of driving it must
    // still be a finite number.
    Vector3 at = Truck()->Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.z));
}

} // namespace
} // namespace wildmend::testing
