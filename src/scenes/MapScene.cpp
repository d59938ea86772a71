/*
 * Builds the map scene from the loaded map content. The terrain comes first, because roads,
 * scenery, road points, places, the rescue centre and the truck are all set down at heights read
 * from it. Road points are then linked to their neighbours, and the truck is turned along the
 * first of those links. The MapController on the root is handed the rescue centre and its road
 * point on the way, then the camera, and the interface and ambience are added last. If no map
 * loads, the world stays empty but the camera, interface and ambience are still built.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/MeshBuilder.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Scene3DRenderSystem.h"
#include "engine/scene3d/Transform.h"
#include "map/CameraController.h"
#include "map/MapController.h"
#include "map/MapLocation.h"
#include "map/RescueVehicleController.h"
#include "map/RoadPoint.h"
#include "scenes/MapContent.h"
#include "scenes/MapInterface.h"
#include "scenes/MapModels.h"
#include "scenes/MapTerrain.h"
#include "scenes/ScreenScenes.h"
#include "scenes/UiKit.h"
#include "scenes/WorldKit.h"

namespace wildmend {

namespace {

using engine::Color32;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

// Painter's order: flat things on the ground paint over it, and standing things
// over both, since the truck drives on the roads and buildings stand at their edge.
constexpr float GROUND_BIAS = 1.0f;
// The biases only work as a ladder: terrain 0, roads and shores 1, junction patches and water
// 1.05, standing things 1.2, decals 1.6. A new layer has to be fitted between the neighbours it
// should cover and be covered by.
constexpr float JUNCTION_BIAS = 1.05f;
constexpr float STANDING_BIAS = 1.2f;
// Decals sit on faces seen slanting from above: their middles may lie a little
// behind the wall pieces round their top edge.
constexpr float DECAL_BIAS = 1.6f;
constexpr float ROAD_WIDTH = 1.0f;
constexpr float ROAD_EDGE = 0.12f;
constexpr Color32 ROAD{0xD9, 0xC9, 0xA3, 255};
constexpr Color32 WATER{0x5B, 0xB7, 0xE0, 255};
constexpr Color32 SHORE{0x7E, 0xBF, 0x55, 255};

using WorldKit::AddMesh;
using WorldKit::Child;

// Takes the height of the terrain's triangles, not of the smooth field behind them, so that things
// touch the ground as it is drawn.
Vector3 OnGround(const MapTerrain& terrain, MapContent::Spot spot) {
    return {spot.X, terrain.Surface(spot.X, spot.Z), spot.Z};
}

// The road network as drawn: chains of links through points with two roads, so
// that bends are mitred, and a round patch at every junction and dead end.
void BuildRoads(SceneObject* root, const MapContent& map, const MapTerrain& terrain) {
    const size_t count = map.RoadPoints.size();
    // Links are kept in both directions, even for one-way roads, because a road looks the same
    // whichever way it is driven. The sets also merge a road that both of its ends list, so it is
    // not drawn twice.
    std::vector<std::set<size_t>> links(count);
    for (size_t i = 0; i < count; ++i)
        for (const auto* list : {&map.RoadPoints[i].Neighbours, &map.RoadPoints[i].OneWay})
            for (const std::string& name : *list) {
                int j = map.FindRoadPoint(name);
                // Unknown names and links from a point to itself are dropped, since neither gives
                // a strip to draw.
                if (j < 0 || static_cast<size_t>(j) == i) continue;
                links[i].insert(static_cast<size_t>(j));
                links[static_cast<size_t>(j)].insert(i);
            }
    // The height is left at 0 because the strip builder gets its heights from road.Ground.
    auto position = [&](size_t i) { return Vector3{map.RoadPoints[i].Position.X, 0, map.RoadPoints[i].Position.Z}; };
    // Links already laid, stored with the smaller index first so that 2 to 5 and 5 to 2 are the
    // same entry.
    std::set<std::pair<size_t, size_t>> drawn;
    engine::MeshBuilder strips;
    engine::MeshBuilder::RoadSettings road;
    road.Width = ROAD_WIDTH;
    road.EdgeWidth = ROAD_EDGE;
    road.Ground = [&terrain](float x, float z) { return terrain.Surface(x, z); };
    road.Step = 0.5f;
    road.Lift = 0.05f;
    // Follows a road from one point through the next for as long as the points have exactly two
    // links, and lays it as one strip. With a junction A, bends B and C and a dead end D, walk(A,
    // B) gives the single line A, B, C, D. It marks each link as drawn on the way, which is what
    // keeps the loops below from laying it again.
    auto walk = [&](size_t from, size_t next) {
        std::vector<Vector3> line{position(from)};
        size_t previous = from, at = next;
        while (true) {
            drawn.insert({std::min(previous, at), std::max(previous, at)});
            line.push_back(position(at));
            // Stops at a junction or dead end, or on coming back to the start. In the last case
            // the start has been added again, so a ring closes: 0, 1, 2, 0.
            if (links[at].size() != 2 || at == from) break;
            // The point has two links here and one of them is where the walk came from, so the
            // other is the way on.
            size_t onward = *links[at].begin() == previous ? *links[at].rbegin() : *links[at].begin();
            if (drawn.contains({std::min(at, onward), std::max(at, onward)})) break;
            previous = at;
            at = onward;
        }
        strips.Add(engine::MeshBuilder::Road(line, road));
    };
    // Chains are begun at their ends first. Begun at a bend in the middle, a chain would be cut in
    // two there and lose its mitre. What is left undrawn after this pass can only be closed rings.
    for (size_t i = 0; i < count; ++i)
        if (links[i].size() != 2)
            for (size_t j : links[i])
                if (!drawn.contains({std::min(i, j), std::max(i, j)})) walk(i, j);
    // Loops of two-road points only.
    for (size_t i = 0; i < count; ++i)
        for (size_t j : links[i])
            if (!drawn.contains({std::min(i, j), std::max(i, j)})) walk(i, j);
    AddMesh(Child(root, "Roads", Vector3::zero), strips.Build("Roads"), GROUND_BIAS);

    // Strips crossing at a junction leave their edge bands across it: a patch covers them.
    engine::MeshBuilder patches;
    // With these widths the radius is 0.65, slightly more than half the road plus its edge band,
    // so the bands are covered right across.
    auto patch = engine::MeshBuilder::Disc(ROAD_WIDTH * 0.5f + ROAD_EDGE + 0.03f, 14, ROAD);
    for (size_t i = 0; i < count; ++i) {
        // Points with two roads are already mitred inside a strip, and points with no road have
        // nothing to cover.
        if (links[i].size() == 2 || links[i].empty()) continue;
        Vector3 p = OnGround(terrain, map.RoadPoints[i].Position) + Vector3{0, road.Lift + 0.01f, 0};
        patches.Add(patch, engine::Matrix4x4::Translate(p));
    }
    AddMesh(Child(root, "RoadJunctions", Vector3::zero), patches.Build("RoadJunctions"), JUNCTION_BIAS);
}

// Merges houses, trees, rocks and fences into one mesh and the house decals into another, so that
// each can have its own bias. Ponds get objects of their own because their discs sit at each
// pond's water level and use other biases.
void BuildScenery(SceneObject* root, const MapContent& map, const MapTerrain& terrain) {
    engine::MeshBuilder scenery;
    engine::MeshBuilder decals;
    auto place = [&](const std::shared_ptr<engine::Mesh>& mesh, const MapContent::Building& b,
                     engine::MeshBuilder& into) {
        into.Add(mesh, engine::Matrix4x4::TRS(OnGround(terrain, b.Position), Quaternion::Euler(0, b.Angle, 0),
                                              {b.Scale, b.Scale, b.Scale}));
    };
    auto houseDecals = MapModels::HouseDecals();
    for (size_t i = 0; i < map.Houses.size(); ++i) {
        // The index serves as the variant, which House wraps, so colours repeat every three houses
        // and depend on the order in the map data.
        place(MapModels::House(static_cast<int>(i)), map.Houses[i], scenery);
        place(houseDecals, map.Houses[i], decals);
    }
    std::shared_ptr<engine::Mesh> trees[2] = {MapModels::Tree(0), MapModels::Tree(1)};
    // Two pointed trees, then a round one: indices 0 and 1 take the first model, 2 the second, 3
    // the first again.
    for (size_t i = 0; i < map.Trees.size(); ++i) place(trees[i % 3 == 2 ? 1 : 0], map.Trees[i], scenery);
    std::shared_ptr<engine::Mesh> rocks[3] = {MapModels::Rock(0), MapModels::Rock(1), MapModels::Rock(2)};
    for (size_t i = 0; i < map.Rocks.size(); ++i) place(rocks[i % 3], map.Rocks[i], scenery);
    for (const auto& fence : map.Fences)
        for (size_t i = 0; i + 1 < fence.Points.size(); ++i) {
            Vector3 a = OnGround(terrain, fence.Points[i]), b = OnGround(terrain, fence.Points[i + 1]);
            Vector3 span = b - a;
            float length = std::hypot(span.x, span.z);
            // Points that nearly coincide give no useful direction or section length.
            if (length < 0.05f) continue;
            // The span is split into equal sections as near 1.2 long as fit exactly, with at least
            // one: a span of 4 gives round(3.33) = 3 sections of 1.33.
            int sections = std::max(1, static_cast<int>(std::round(length / 1.2f)));
            // Turning by a positive angle about y swings +x towards -z, hence the minus sign: a
            // span along +z needs -90 degrees.
            float angle = std::atan2(-span.z, span.x) * engine::Mathf::Rad2Deg;
            auto section = MapModels::FenceSection(length / static_cast<float>(sections));
            for (int k = 0; k < sections; ++k) {
                Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(sections));
                // The straight line between the ends would cut through humps and hang over dips,
                // so each post is set on the ground again.
                p.y = terrain.Surface(p.x, p.z);
                scenery.Add(section, engine::Matrix4x4::TRS(p, Quaternion::Euler(0, angle, 0), Vector3::one));
            }
            // The last post.
            scenery.Add(MapModels::FenceSection(0.0f), engine::Matrix4x4::Translate(b));
        }
    AddMesh(Child(root, "Scenery", Vector3::zero), scenery.Build("Scenery"), STANDING_BIAS);
    AddMesh(Child(root, "SceneryDecals", Vector3::zero), decals.Build("SceneryDecals"), DECAL_BIAS);

    for (size_t i = 0; i < map.Ponds.size(); ++i) {
        const auto& pond = map.Ponds[i];
        // Asked of the terrain rather than read from the surface, which at this spot is the bottom
        // of the bowl.
        float level = terrain.WaterLevel(pond);
        SceneObject* water = Child(root, "Pond" + std::to_string(i), {pond.Position.X, level + 0.02f, pond.Position.Z});
        engine::MeshBuilder disc;
        disc.Add(engine::MeshBuilder::Disc(pond.Radius * 1.22f, 20, SHORE), engine::Matrix4x4::Translate({0, 0.02f, 0}));
        AddMesh(water, engine::MeshBuilder::Refined(*disc.Build("Shore"), 0.9f), GROUND_BIAS);
        // The offsets add up, with the shore 0.04 above the water level and the water 0.07. The
        // water also has the higher bias, so it paints over the shore and leaves a ring from 1.08
        // to 1.22 of the radius showing.
        SceneObject* surface = Child(water, "Water", {0, 0.05f, 0});
        // In small pieces, so the ground around sorts behind it.
        auto sheet = engine::MeshBuilder::Disc(pond.Radius * 1.08f, 20, WATER);
        AddMesh(surface, engine::MeshBuilder::Refined(*sheet, 0.7f), JUNCTION_BIAS);
    }
}

// Fills the root with the world and gives the controller what it needs of it. The points vector
// runs parallel to map.RoadPoints, so an index from FindRoadPoint fits both.
void BuildWorld(SceneObject* root, MapController* controller, const MapContent& map) {
    MapTerrain terrain(map);
    SceneObject* ground = Child(root, "Terrain", Vector3::zero);
    ground->Layer = engine::PhysicsLayers::MAP_COLLIDER;
    AddMesh(ground, terrain.Mesh(), 0.0f);
    ground->AddComponent<engine::MeshCollider>();

    BuildRoads(root, map, terrain);
    BuildScenery(root, map, terrain);

    // Road points, places and the vehicle are siblings: routes are their local positions.
    std::vector<RoadPoint*> points;
    for (const auto& data : map.RoadPoints)
        points.push_back(Child(root, data.Name, OnGround(terrain, data.Position))->AddComponent<RoadPoint>());
    // A second pass, because a point may name neighbours that come later in the list and must
    // exist first. Unlike the drawn roads, a one-way link is added only to the point that lists
    // it, so routes cannot use it backwards.
    for (size_t i = 0; i < map.RoadPoints.size(); ++i) {
        std::vector<engine::Ref<RoadPoint>> neighbours;
        for (const auto* list : {&map.RoadPoints[i].Neighbours, &map.RoadPoints[i].OneWay})
            for (const std::string& name : *list) neighbours.emplace_back(points[static_cast<size_t>(map.FindRoadPoint(name))]);
        points[i]->Neighbours = std::move(neighbours);
    }
    for (const auto& data : map.Places) {
        SceneObject* object = Child(root, data.Name, OnGround(terrain, data.Position));
        object->Layer = engine::PhysicsLayers::MARKERS;
        object->AddComponent<engine::SphereCollider>(0.8f, Vector3{0, 0.5f, 0});
        object->AddComponent<MapLocation>()->SetNearestRoadPoint(points[static_cast<size_t>(map.FindRoadPoint(data.NearestRoadPoint))]);
    }
    RoadPoint* centrePoint = points[static_cast<size_t>(map.FindRoadPoint(map.Centre.RoadPoint))];
    controller->RescueCentreRoadPoint = centrePoint;

    SceneObject* centre = Child(root, "RescueCentre", OnGround(terrain, map.Centre.Position),
                                Quaternion::Euler(0, map.Centre.Angle, 0));
    AddMesh(centre, MapModels::RescueCentre(), STANDING_BIAS);
    AddMesh(Child(centre, "Decals", Vector3::zero), MapModels::RescueCentreDecals(), DECAL_BIAS);
    centre->Layer = engine::PhysicsLayers::MARKERS;
    // Repeats the building's width and depth as numbers and reaches from the ground to 3.5, just
    // over the ridge at 3.45. Keep it in step with the model.
    centre->AddComponent<engine::BoxCollider>(Vector3{4.6f, 3.5f, 3.2f}, Vector3{0, 1.75f, 0});
    controller->SetRescueCentre(centre->GetComponent<engine::Transform>());

    // The truck waits at the centre's road point, facing down its first road.
    Vector3 start = OnGround(terrain, map.RoadPoints[static_cast<size_t>(map.FindRoadPoint(map.Centre.RoadPoint))].Position);
    Quaternion heading = Quaternion::identity;
    // Needs the neighbours filled in above. Two-way roads come before one-way ones in that list,
    // so the first entry is a two-way road if there is one.
    if (!centrePoint->Neighbours.empty() && centrePoint->Neighbours.front()) {
        const auto& next = map.RoadPoints[static_cast<size_t>(map.FindRoadPoint(centrePoint->Neighbours.front()->GetSceneObject().Name))];
        Vector3 toward{next.Position.X - start.x, 0, next.Position.Z - start.z};
        // Two points at the same spot give no direction to look along, so the truck then keeps the
        // identity heading. The y of toward is 0, which keeps the truck level.
        if (toward.SqrMagnitude() > 0) heading = Quaternion::LookRotation(toward);
    }
    SceneObject* vehicle = Child(root, "RescueVehicle", start, heading);
    vehicle->Layer = engine::PhysicsLayers::VEHICLE;
    AddMesh(vehicle, MapModels::RescueTruck(), STANDING_BIAS);
    AddMesh(Child(vehicle, "Decals", Vector3::zero), MapModels::RescueTruckDecals(), DECAL_BIAS);
    vehicle->AddComponent<engine::BoxCollider>(Vector3{0.9f, 1.0f, 1.5f}, Vector3{0, 0.5f, 0});
    vehicle->AddComponent<RescueVehicleController>();
}

// Makes a rig with the camera as its child, so the controller has two transforms to work with: the
// pivot on the ground and the eye that looks at the map.
CameraController* BuildCamera(engine::Scene& scene, const MapContent::Camera& view) {
    SceneObject* rig = scene.CreateObject("CameraRig");
    auto* pivot = rig->AddComponent<engine::Transform>();
    SceneObject* eye = rig->CreateChild("MainCamera");
    auto* eyeTransform = eye->AddComponent<engine::Transform>();
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->IsMain = true;
    camera->FieldOfView = 50.0f;
    camera->NearClipPlane = 0.5f;
    camera->FarClipPlane = 400.0f;
    camera->BackgroundColor = UiKit::SKY;
    auto* controller = rig->AddComponent<CameraController>();
    controller->SetRig(pivot, eyeTransform, camera);
    controller->SetLimits(view.Limits);
    controller->SetView({view.Pivot.X, 0, view.Pivot.Z}, {view.Pitch, view.Yaw, 0}, view.Distance);
    return controller;
}

} // namespace

void BuildMapScene(engine::Scene& scene) {
    // The map is seen looking along -z: the sun comes over the viewer's left shoulder.
    if (auto* engine = engine::Engine::Current())
        engine->GetOrAddSystem<engine::Scene3DRenderSystem>().Lighting().Direction =
            Quaternion::Euler(48.0f, 150.0f, 0.0f) * Vector3::forward;
    std::optional<MapContent> map = MapContent::Load();
    SceneObject* root = scene.CreateObject("MapWorld");
    root->AddComponent<engine::Transform>();
    auto* controller = root->AddComponent<MapController>();
    // The controller is added to the root beforehand because BuildWorld writes the rescue centre
    // into it.
    if (map) BuildWorld(root, controller, *map);
    controller->Camera = BuildCamera(scene, map ? map->View : MapContent::Camera{});
    // The truck is found by the name BuildWorld gave it; without a map there is none, and the
    // interface is handed a null vehicle.
    SceneObject* vehicle = root->Find("RescueVehicle");
    BuildMapInterface(scene, controller, vehicle ? vehicle->GetComponent<RescueVehicleController>() : nullptr);
    BuildMapAmbience(root);
}

} // namespace wildmend
