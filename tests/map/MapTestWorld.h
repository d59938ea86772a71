#pragma once
// A small map for the map components: the animal world (manual clock, animal
// manager) plus a map root with its controller, road points, places and a flat
// ground at y = 0 on "MapCollider", all built by the test.
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene3d/Transform.h"
#include "map/MapController.h"
#include "map/MapLocation.h"
#include "map/RescueVehicleController.h"
#include "map/RoadPoint.h"

namespace wildmend::testing {

class MapTestWorld : public AnimalWorld {
protected:
    void SetUp() override {
        AnimalWorld::SetUp();
        RescueVehicleController::ResetSharedState();
        Root = GetEngine().CreateObject("MapWorld");
        Root->AddComponent<engine::Transform>();
        Map = Root->AddComponent<MapController>();
    }
    void TearDown() override {
        AnimalWorld::TearDown();
        RescueVehicleController::ResetSharedState();
    }

    // Ground for the snaps: the top of a wide slab at y = height.
    void AddGround(float height = 0) {
        engine::SceneObject* ground = GetEngine().CreateObject("Ground");
        ground->Layer = engine::PhysicsLayers::MAP_COLLIDER;
        ground->AddComponent<engine::Transform>(engine::Vector3{0, height - 0.5f, 0});
        ground->AddComponent<engine::BoxCollider>(engine::Vector3{400, 1, 400});
    }

    RoadPoint* Point(const std::string& name, engine::Vector3 position) {
        engine::SceneObject* object = Root->CreateChild(name);
        object->AddComponent<engine::Transform>(position);
        auto* point = object->AddComponent<RoadPoint>();
        point->Neighbours.clear();
        return point;
    }
    // A road from a to b; both ways unless oneWay.
    static void Link(RoadPoint* a, RoadPoint* b, bool oneWay = false) {
        a->Neighbours.emplace_back(b);
        if (!oneWay) b->Neighbours.emplace_back(a);
    }
    MapLocation* Place(const std::string& name, engine::Vector3 position, RoadPoint* nearest) {
        engine::SceneObject* object = Root->CreateChild(name);
        object->AddComponent<engine::Transform>(position);
        auto* place = object->AddComponent<MapLocation>();
        place->SetNearestRoadPoint(nearest);
        return place;
    }
    RescueVehicleController* Vehicle(engine::Vector3 position) {
        engine::SceneObject* object = Root->CreateChild("RescueVehicle");
        auto* transform = object->AddComponent<engine::Transform>(position);
        VehicleTransform = transform;
        return object->AddComponent<RescueVehicleController>();
    }
    // Runs the map's start-up: settles the places and places the animals.
    void StartMap() {
        for (int i = 0; i < 60 && !Map->IsStarted(); ++i) Step(1);
        ASSERT_TRUE(Map->IsStarted());
    }

    engine::SceneObject* Root = nullptr;
    MapController* Map = nullptr;
    engine::Transform* VehicleTransform = nullptr;
};

} // namespace wildmend::testing
