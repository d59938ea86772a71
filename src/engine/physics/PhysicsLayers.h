#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The named physics layers (0..31). A SceneObject's Layer is an index into this table and
// a layer mask has bit n set for layer n.
class PhysicsLayers {
public:
    static constexpr int MAX_LAYERS = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int MAP_COLLIDER = 1;
    static constexpr int UI = 2;
    static constexpr int VEHICLE = 3;
    static constexpr int MARKERS = 4;
    static constexpr int ALL_LAYERS = ~0;

    // -1 for a name that is not in the table.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or outside 0..31.
    static std::string LayerToName(int layer);
    // Names a layer (games add their own); false for a layer outside 0..31, an empty name or
    // a name another layer already has.
    static bool SetLayerName(int layer, std::string_view name);
    // The mask of the named layers; unknown names are left out (with a warning).
    static int GetMask(std::initializer_list<std::string_view> names);
    // Bit for one layer; 0 outside 0..31.
    static int LayerBit(int layer);
};

} // namespace engine
