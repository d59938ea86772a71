#pragma once
// The map as data (assets/content/Map.json): the terrain's height field, the
// road network, the places where animals appear, the rescue centre, scenery
// and the camera's view and limits. The map scene is built from it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "map/CameraController.h"

namespace wildmend {

struct MapContent {
    // A point on the ground plane (y comes from the terrain).
    struct Spot {
        float X = 0;
        float Z = 0;
    };

    struct Terrain {
        // The height field: Rows[r][c] is the height at Origin + (c, r) * Spacing,
        // rows running along z; between samples it is smoothly interpolated and past
        // the edge it keeps the edge's value.
        Spot Origin;
        float Spacing = 4;
        std::vector<std::vector<float>> Rows;
        // The detailed ground covers the play area in cells of CellSize; beyond it
        // the cells widen out to Reach in every direction, over hills of FarHills.
        Spot PlayMin, PlayMax;
        float CellSize = 1.5f;
        float Reach = 120;
        float FarHills = 6;
    };

    struct RoadPoint {
        std::string Name;
        Spot Position;
        std::vector<std::string> Neighbours;
        // Neighbours this point leads to on purpose without a way back.
        std::vector<std::string> OneWay;
    };

    struct Place {
        std::string Name;
        Spot Position;
        std::string NearestRoadPoint;
    };

    struct Building {
        Spot Position;
        // Degrees about the vertical; 0 faces -z (towards the camera's usual view).
        float Angle = 0;
        float Scale = 1;
    };

    struct RescueCentre : Building {
        std::string RoadPoint;
    };

    struct Pond {
        Spot Position;
        float Radius = 3;
        float Depth = 0.6f;
    };

    struct Fence {
        std::vector<Spot> Points;
    };

    // The view the map opens with (the pivot on the ground, its turn and the zoom
    // distance) and the limits the player may move it within.
    struct Camera {
        Spot Pivot;
        float Distance = 30;
        float Pitch = 45;
        float Yaw = 180;
        CameraLimits Limits;
    };

    Terrain Ground;
    std::vector<RoadPoint> RoadPoints;
    std::vector<Place> Places;
    RescueCentre Centre;
    std::vector<Building> Houses;
    std::vector<Building> Trees;
    std::vector<Building> Rocks;
    std::vector<Pond> Ponds;
    std::vector<Fence> Fences;
    Camera View;

    // The index of the road point with that name, or -1.
    int FindRoadPoint(std::string_view name) const;

    // Reads the content; a field of the wrong type or out of range makes it fail
    // with `error` naming it.
    static std::optional<MapContent> FromJson(const nlohmann::ordered_json& json, std::string& error);
    // Loads "content/Map"; on failure logs an error line and yields nothing.
    static std::optional<MapContent> Load(std::string_view contentName = "content/Map");
};

} // namespace wildmend
