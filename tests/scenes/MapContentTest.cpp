// The shipped map and the map content reader: what the data must keep (every
// place reaches the rescue centre, roads run both ways unless marked one-way,
// everything stands over the ground, drives spread over the animals' limits),
// and bad content failing with a line that names the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>

#include "animals/records/AnimalProgression.h"
#include "engine/assets/Assets.h"
#include "scenes/MapContent.h"
#include "scenes/MapTerrain.h"

namespace wildmend::testing {
namespace {

// Distance over the ground plane; height plays no part, so a climb does not lengthen a road.
float Distance(MapContent::Spot a, MapContent::Spot b) { return std::hypot(a.X - b.X, a.Z - b.Z); }

// Road length from each road point to the centre's, following the links as listed.
std::map<std::string, float> RoadToCentre(const MapContent& map) {
    // Shortest length found so far for each point. A point with no way to the centre never gets an
    // entry, and the tests use contains() to tell.
    std::map<std::string, float> length;
    using Entry = std::pair<float, std::string>;
    // std::greater puts the shortest length on top; pairs compare by their first member, so the
    // name only breaks ties.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({0.0f, map.Centre.RoadPoint});
    length[map.Centre.RoadPoint] = 0;
    while (!open.empty()) {
        auto [d, name] = open.top();
        open.pop();
        // A point is pushed again when a shorter way turns up, and its older entry stays in the
        // queue. If one was queued at 9 and then at 7, the 7 is handled first and the 9 is skipped
        // here.
        if (d > length[name]) continue;
        const auto& here = map.RoadPoints[static_cast<size_t>(map.FindRoadPoint(name))];
        // Walk backwards: who leads to here?
        for (const auto& other : map.RoadPoints)
            for (const auto* list : {&other.Neighbours, &other.OneWay})
                if (std::find(list->begin(), list->end(), name) != list->end()) {
                    // The search runs from the centre outwards but the drive goes the other way,
                    // so the link must be listed by the other point. With a one-way link from A to
                    // B, A gets a length through B, but B gets none through A.
                    float next = d + Distance(other.Position, here.Position);
                    if (!length.contains(other.Name) || next < length[other.Name]) {
                        length[other.Name] = next;
                        open.push({next, other.Name});
                    }
                }
    }
    return length;
}

// Loads the map afresh for each test, so none sees another's changes.
class ShippedMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = MapContent::Load();
        // A fatal failure in SetUp keeps the test body from running on an empty map.
        ASSERT_TRUE(loaded);
        Map = std::move(*loaded);
    }
    MapContent Map;
};

TEST_F(ShippedMapTest, HasTenToTwelvePlacesEachReachingTheRescueCentre) {
    EXPECT_GE(Map.Places.size(), 10u);
    EXPECT_LE(Map.Places.size(), 12u);
    auto toCentre = RoadToCentre(Map);
    for (const auto& place : Map.Places) {
        SCOPED_TRACE(place.Name);
        EXPECT_TRUE(toCentre.contains(place.NearestRoadPoint));
    }
}

TEST_F(ShippedMapTest, EveryRoadRunsBothWaysUnlessMarkedOneWay) {
    for (const auto& point : Map.RoadPoints) {
        // Only two-way links count here: a point with nothing but one-way links fails.
        EXPECT_FALSE(point.Neighbours.empty()) << point.Name << " leads nowhere";
        for (const std::string& name : point.Neighbours) {
            const auto& other = Map.RoadPoints[static_cast<size_t>(Map.FindRoadPoint(name))];
            // The way back must be in Neighbours as well. If A lists B there, B listing A only
            // under OneWay is not enough; links that A itself lists under OneWay are never looked
            // at.
            EXPECT_NE(std::find(other.Neighbours.begin(), other.Neighbours.end(), point.Name), other.Neighbours.end())
                << point.Name << " -> " << name << " has no way back and is not marked one-way";
        }
    }
}

TEST_F(ShippedMapTest, PlacesRoadPointsAndBuildingsStandOverTheGround) {
    MapTerrain terrain(Map);
    const auto& ground = Map.Ground;
    // Takes the position as a single point, without the size of what stands there. The comparisons
    // are strict, so a spot exactly on the edge of the play area or on a pond's rim fails.
    auto over = [&](MapContent::Spot p, const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(p.X > ground.PlayMin.X && p.X < ground.PlayMax.X && p.Z > ground.PlayMin.Z && p.Z < ground.PlayMax.Z);
        EXPECT_TRUE(std::isfinite(terrain.Surface(p.X, p.Z)));
        // Nothing sits in a pond.
        for (const auto& pond : Map.Ponds) EXPECT_GT(Distance(p, pond.Position), pond.Radius);
    };
    for (const auto& place : Map.Places) over(place.Position, place.Name);
    for (const auto& point : Map.RoadPoints) over(point.Position, point.Name);
    over(Map.Centre.Position, "rescue centre");
    for (const auto& house : Map.Houses) over(house.Position, "house");
    // Trees, rocks and fences only have to be present; their positions are not checked here.
    EXPECT_FALSE(Map.Trees.empty());
    EXPECT_FALSE(Map.Rocks.empty());
    EXPECT_FALSE(Map.Fences.empty());
    EXPECT_GE(Map.Houses.size(), 2u);
}

