#pragma once
// Rasterised pictures of one renderer, by (picture, pixel size), least
// recently used first out when over budget. Large rasters are also kept in a
// folder on disk (when one is given), so that a later run, the next start of
// the game above all, reads them instead of rasterising them again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/CacheBudget.h"
#include "engine/render/Sprite.h"

namespace engine {

class Renderer;
class Texture;

// Under the renderer's CacheBudget with its text and shapes; SetBudget adds a
// cap of its own (tests).
class PictureCache final : public CacheBudget::Member {
public:
    // Rasters of at least this many pixels go to the folder: below it, reading
    // one back saves little over rasterising it.
    static constexpr int DISK_MIN_PIXELS = 32 * 32;
    static constexpr uintmax_t DEFAULT_DISK_BUDGET_BYTES = 32u << 20;

    explicit PictureCache(Renderer& renderer, CacheBudget* shared = nullptr);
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
    size_t Bytes() const override { return _bytes; }
    bool OldestUse(uint64_t& stamp) const override;
    void DropOldest() override;
    int Count() const { return static_cast<int>(_entries.size()); }
    // Rasterisations done so far, for tests of the cache.
    int RasterCount() const { return _rasterCount; }

    // The folder for large rasters (created when first written); empty: none.
    // Beyond the disk budget the files least recently used are removed.
    void SetDiskFolder(std::filesystem::path folder) { _diskFolder = std::move(folder); }
    const std::filesystem::path& DiskFolder() const { return _diskFolder; }
    void SetDiskBudget(uintmax_t bytes) { _diskBudget = bytes; }
    // Rasters read back from the folder so far.
    int DiskReadCount() const { return _diskReadCount; }

private:
    using Key = std::tuple<const SpriteSource*, int, int>;
    struct Entry {
        std::shared_ptr<const SpriteSource> Source; // keeps the key's address alive
        std::unique_ptr<Texture> Raster;
        std::list<Key>::iterator Use;
        uint64_t Stamp = 0;
    };
    std::unique_ptr<Texture> Rasterise(const SpriteSource& source, int width, int height);
    static uint64_t DiskKey(const SpriteSource& source, int width, int height);
    std::filesystem::path DiskPath(uint64_t key) const;
    std::unique_ptr<Texture> ReadFromDisk(uint64_t key, const SpriteSource& source);
    void WriteToDisk(uint64_t key, int width, int height, const unsigned char* argb);
    void Trim();

    Renderer& _renderer;
    std::map<Key, Entry> _entries;
    std::list<Key> _uses; // front: most recent
    std::map<const SpriteSource*, std::shared_ptr<const SpriteSource>> _failed;
    size_t _bytes = 0;
    size_t _budget = SIZE_MAX;
    CacheBudget* _shared;
    int _rasterCount = 0;
    std::filesystem::path _diskFolder;
    uintmax_t _diskBudget = DEFAULT_DISK_BUDGET_BYTES;
    int _diskReadCount = 0;
};

} // namespace engine
