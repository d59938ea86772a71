/*
 * Holds the single table that links layer numbers to names, and builds bit masks from either.
 * Lookups scan the table in index order, and SetLayerName keeps names unique so that a lookup has
 * one answer.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

#include <array>

namespace engine {

namespace {

// Filled on first use, so it is ready even for callers running during static initialisation. Slots
// not set here hold empty strings.
std::array<std::string, PhysicsLayers::MAX_LAYERS>& Names() {
    static std::array<std::string, PhysicsLayers::MAX_LAYERS> names = [] {
        std::array<std::string, PhysicsLayers::MAX_LAYERS> table;
        table[PhysicsLayers::DEFAULT] = "Default";
        table[PhysicsLayers::MAP_COLLIDER] = "MapCollider";
        table[PhysicsLayers::UI] = "UI";
        table[PhysicsLayers::VEHICLE] = "Vehicle";
        table[PhysicsLayers::MARKERS] = "Markers";
        return table;
    }();
    return names;
}

} // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed slot.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < MAX_LAYERS; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
    if (layer < 0 || layer >= MAX_LAYERS) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool PhysicsLayers::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= MAX_LAYERS || name.empty()) return false;
    int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed and succeeds.
    if (existing >= 0 && existing != layer) return false;
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

int PhysicsLayers::LayerBit(int layer) {
    if (layer < 0 || layer >= MAX_LAYERS) return 0;
    // The shift is unsigned because layer 31 reaches the sign bit; its mask is a negative int.
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

// With the initial names, "UI" and "Vehicle" give 4 | 8 = 12. If no name is known the mask is 0,
// which matches no layer.
int PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("Physics layer \"" + std::string(name) + "\" does not exist");
            continue;
        }
        mask |= 1u << static_cast<unsigned>(layer);
    }
    return static_cast<int>(mask);
}

} // namespace engine