TEST_F(ShippedMapTest, DrivesSpreadSoEveryScriptedAnimalFindsAPlace) {
    auto toCentre = RoadToCentre(Map);
    std::vector<float> drives;
    for (const auto& place : Map.Places) {
        const auto& point = Map.RoadPoints[static_cast<size_t>(Map.FindRoadPoint(place.NearestRoadPoint))];
        // The whole drive is the leg between the place and its road point plus the road from
        // there: 2 units off the road and 6 along it make 8. Indexing gives 0 for a point without
        // a way to the centre, so the figure relies on the reachability that the first test
        // checks.
        drives.push_back(Distance(place.Position, point.Position) + toCentre[place.NearestRoadPoint]);
    }
    std::sort(drives.begin(), drives.end());
    // At the game's vehicle speed of 1 map unit a second.
    EXPECT_GE(drives.front(), 3.5f);
    // The nearest and furthest drives are held from both sides, so moving a single place or road
    // can break these limits.
    EXPECT_LE(drives.front(), 5.5f);
    EXPECT_GE(drives.back(), 25.0f);
    EXPECT_LE(drives.back(), 32.0f);
    auto progression = AnimalProgression::Load();
    ASSERT_FALSE(progression.Animals.empty());
    for (const auto& animal : progression.Animals) {
        // Each later animal may still take any place within its limit.
        long fitting = std::count_if(drives.begin(), drives.end(), [&](float d) { return d <= animal->MaxTravelTime; });
        // Animal 0 needs one place within its limit, animal 1 needs two, and from animal 2 on
        // three are enough.
        EXPECT_GE(fitting, std::min<long>(animal->Id + 1, 3)) << "animal " << animal->Id;
    }
}

// Spoils a good map in one way per case and expects the reader to refuse it with a message that
// points to that fault.
TEST(MapContentTest, BadContentFailsNamingTheFault) {
    auto base = *engine::Assets::LoadJson("content/Map");
    struct Case {
        const char* name;
        std::function<void(nlohmann::ordered_json&)> spoil;
        // A piece of the message, not the whole of it, so the wording around it may change.
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no terrain", [](auto& j) { j.erase("Terrain"); }, "\"Terrain\""},
        {"ragged heights", [](auto& j) { j["Terrain"]["Heights"][1].push_back(1); }, "rows differ"},
        {"a height of text", [](auto& j) { j["Terrain"]["Heights"][0][0] = "high"; }, "Heights"},
        {"a huge cell count", [](auto& j) { j["Terrain"]["CellSize"] = 0.25; j["Terrain"]["PlayMax"] = {900, 900}; },
         "too many cells"},
        {"a road to nowhere", [](auto& j) { j["RoadPoints"][0]["Neighbours"].push_back("Atlantis"); }, "Atlantis"},
        {"twin road point names", [](auto& j) { j["RoadPoints"][1]["Name"] = j["RoadPoints"][0]["Name"]; }, "two road points"},
        {"a place off the road", [](auto& j) { j["Places"][0]["NearestRoadPoint"] = "Nowhere"; }, "Nowhere"},
        {"a position of one number", [](auto& j) { j["Places"][0]["Position"] = {3}; }, "[x, z]"},
        {"a position far away", [](auto& j) { j["Places"][0]["Position"] = {1e30, 0}; }, "out of range"},
        {"no rescue centre", [](auto& j) { j.erase("RescueCentre"); }, "RescueCentre"},
        {"a negative tree", [](auto& j) { j["Trees"][0]["Scale"] = -1; }, "Scale"},
        {"a pond of no size", [](auto& j) { j["Ponds"][0]["Radius"] = 0; }, "radius"},
        {"a camera of text", [](auto& j) { j["Camera"] = "high"; }, "Camera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, or an earlier fault would still be there and could be the
        // one reported.
        auto json = base;
        c.spoil(json);
        std::string error;
        EXPECT_FALSE(MapContent::FromJson(json, error));
        // Being refused is not enough: a refusal for some other reason leaves this text out and
        // fails.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // The unspoiled content has to be accepted; otherwise the refusals above could come from a
    // fault in the base and prove nothing.
    EXPECT_TRUE(MapContent::FromJson(base, error)) << error;
}

} // namespace
} // namespace wildmend::testing
