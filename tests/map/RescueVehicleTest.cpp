// The rescue vehicle: the drive planned on each assignment, its position taken
// from the clock, arrival, the drive home, and the faults it must not copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "MapTestWorld.h"
#include "map/CameraController.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/ClockManager.h"

namespace wildmend::testing {
namespace {

using engine::Vector3;

// A straight road of 30 from the centre at the origin to a place on +x, and
// the vehicle at the centre.
class RescueVehicleTest : public MapTestWorld {
protected:
    // The place's nearest road point is the centre itself, so the whole 30 units lie between that
    // point and the place. The animal joins the list after the map has started, so start-up finds
    // no drive to take up and each test begins with its own assignment.
    void SetUp() override {
        MapTestWorld::SetUp();
        Centre = Point("Centre", {0, 0, 0});
        Map->RescueCentreRoadPoint = Centre;
        Far = Place("Place0", {30, 0, 0}, Centre);
        Truck = Vehicle({0, 0, 0});
        StartManager({});
        StartMap();
        Rescued = std::make_shared<AnimalData>();
        // Not 0, because the camera follows the vehicle for animal 0; tests that want the camera
        // change the id themselves.
        Rescued->Id = 3;
        Rescued->MapLocation = 0;
        // Without a game manager the animal manager times a drive by this.
        Rescued->TimeToStatusChange = 30;
        Manager->Animals().push_back(Rescued);
    }
    // Measured on the server clock that the drive is planned by. It shrinks as the tests step and
    // turns negative once the arrival time has passed.
    double SecondsToArrival() const {
        return (RescueVehicleController::ArrivalTime() - ClockManager::CurrentServerTime()).TotalSeconds();
    }
    // The position as drawn, which trails the planned FollowPosition. Tests therefore allow it a
    // wider margin on the move than at rest.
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
    // The animal's status timer and the vehicle must end at the same moment, or the status could
    // change before the truck gets there.
    EXPECT_EQ(Rescued->StatusChangeTime, RescueVehicleController::ArrivalTime());

    StepSeconds(15);
    ASSERT_TRUE(Truck->IsFollowing());
    // 15 s left, less the one-second lead: 14 units before the place.
    EXPECT_NEAR(Truck->FollowPosition().x, 16.0f, 0.05f);
    EXPECT_NEAR(TruckAt().x, Truck->FollowPosition().x, 2.5f);
    EXPECT_GT(VehicleTransform->Forward().x, 0.99f) << "it faces the way it drives";

