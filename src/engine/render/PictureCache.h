#pragma once
// Rasterised pictures of one renderer, by (picture, pixel size), least
// recently used first out when over budget.
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/Sprite.h"

namespace engine {

class Renderer;
class Texture;

class PictureCache {
public:
    static constexpr size_t DEFAULT_BUDGET_BYTES = 96u << 20;

    explicit PictureCache(Renderer& renderer) : _renderer(renderer) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture rasterised at width x height pixels (SVG; a PNG keeps its own
    // size and is scaled when drawn). Null when it cannot be drawn: invalid, or
    // it failed to rasterise (logged once per picture).
    const Texture* Get(const Sprite& sprite, int width, int height);

    void Clear();
    void SetBudget(size_t bytes);
    size_t ByteSize() const { return _bytes; }
    int Count() const { return static_cast<int>(_entries.size()); }
    // Rasterisations done so far (misses), for tests of the cache.
    int RasterCount() const { return _rasterCount; }

private:
    using Key = std::tuple<const SpriteSource*, int, int>;
    struct Entry {
        std::shared_ptr<const SpriteSource> Source; // keeps the key's address alive
        std::unique_ptr<Texture> Raster;
        std::list<Key>::iterator Use;
    };
    std::unique_ptr<Texture> Rasterise(const SpriteSource& source, int width, int height);
    void Trim();

    Renderer& _renderer;
    std::map<Key, Entry> _entries;
    std::list<Key> _uses; // front: most recent
    std::map<const SpriteSource*, std::shared_ptr<const SpriteSource>> _failed;
    size_t _bytes = 0;
    size_t _budget = DEFAULT_BUDGET_BYTES;
    int _rasterCount = 0;
};

} // namespace engine
