// Road routes to the rescue centre and between two points, the free-place
// draw, the ground snap, and the controller's answers to bad indices and
// cut-off roads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MapTestWorld.h"
#include "engine/core/Log.h"
#include "map/CameraController.h"
#include "map/RoadSearch.h"

namespace wildmend::testing {
namespace {

using engine::Vector3;

// Compares by distance, so small errors on all three axes count together; exact equality would
// fail on the rounding of the route sums.
MATCHER_P(Near3, expected, "") {
    return Vector3::Distance(arg, expected) < 1e-4f;
}

// Reads the positions at the time of the call. Call it after StartMap, which may move points and
// places onto the ground. Taking components lets road points and places stand in one list.
std::vector<Vector3> Positions(std::initializer_list<engine::Component*> objects) {
    std::vector<Vector3> out;
    for (auto* o : objects) out.push_back(o->GetComponent<engine::Transform>()->LocalPosition());
    return out;
}

void ExpectRoute(const std::vector<Vector3>& route, const std::vector<Vector3>& expected) {
    // A failed ASSERT leaves this helper alone, not the test that called it; it is there to keep
    // the loop from indexing past the end of expected.
    ASSERT_EQ(route.size(), expected.size());
    for (size_t i = 0; i < route.size(); ++i) EXPECT_THAT(route[i], Near3(expected[i])) << "point " << i;
}

// A place of -1 stands for none yet. The default travel time of 100 is longer than any way in
// these tests that draw a place, so tests about distance pass their own.
std::shared_ptr<AnimalData> MakeAnimal(int32_t id, AnimalStatus status, int32_t place, float maxTravelTime = 100) {
    auto animal = std::make_shared<AnimalData>();
    animal->Id = id;
    animal->Status = status;
    animal->MapLocation = place;
    animal->MaxTravelTime = maxTravelTime;
    return animal;
}

class MapControllerTest : public MapTestWorld {};

TEST_F(MapControllerTest, APlaceAtTheCentresRoadPointHasARouteOfTwoPoints) {
    RoadPoint* centre = Point("Centre", {0, 0, 0});
    Map->RescueCentreRoadPoint = centre;
    MapLocation* place = Place("Place0", {3, 0, 4}, centre);
    StartManager({});
    StartMap();
    ExpectRoute(place->Route(), Positions({centre, place}));
    // The place is 3 across and 4 along from the centre, so the single leg is 5 long.
    EXPECT_FLOAT_EQ(place->TravelDistance(), 5.0f);
}

TEST_F(MapControllerTest, TheRouteTakesOnlyLinksListedInItsDirection) {
    // The short way from A to the centre is listed by the centre only: one-way, towards A.
    RoadPoint* centre = Point("Centre", {0, 0, 0});
    RoadPoint* a = Point("A", {10, 0, 0});
    RoadPoint* b = Point("B", {5, 0, 5});
    // The search runs from the place's road point to the centre, while the stored route is listed
    // from the centre outwards. A does not list the centre, so the way must go by B.
    Link(centre, a, true);
    Link(a, b);
    Link(b, centre);
    Map->RescueCentreRoadPoint = centre;
    MapLocation* place = Place("Place0", {12, 0, 0}, a);
    StartManager({});
    StartMap();
    ExpectRoute(place->Route(), Positions({centre, b, a, place}));
    // 2 from the place to A, then two legs of the square root of 50, about 16.14 in all. The
    // forbidden direct way would have been 12.
    EXPECT_NEAR(place->TravelDistance(), 2 + 2 * std::sqrt(50.0f), 1e-4f);
}

TEST_F(MapControllerTest, EqualRoutesGoByTheNeighbourListedFirst) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left listed first" : "right listed first");
        // A fresh world for each order, made by hand inside the one test. The framework's own
        // SetUp before and TearDown after keep the calls paired.
        TearDown();
        SetUp();
        RoadPoint* centre = Point("Centre", {0, 0, 0});
        RoadPoint* start = Point("Start", {0, 0, 10});
        RoadPoint* left = Point("Left", {-3, 0, 5});
        RoadPoint* right = Point("Right", {3, 0, 5});
        // Left and Right mirror each other, with legs of the square root of 34 both ways, so
        // nothing but the order in Start's list can decide.
        Link(start, leftFirst ? left : right);
        Link(start, leftFirst ? right : left);
        Link(left, centre);
        Link(right, centre);
        Map->RescueCentreRoadPoint = centre;
        MapLocation* place = Place("Place0", {0, 0, 11}, start);
        StartManager({});
        StartMap();
        ExpectRoute(place->Route(), Positions({centre, leftFirst ? left : right, start, place}));
    }
}