    // This brings the drive to 35 s, five past the arrival. The planned point must stop at the end
    // of the route, not run on beyond x = 30, and following must switch itself off.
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
    // The same object gets id 0 so that the camera rule applies when it is assigned again. A new
    // plan made now, 5 s into the drive, would move the arrival time; the unchanged time shows the
    // old plan was kept.
    Rescued->Id = 0;
    Truck->SetAssignedAnimal(Rescued);
    EXPECT_EQ(RescueVehicleController::ArrivalTime(), arrival);
    EXPECT_EQ(Map->Camera->FollowTarget(), VehicleTransform) << "the first animal's vehicle still takes the camera";
}

TEST_F(RescueVehicleTest, TheAnimalOnBoardIsDrivenFromItsPlaceToTheCentre) {
    Manager->ChangeStatus(Rescued, AnimalStatus::WaitingRescue);
    StepSeconds(31);
    // A value that no drive here yields, so the 30 read below must have been written by the new
    // plan and not be left over from the drive out.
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
    // Stopped part-way, so the drive home must start at the truck's drawn position and not at the
    // place or at the planned point ahead of it.
    StepSeconds(10.5);
    Manager->ChangeStatus(Rescued, AnimalStatus::Idle);
    EXPECT_TRUE(RescueVehicleController::IsAvailable());
    EXPECT_EQ(Manager->RescueVehicleArrivalTime, RescueVehicleController::ArrivalTime());
    // From where it stood, about 10 units out (the lead kept it a little ahead).
    EXPECT_NEAR(RescueVehicleController::TravelDistance(), TruckAt().x, 1e-3f);
    // About 10 units at speed one need about 10 s, though the vehicle already counts as free. A
    // new assignment may thus come while it is still on the road.
    EXPECT_GT(SecondsToArrival(), 9.0);
    StepSeconds(15);
    EXPECT_NEAR(TruckAt().x, 0.0f, 0.06f);
}

// Drawn forward smoothly, never a step back, also when the map is loaded again
// mid-drive (a new vehicle takes its first position from the clock).
TEST_F(RescueVehicleTest, TheVehicleDrivesForwardSmoothlyAndNeverStepsBack) {
    Manager->ChangeStatus(Rescued, AnimalStatus::WaitingRescue);
    // Compares the drawn x frame by frame and keeps the largest step each way, so a single jump
    // fails even if the truck ends in the right spot. The forward limit of 6 units a second leaves
    // room above the driving speed of 1 for catching up with the planned point.
    auto drive = [this](double seconds) {
        float last = TruckAt().x;
        float forward = 0, back = 0;
        for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
            Step(1);
            const float step = TruckAt().x - last;
            last = TruckAt().x;
            forward = std::max(forward, step);
            back = std::min(back, step);
        }
        EXPECT_GE(back, -1e-4f) << "never a step back";
        EXPECT_LT(forward, 6.0f * FRAME) << "no leap forward";
    };
    drive(10);
    // Route and arrival time are static and outlive the object. The new vehicle is created at the
    // origin, yet must pick up the running drive from that shared state.
    engine::Destroy(&VehicleTransform->GetSceneObject());
    Step(1);
    Truck = Vehicle({0, 0, 0});
    Step(1);
    // With about 20 s left the new vehicle stands near x = 10. The one-second lead is not in this
    // first position: it would put the truck at 11, outside the margin of 0.1.
    EXPECT_NEAR(TruckAt().x, 30.0f - static_cast<float>(SecondsToArrival()), 0.1f) << "reloaded at the clock point";
    drive(22);
    EXPECT_NEAR(TruckAt().x, 30.0f, 0.06f);
    EXPECT_FALSE(Truck->IsFollowing());
}

TEST_F(RescueVehicleTest, TheCountdownLabelStandsTwentyFiveAboveOnTheWayToTheAnimalAndFiftyWithItOnBoard) {
    engine::Camera* camera = nullptr;
    engine::UiRect* holder = nullptr;
    {
        engine::ConstructionScope scope;
        engine::SceneObject* eye = GetEngine().CreateObject("Camera");
        // The camera looks down on the middle of the road at a slant, so the truck's screen point
        // changes as it drives and a label that stayed put would be noticed.
        eye->AddComponent<engine::Transform>(Vector3{15, 30, -30})->LookAt({15, 0, 0});
        camera = eye->AddComponent<engine::Camera>();
        engine::SceneObject* label = GetEngine().CreateObject("Label");
        holder = label->AddComponent<engine::UiRect>();
        Truck->SetTimerLabel(holder, label->AddComponent<engine::Text>());
    }
    struct Case {
        AnimalStatus Status;
        float Above;
    };
    for (Case c : {Case{AnimalStatus::WaitingRescue, 25}, Case{AnimalStatus::InRescueVehicle, 50},
                   Case{AnimalStatus::ReturningToNature, 50}}) {
        SCOPED_TRACE(ToString(c.Status));
        // The three drives follow one another in the same world, so the label must also change its
        // height when the status changes, not just when it is first shown.
        Manager->ChangeStatus(Rescued, c.Status);
        ASSERT_TRUE(Rescued->StatusTimerActive);
        StepSeconds(2);
        ASSERT_TRUE(holder->GetSceneObject().ActiveSelf());
        const Vector3 truck = camera->WorldToScreenPoint(TruckAt());
        EXPECT_NEAR(holder->Position().x, truck.x, 0.5f);
        // Screen y grows downwards here, so standing above the truck means a smaller y: 25 less on
        // the way out, 50 less with the animal on board.
        EXPECT_NEAR(holder->Position().y, truck.y - c.Above, 0.5f);
    }
}

// The map camera takes the vehicle for the first animal, except on its way home.
TEST_F(RescueVehicleTest, TheCameraFollowsTheVehicleOfTheFirstAnimalExceptWhenItIsDrivenHome) {
    struct Case {
        int32_t Id;
        AnimalStatus Status;
        bool Follows;
    };
    for (Case c : {Case{0, AnimalStatus::WaitingRescue, true}, Case{0, AnimalStatus::InRescueVehicle, true},
                   Case{0, AnimalStatus::ReturningToNature, false}, Case{3, AnimalStatus::WaitingRescue, false}}) {
        SCOPED_TRACE(std::string(ToString(c.Status)) + " animal " + std::to_string(c.Id));
        TearDown();
        SetUp();
        Map->Camera = GetEngine().CreateObject("CameraRig")->AddComponent<CameraController>();
        Rescued->Id = c.Id;
        // The status is written directly, which leaves SetAssignedAnimal as the one call that can
        // hand the camera its target.
        Rescued->Status = c.Status;
        Truck->SetAssignedAnimal(Rescued);
        EXPECT_EQ(Map->Camera->FollowTarget() == VehicleTransform, c.Follows);
    }
}

TEST_F(MapTestWorld, WithoutARouteTheVehicleStaysWhereItStands) {
    Map->RescueCentreRoadPoint = Point("Centre", {0, 0, 0});
    // Placed away from the centre on purpose: a vehicle that fell back to the origin or to the
    // road point would show up in the exact comparison below.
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
    // E and D share one spot, so this link has length 0. The route has three points but just 10
    // units of road, all of it between C and E.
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
    // Two seconds past the 10 s drive, so the position is taken at the very end of the route.
    // Dividing by the length of the last step would be 0 / 0 there, and the resulting NaN would
    // spread into the transform.
    StepSeconds(12);
    Vector3 at = truck->FollowPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(VehicleTransform->Position().x, 10.0f, 0.06f);
}

} // namespace
} // namespace wildmend::testing
