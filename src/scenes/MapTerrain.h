#pragma once
// The map's ground: the content's height field, smoothed, with basins under the
// ponds and level pads under the buildings, meshed in fine cells over the play
// area that widen towards the horizon.
#include <memory>
#include <vector>

#include "engine/physics/TriangleBvh.h"
#include "scenes/MapContent.h"

namespace engine {
class Mesh;
}

namespace wildmend {

class MapTerrain {
public:
    explicit MapTerrain(const MapContent& map);

    // The height the ground is shaped to at (x, z).
    float Height(float x, float z) const;
    // The height of the meshed surface itself (what a ray down would hit).
    float Surface(float x, float z) const;
    // The water level of a pond.
    float WaterLevel(const MapContent::Pond& pond) const;
    const std::shared_ptr<engine::Mesh>& Mesh() const { return _mesh; }

private:
    struct Pad {
        float X, Z, Radius, Level;
    };
    float Field(float x, float z) const;
    void BuildMesh();

    const MapContent::Terrain& _terrain;
    std::vector<Pad> _pads;
    std::vector<MapContent::Pond> _ponds;
    std::vector<float> _pondLevels;
    std::shared_ptr<engine::Mesh> _mesh;
    engine::TriangleBvh _tree;
};

} // namespace wildmend
