// The rescue vehicle: the drive planned on each assignment, its position taken
// from the clock, arrival, the drive home, and the faults it must not copy.
#include <gtest/gtest.h>

#include <cmath>

#include "MapTestWorld.h"
#include "map/CameraController.h"
#include "persistence/ClockManager.h"

namespace wildmend::testing {
namespace {

using engine::Vector3;

// A straight road of 30 from the centre at the origin to a place on +x, and
// the vehicle at the centre.
class RescueVehicleTest : public MapTestWorld {
protected:
    void SetUp() override {
        MapTestWorld::SetUp();
        Centre = Point("Centre", {0, 0, 0});
        Map->RescueCentreRoadPoint = Centre;
        Far = Place("Place0", {30, 0, 0}, Centre);
        Truck = Vehicle({0, 0, 0});
        StartManager({});
        StartMap();
        Rescued = std::make_shared<AnimalData>();
        Rescued->Id = 3;
        Rescued->MapLocation = 0;
        // Without a game manager the animal manager times a drive by this.
        Rescued->TimeToStatusChange = 30;
        Manager->Animals().push_back(Rescued);
    }
    double SecondsToArrival() const {
        return (RescueVehicleController::ArrivalTime() - ClockManager::CurrentServerTime()).TotalSeconds();
    }
    Vector3 TruckAt() const { return VehicleTransform->Position(); }

    RoadPoint* Centre = nullptr;
    MapLocation* Far = nullptr;
    RescueVehicleController* Truck = nullptr;
    std::shared_ptr<AnimalData> Rescued;
};

TEST_F(RescueVehicleTest, ADriveOfThirtyAtSpeedOneTakesThirtySecondsWithTheTargetASecondAhead) {
    Manager->ChangeStatus(Rescued, AnimalStatus::WaitingRescue);
    EXPECT_EQ(RescueVehicleController::AssignedAnimal(), Rescued);
    EXPECT_FALSE(RescueVehicleController::IsAvailable());
    EXPECT_NEAR(SecondsToArrival(), 30.0, 1e-3);
    EXPECT_FLOAT_EQ(Rescued->TravelDistance, 30.0f);
    EXPECT_EQ(Rescued->StatusChangeTime, RescueVehicleController::ArrivalTime());

    StepSeconds(15);
    ASSERT_TRUE(Truck->IsFollowing());
    // 15 s left, less the one-second lead: 14 units before the place.
    EXPECT_NEAR(Truck->FollowPosition().x, 16.0f, 0.05f);
    EXPECT_NEAR(TruckAt().x, Truck->FollowPosition().x, 2.5f);
    EXPECT_GT(VehicleTransform->Forward().x, 0.99f) << "it faces the way it drives";

    StepSeconds(20);
    EXPECT_NEAR(Truck->FollowPosition().x, 30.0f, 1e-3f);
    EXPECT_NEAR(TruckAt().x, 30.0f, 0.06f);
    EXPECT_FALSE(Truck->IsFollowing());
}

TEST_F(RescueVehicleTest, TheSameAnimalInTheSameStatusReplansNothing) {
    engine::SceneObject* rig = GetEngine().CreateObject("CameraRig");
    Map->Camera = rig->AddComponent<CameraController>();
    Manager->ChangeStatus(Rescued, AnimalStatus::WaitingRescue);
    DateTime arrival = RescueVehicleController::ArrivalTime();
    StepSeconds(5);
    Rescued->Id = 0;
    Truck->SetAssignedAnimal(Rescued);
    EXPECT_EQ(RescueVehicleController::ArrivalTime(), arrival);
    EXPECT_EQ(Map->Camera->FollowTarget(), VehicleTransform) << "the first animal's vehicle still takes the camera";
}

TEST_F(RescueVehicleTest, TheAnimalOnBoardIsDrivenFromItsPlaceToTheCentre) {
    Manager->ChangeStatus(Rescued, AnimalStatus::WaitingRescue);
    StepSeconds(31);
    Rescued->TravelDistance = 99;
    Manager->ChangeStatus(Rescued, AnimalStatus::InRescueVehicle);
    const auto& route = RescueVehicleController::Route();
    ASSERT_EQ(route.size(), 2u);
    EXPECT_NEAR(route.front().x, 30.0f, 1e-4f);
    EXPECT_NEAR(route.back().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Rescued->TravelDistance, 30.0f);
    EXPECT_EQ(Rescued->StatusChangeTime, RescueVehicleController::ArrivalTime());
    EXPECT_NEAR(SecondsToArrival(), 30.0, 1e-3);
}

TEST_F(RescueVehicleTest, ReleasedItDrivesHomeAndIsFreeAtOnce) {
    Manager->ChangeStatus(Rescued, AnimalStatus::WaitingRescue);
    StepSeconds(10.5);
    Manager->ChangeStatus(Rescued, AnimalStatus::Idle);
    EXPECT_TRUE(RescueVehicleController::IsAvailable());
    EXPECT_EQ(Manager->RescueVehicleArrivalTime, RescueVehicleController::ArrivalTime());
    // From where it stood, about 10 units out (the lead kept it a little ahead).
    EXPECT_NEAR(RescueVehicleController::TravelDistance(), TruckAt().x, 1e-3f);
    EXPECT_GT(SecondsToArrival(), 9.0);
    StepSeconds(15);
    EXPECT_NEAR(TruckAt().x, 0.0f, 0.06f);
}

TEST_F(MapTestWorld, WithoutARouteTheVehicleStaysWhereItStands) {
    Map->RescueCentreRoadPoint = Point("Centre", {0, 0, 0});
    Vehicle({3, 0, 4});
    StartManager({});
    StartMap();
    StepSeconds(2);
    EXPECT_TRUE(RescueVehicleController::Route().empty());
    EXPECT_EQ(VehicleTransform->Position(), (Vector3{3, 0, 4}));
}

TEST_F(MapTestWorld, ARouteEndingInTwoPointsInOneSpotLeavesTheVehicleThereNotNowhere) {
    // D comes first and lies where E does: the road ends C, E, D with a last step of 0.
    RoadPoint* d = Point("D", {10, 0, 0});
    RoadPoint* c = Point("C", {0, 0, 0});
    RoadPoint* e = Point("E", {10, 0, 0});
    Link(c, e);
    Link(e, d);
    Map->RescueCentreRoadPoint = c;
    Place("Place0", {10, 0, 0}, d);
    RescueVehicleController* truck = Vehicle({0, 0, 0});
    StartManager({});
    StartMap();
    auto animal = std::make_shared<AnimalData>();
    animal->Id = 1;
    animal->MapLocation = 0;
    animal->TimeToStatusChange = 10;
    Manager->Animals().push_back(animal);
    Manager->ChangeStatus(animal, AnimalStatus::WaitingRescue);
    ASSERT_EQ(RescueVehicleController::Route().size(), 3u);
    StepSeconds(12);
    Vector3 at = truck->FollowPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(VehicleTransform->Position().x, 10.0f, 0.06f);
}

} // namespace
} // namespace wildmend::testing
