#pragma once
// Soft-edged rounded rectangles (fill, border, drop shadow) rasterised once
// into textures and drawn as pictures. Blending triangles with feathered edges
// every frame costs the software renderer more than the rest of a frame.
//
// A shape wide or tall enough is kept as a nine-slice: corners and edges at
// their drawn size, one middle row and column stretched to any size, so a
// panel that grows or breathes reuses one small texture.
#include <array>
#include <cstdint>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/CacheBudget.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Renderer;
class Texture;

// What a rounded rectangle looks like, in pixels; colours straight alpha.
struct ShapeLook {
    float Radius = 0;
    float Border = 0; // 0: no border layer, Fill is the whole shape
    Color32 Fill;
    Color32 Edge;
    bool Shadow = false;
    Color32 Shade;
    Vector2 ShadowOffset;
    float ShadowSoftness = 1; // the shadow fades over this width, half inside and half outside
};

// Under the renderer's CacheBudget with its pictures and text; SetBudget adds
// a cap of its own (tests).
class ShapeCache final : public CacheBudget::Member {
public:
    explicit ShapeCache(Renderer& renderer, CacheBudget* shared = nullptr);
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // The shape over rect (pixels), its shadow around it, all faded by alpha.
    void Draw(const Rect& rect, const ShapeLook& look, float alpha);

    void Clear();
    void SetBudget(size_t bytes);
    size_t ByteSize() const { return _bytes; }
    size_t Bytes() const override { return _bytes; }
    bool OldestUse(uint64_t& stamp) const override;
    void DropOldest() override;
    int Count() const { return static_cast<int>(_entries.size()); }
    // Rasterisations done so far (misses), for tests of the cache.
    int RasterCount() const { return _rasterCount; }

private:
    // Everything a texture's pixels depend on, sizes and positions in eighths of a pixel.
    using Key = std::array<int, 14>;
    struct Entry {
        std::unique_ptr<Texture> Raster;
        Color32 Middle; // the stretched middle's one texel, drawn as a plain fill
        // Per texel row, the longest run of opaque texels [first, end): drawn unblended.
        std::vector<std::pair<int, int>> OpaqueRuns;
        std::list<Key>::iterator Use;
        uint64_t Stamp = 0;
    };
    void DrawPiece(const Entry& entry, const Rect& source, const Rect& target, float alpha);
    void Trim();

    Renderer& _renderer;
    std::map<Key, Entry> _entries;
    std::list<Key> _uses; // front: most recent
    size_t _bytes = 0;
    size_t _budget = SIZE_MAX;
    CacheBudget* _shared;
    int _rasterCount = 0;
};

} // namespace engine