// Far and Near tie on the estimate and Far is met first: its way to X is known
// first and is the longer, and Near's shorter way found later must replace it
// (its length and its estimate, or the longer way round by Side would win).
TEST_F(MapControllerTest, AShorterWayFoundLaterReplacesTheLongerOneKnown) {
    RoadPoint* start = Point("Start", {0, 0, 0});
    RoadPoint* far = Point("Far", {15, 0, 0});
    RoadPoint* near = Point("Near", {5, 0, 0});
    RoadPoint* x = Point("X", {10, 0, 0});
    RoadPoint* goal = Point("Goal", {20, 0, 0});
    RoadPoint* side = Point("Side", {10, 0, 6});
    Link(start, far, true);
    Link(start, near, true);
    Link(start, side, true);
    Link(side, goal, true);
    Link(far, x, true);
    Link(near, x, true);
    Link(x, goal, true);
    // Far (15 + 5) and Near (5 + 15) both have an estimate of 20. Far puts X at length 20 and
    // estimate 30; Near then lowers them to 10 and 20. With the old 30 kept, Side, at about 23.3,
    // would be taken before X and the goal reached the longer way round.
    auto result = RoadSearch::Run(*start, *goal, 0);
    ASSERT_TRUE(result.Reached);
    // The search lists its result from the goal back to the start.
    EXPECT_EQ(result.GoalToStart, (std::vector<const RoadPoint*>{goal, x, near, start}));
    EXPECT_FLOAT_EQ(result.Length, 20.0f);
}

TEST_F(MapControllerTest, ARouteBetweenTwoPointsJoinsTheRoadAtTheNearestPoints) {
    RoadPoint* centre = Point("Centre", {0, 0, 0});
    RoadPoint* a = Point("A", {10, 0, 0});
    // Lies exactly on A, so lengths cannot tell the two apart but the points can: joining at Twin
    // would put {10, 0, 0} into the route twice.
    RoadPoint* twin = Point("Twin", {10, 0, 0});
    Link(centre, a);
    Link(a, twin);
    Map->RescueCentreRoadPoint = centre;
    StartManager({});
    struct Case {
        const char* name;
        Vector3 from, to;
        std::vector<Vector3> route;
        float length;
    };
    // The lengths add up leg by leg: 2 + 3 = 5 in the first row, 1 + 10 + 2 = 13 along the road.
    const std::vector<Case> cases = {
        {"one road point for both ends", {2, 0, 0}, {0, 0, 3}, {{2, 0, 0}, {0, 0, 0}, {0, 0, 3}}, 5},
        {"a start on its road point is not repeated", {0, 0, 0}, {0, 0, 3}, {{0, 0, 0}, {0, 0, 3}}, 3},
        // Twin lies as near as A: the point listed first is taken.
        {"along the road", {0, 0, -1}, {10, 0, 2}, {{0, 0, -1}, {0, 0, 0}, {10, 0, 0}, {10, 0, 2}}, 13},
        {"an end on its road point is not added", {10, 0, 0}, {0, 0, 0}, {{10, 0, 0}, {0, 0, 0}}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a stray point and a length of -1, so the check fails if the call appends to
        // the route or leaves an output untouched.
        std::vector<Vector3> route{{99, 99, 99}};
        float length = -1;
        Map->CalculateRoute(c.from, c.to, route, length);
        ExpectRoute(route, c.route);
        EXPECT_NEAR(length, c.length, 1e-4f);
    }
}

TEST_F(MapControllerTest, ARoadThatCannotReachItsGoalGivesAnEmptyRouteAndAnErrorLine) {
    RoadPoint* centre = Point("Centre", {0, 0, 0});
    RoadPoint* island = Point("Island", {20, 0, 0});
    RoadPoint* shore = Point("Shore", {25, 0, 0});
    // Island and Shore know each other but nothing leads on to the centre, so the search runs out
    // of points without arriving.
    Link(island, shore);
    Map->RescueCentreRoadPoint = centre;
    MapLocation* cutOff = Place("Place0", {21, 0, 0}, island);
    // Opened before StartMap, as the places' routes are worked out, and their errors logged, while
    // the map starts.
    engine::LogCapture log;
    StartManager({});
    StartMap();
    EXPECT_TRUE(cutOff->Route().empty());
    EXPECT_EQ(cutOff->TravelDistance(), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not reach the rescue centre"));

    std::vector<Vector3> route{{1, 1, 1}};
    float length = 7;
    // The start is nearest to Centre. The end is 1 from Shore and 4 from Island, so it joins at
    // Shore, on the other side of the gap.
    Map->CalculateRoute({0, 0, 1}, {24, 0, 0}, route, length);
    EXPECT_TRUE(route.empty());
    EXPECT_EQ(length, 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no route"));
}

TEST_F(MapControllerTest, AMapWithoutRoadPointsRoutesNothing) {
    engine::LogCapture log;
    std::vector<Vector3> route{{1, 1, 1}};
    float length = 7;
    // Neither points nor a started map exist here; both outputs must still be overwritten, with an
    // empty route and 0.
    Map->CalculateRoute({0, 0, 0}, {5, 0, 0}, route, length);
    EXPECT_TRUE(route.empty());
    EXPECT_EQ(length, 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no road points"));
}

TEST_F(MapControllerTest, AnEmptyNeighbourSlotIsSkippedWithOneWarning) {
    RoadPoint* centre = Point("Centre", {0, 0, 0});
    RoadPoint* a = Point("A", {4, 0, 0});
    // The lists are filled by hand to get a null slot ahead of the real neighbour, so the search
    // has to pass over it to reach the centre.
    a->Neighbours = {nullptr, centre};
    centre->Neighbours = {a};
    Map->RescueCentreRoadPoint = centre;
    MapLocation* first = Place("Place0", {4, 0, 1}, a);
    MapLocation* second = Place("Place1", {4, 0, 2}, a);
    engine::LogCapture log;
    StartManager({});
    StartMap();
    EXPECT_NEAR(first->TravelDistance(), 5, 1e-4f);
    EXPECT_NEAR(second->TravelDistance(), 6, 1e-4f);
    // Both places start at A, so its empty slot is met in two searches, yet the warning may appear
    // once.
    EXPECT_EQ(log.Count("empty neighbour slot"), 1);
}

TEST_F(MapControllerTest, RoadPointsAndPlacesSettleOnTheGroundWhereThereIsGround) {
    AddGround(0.5f);
    RoadPoint* centre = Point("Centre", {0, 3, 0});
    RoadPoint* far = Point("Far", {1000, 3, 0});
    Link(centre, far);
    Map->RescueCentreRoadPoint = centre;
    MapLocation* place = Place("Place0", {2, -2, 0}, centre);
    StartManager({});
    StartMap();
    // Centre comes down from 3 and the place comes up from -2, so the snap works in both
    // directions. Far stands beyond the ground and keeps its height.
    EXPECT_THAT(centre->LocalPosition(), Near3(Vector3{0, 0.5f, 0}));
    EXPECT_THAT(place->LocalPosition(), Near3(Vector3{2, 0.5f, 0}));
    EXPECT_THAT(far->LocalPosition(), Near3(Vector3{1000, 3, 0}));
}

// Three free places 5, 20 and 30 s away at speed 1.
class PlaceDrawTest : public MapTestWorld {
protected:
    // The order of creation gives the indices the tests use: Near is 0 at 20 s, Nearest is 1 at 5
    // s, Far is 2 at 30 s. Adding or moving a place here changes the expected numbers below.
    void SetUp() override {
        MapTestWorld::SetUp();
        RoadPoint* centre = Point("Centre", {0, 0, 0});
        Map->RescueCentreRoadPoint = centre;
        Place("Near", {0, 0, 20}, centre);
        Place("Nearest", {5, 0, 0}, centre);
        Place("Far", {-30, 0, 0}, centre);
        StartManager({});
        StartMap();
    }
};

TEST_F(PlaceDrawTest, AnAnimalGetsTheOnlyFreePlaceWithinItsTravelTime) {
    // The draw is random, so one lucky seed would prove little. With a limit of 8 s just place 1
    // qualifies, and each seed must give it.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        auto animal = MakeAnimal(5, AnimalStatus::Idle, -1, 8);
        ASSERT_TRUE(Map->AssignMapLocation(animal));
        EXPECT_EQ(animal->MapLocation, 1) << "seed " << seed;
    }
}

TEST_F(PlaceDrawTest, LiveAnimalsKeepTheirPlacesAndCompletedOnesFreeThem) {
    auto& animals = Manager->Animals();
    // Place 1 belongs to a completed animal and counts as free; place 0 is held by one in
    // recovery.
    animals.push_back(MakeAnimal(0, AnimalStatus::Completed, 1));
    animals.push_back(MakeAnimal(1, AnimalStatus::InRecovery, 0));
    auto animal = MakeAnimal(2, AnimalStatus::Idle, -1, 8);
    ASSERT_TRUE(Map->AssignMapLocation(animal));
    EXPECT_EQ(animal->MapLocation, 1) << "a completed animal has gone home";

    // Every place held by a live animal: the newcomer shares place 0.
    animals[0]->Status = AnimalStatus::WaitingRescue;
    animals.push_back(MakeAnimal(3, AnimalStatus::Idle, 2));
    ASSERT_TRUE(Map->AssignMapLocation(animal));
    EXPECT_EQ(animal->MapLocation, 0);
}

TEST_F(PlaceDrawTest, WhenNoFreePlaceIsNearEnoughOneIsTakenAllTheSame) {
    Manager->Animals().push_back(MakeAnimal(0, AnimalStatus::Idle, 1));
    // A limit of 2 s is shorter than the way to any place.
    auto animal = MakeAnimal(1, AnimalStatus::Idle, -1, 2);
    ASSERT_TRUE(Map->AssignMapLocation(animal));
    // Place 1, though nearest, is held. The draw is not seeded here, so either of the free places
    // at 20 and 30 s is right.
    EXPECT_TRUE(animal->MapLocation == 0 || animal->MapLocation == 2);
}

TEST_F(PlaceDrawTest, TheFirstAnimalsPlaceTakesTheCamera) {
    engine::SceneObject* rig = GetEngine().CreateObject("CameraRig");
    auto* camera = rig->AddComponent<CameraController>();
    Map->Camera = camera;
    // The animal with id 1 is placed before the one with id 0, which shows that the id, not the
    // order of the calls, decides who takes the camera.
    auto second = MakeAnimal(1, AnimalStatus::Idle, -1, 8);
    Map->AssignMapLocation(second);
    EXPECT_EQ(camera->FollowTarget(), nullptr);
    auto first = MakeAnimal(0, AnimalStatus::Idle, -1, 8);
    Map->AssignMapLocation(first);
    EXPECT_EQ(camera->FollowTarget(), Map->GetMapLocation(first->MapLocation)->GetComponent<engine::Transform>());
}

TEST_F(PlaceDrawTest, AnIndexOutsideThePlacesFindsNoPlace) {
    // With three places the valid indices are 0 to 2; -1 and 3 lie just outside.
    for (int32_t index : {-1, 3, 40}) {
        // A new capture for every index, so a line logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_EQ(Map->GetMapLocation(index), nullptr) << index;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no place " + std::to_string(index)));
    }
}

TEST_F(PlaceDrawTest, AStalePlaceIsReplacedWithAWarning) {
    engine::LogCapture log;
    // Place 7 does not exist on this map, and the limit of 8 s leaves place 1 as the one possible
    // replacement.
    auto animal = MakeAnimal(4, AnimalStatus::Idle, 7, 8);
    Manager->Animals().push_back(animal);
    // The event goes through the controller's own handler, which also fills in the travel distance
    // checked below.
    Events::Instance().Raise(std::make_shared<NewAnimalCreated>(animal));
    EXPECT_EQ(animal->MapLocation, 1);
    EXPECT_FLOAT_EQ(animal->TravelDistance, 5.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "had place 7"));
}

TEST_F(MapControllerTest, WithoutPlacesAnAnimalGetsNoneAndNoMarker) {
    int markers = 0;
    engine::SceneObject* canvas = GetEngine().CreateObject("Canvas");
    Map->SetCanvas(canvas);
    // The template counts its calls, so the test sees a marker being made without searching the
    // canvas for it.
    Map->SetAnimalButtonTemplate([&markers](engine::SceneObject* parent) {
        ++markers;
        return parent->CreateChild("Marker");
    });
    StartManager({});
    StartMap();
    // Opened after the start, so the error found below comes from handling the new animal and not
    // from starting an empty map.
    engine::LogCapture log;
    auto animal = MakeAnimal(0, AnimalStatus::Idle, -1);
    Manager->Animals().push_back(animal);
    Events::Instance().Raise(std::make_shared<NewAnimalCreated>(animal));
    EXPECT_EQ(animal->MapLocation, -1);
    EXPECT_EQ(markers, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the map has no places"));
}

} // namespace
} // namespace wildmend::testing
