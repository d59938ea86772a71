#include "engine/render/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Larger than any drawable we expect; guards against absurd sizes from bad scales.
constexpr int MAX_RASTER_SIDE = 4096;

// A raster on disk: this header, then width x height pixels as the texture takes
// them (32-bit words 0xAARRGGBB), rows packed.
// The file's name is its key; the key and the sum say it is whole and current.
constexpr char DISK_MAGIC[8] = {'W', 'M', 'A', 'R', 'G', 'B', '0', '1'};
constexpr const char* DISK_EXTENSION = ".pixels";
struct DiskHeader {
    char Magic[8];
    uint64_t Key;
    uint32_t Width;
    uint32_t Height;
    uint64_t Sum;
};

uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// A cheap sum of the pixels (a torn or foreign file fails it), two words at a time.
uint64_t PixelSum(const unsigned char* pixels, size_t size) {
    uint64_t a = 1, b = 0;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        a += word;
        b += a;
    }
    return a ^ (b << 1);
}
} // namespace

PictureCache::PictureCache(Renderer& renderer, CacheBudget* shared) : _renderer(renderer), _shared(shared) {
    if (_shared) _shared->Add(this);
}

PictureCache::~PictureCache() {
    if (_shared) _shared->Remove(this);
    Clear();
}

const Texture* PictureCache::Get(const Sprite& sprite, int width, int height) {
    const auto& shared = sprite.SharedSource();
    if (!shared || !shared->Valid || _failed.count(shared.get())) return nullptr;
    if (!shared->IsSvg)
        width = height = 0; // one raster at the file's size
    else {
        width = std::clamp(width, 1, MAX_RASTER_SIDE);
        height = std::clamp(height, 1, MAX_RASTER_SIDE);
    }
    Key key{shared.get(), width, height};
    if (auto it = _entries.find(key); it != _entries.end()) {
        _uses.splice(_uses.begin(), _uses, it->second.Use);
        if (_shared) it->second.Stamp = _shared->Use();
        return it->second.Raster.get();
    }
    auto raster = Rasterise(*shared, width, height);
    if (!raster) {
        _failed.emplace(shared.get(), shared);
        return nullptr;
    }
    _bytes += raster->ByteSize();
    _uses.push_front(key);
    const Texture* result = raster.get();
    _entries.emplace(key, Entry{shared, std::move(raster), _uses.begin(), _shared ? _shared->Use() : 0});
    Trim();
    return result;
}

std::unique_ptr<Texture> PictureCache::Rasterise(const SpriteSource& source, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(source.Bytes.data(), static_cast<int>(source.Bytes.size()));
    if (source.IsSvg && source.NativeSize.x > 0 && source.NativeSize.y > 0) {
        // The rasteriser keeps the picture's aspect and fits it inside the size
        // asked for; for a stretched draw, cover the size instead, so the
        // picture is only ever shrunk along one axis, never enlarged.
        float scale = std::max(width / source.NativeSize.x, height / source.NativeSize.y);
        // Clamped as floats: a very long, thin picture would overflow an int.
        auto side = [&](float native) {
            return static_cast<int>(
                std::clamp(std::ceil(native * scale - 0.01f), 1.0f, static_cast<float>(MAX_RASTER_SIDE)));
        };
        width = side(source.NativeSize.x);
        height = side(source.NativeSize.y);
    }
    const bool onDisk = !_diskFolder.empty() && source.IsSvg && width * height >= DISK_MIN_PIXELS;
    const uint64_t diskKey = onDisk ? DiskKey(source, width, height) : 0;
    if (onDisk) {
        std::error_code ignored;
        if (fs::exists(DiskPath(diskKey), ignored))
            if (auto texture = ReadFromDisk(diskKey, source)) {
                if (rw) SDL_RWclose(rw);
                return texture;
            }
    }
    SDL_Surface* surface = nullptr;
    if (rw) surface = source.IsSvg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    if (rw) SDL_RWclose(rw);
    ++_rasterCount;
    if (!surface) {
        Assets::WarnOnce("picture:" + source.Name, "Picture " + source.Name + " does not parse (" +
                                                       source.Path + ": " + SDL_GetError() +
                                                       "); drawing a placeholder");
        return nullptr;
    }
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    std::unique_ptr<Texture> texture;
    if (rgba && onDisk) {
        // Converted here once, for the texture and for the file alike.
        std::vector<unsigned char> argb(static_cast<size_t>(rgba->w) * rgba->h * 4);
        if (SDL_ConvertPixels(rgba->w, rgba->h, SDL_PIXELFORMAT_RGBA32, rgba->pixels, rgba->pitch,
                              SDL_PIXELFORMAT_ARGB8888, argb.data(), rgba->w * 4) == 0) {
            texture = _renderer.CreateTexture(rgba->w, rgba->h, argb.data(), rgba->w * 4, PixelFormat::Argb32);
            if (texture) WriteToDisk(diskKey, rgba->w, rgba->h, argb.data());
        }
    } else if (rgba) {
        texture = _renderer.CreateTexture(rgba->w, rgba->h, rgba->pixels, rgba->pitch, PixelFormat::Rgba32);
    }
    if (rgba && rgba != surface) SDL_FreeSurface(rgba);
    SDL_FreeSurface(surface);
    if (!texture)
        Assets::WarnOnce("picture:" + source.Name,
                         "Picture " + source.Name + " could not be made into a texture");
    return texture;
}

uint64_t PictureCache::DiskKey(const SpriteSource& source, int width, int height) {
    // Another picture, size or rasteriser gives another file.
    const SDL_version* rasteriser = IMG_Linked_Version();
    const uint32_t numbers[5] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height), rasteriser->major,
                                 rasteriser->minor, rasteriser->patch};
    uint64_t key = Fnv(0xcbf29ce484222325ull, DISK_MAGIC, sizeof DISK_MAGIC);
    key = Fnv(key, numbers, sizeof numbers);
    return Fnv(key, source.Bytes.data(), source.Bytes.size());
}

fs::path PictureCache::DiskPath(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return _diskFolder / (std::string(name) + DISK_EXTENSION);
}

std::unique_ptr<Texture> PictureCache::ReadFromDisk(uint64_t key, const SpriteSource& source) {
    const fs::path file = DiskPath(key);
    std::ifstream in(file, std::ios::binary);
    DiskHeader header{};
    std::unique_ptr<unsigned char[]> pixels; // every byte is read: left unset until then
    size_t size = 0;
    bool whole = static_cast<bool>(in.read(reinterpret_cast<char*>(&header), sizeof header)) &&
                 std::memcmp(header.Magic, DISK_MAGIC, sizeof DISK_MAGIC) == 0 && header.Width > 0 &&
                 header.Height > 0 && header.Width <= MAX_RASTER_SIDE && header.Height <= MAX_RASTER_SIDE &&
                 header.Key == key;
    if (whole) {
        size = static_cast<size_t>(header.Width) * header.Height * 4;
        pixels.reset(new unsigned char[size]);
        whole = static_cast<bool>(in.read(reinterpret_cast<char*>(pixels.get()), static_cast<std::streamsize>(size))) &&
                in.peek() == std::char_traits<char>::eof() && PixelSum(pixels.get(), size) == header.Sum;
    }
    in.close();
    std::error_code ignored;
    if (!whole) {
        Assets::WarnOnce("picture-file:" + file.string(), "Picture file " + file.string() + " is damaged; rasterising " +
                                                              source.Name + " again");
        fs::remove(file, ignored);
        return nullptr;
    }
    auto texture = _renderer.CreateTexture(static_cast<int>(header.Width), static_cast<int>(header.Height),
                                           pixels.get(), static_cast<int>(header.Width) * 4, PixelFormat::Argb32);
    if (texture) {
        ++_diskReadCount;
        // Used now: the last to go when over the disk budget.
        fs::last_write_time(file, fs::file_time_type::clock::now(), ignored);
    }
    return texture;
}

void PictureCache::WriteToDisk(uint64_t key, int width, int height, const unsigned char* pixels) {
    const fs::path file = DiskPath(key);
    const size_t size = static_cast<size_t>(width) * height * 4;
    std::error_code error;
    fs::create_directories(_diskFolder, error);
    DiskHeader header{};
    std::memcpy(header.Magic, DISK_MAGIC, sizeof DISK_MAGIC);
    header.Key = key;
    header.Width = static_cast<uint32_t>(width);
    header.Height = static_cast<uint32_t>(height);
    header.Sum = PixelSum(pixels, size);
    // Written aside and renamed: a kill mid-write never leaves a part under the real name.
    fs::path partial = file;
    partial += ".part" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(pixels), static_cast<std::streamsize>(size));
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) fs::rename(partial, file, error);
    // To the nanosecond: the file system's own stamps can tie files written close together.
    if (!error) fs::last_write_time(file, fs::file_time_type::clock::now(), error);
    if (error) {
        fs::remove(partial, error);
        Assets::WarnOnce("picture-folder:" + _diskFolder.string(),
                         "Pictures cannot be kept in " + _diskFolder.string() + "; they are rasterised at every start");
        return;
    }
    // Over the budget, the files used longest ago go, and parts left by a killed run.
    struct Kept {
        fs::path Path;
        uintmax_t Size;
        fs::file_time_type Used;
    };
    std::vector<Kept> kept;
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(_diskFolder, error)) {
        const fs::path& path = entry.path();
        if (path.extension() == DISK_EXTENSION) {
            kept.push_back({path, entry.file_size(error), entry.last_write_time(error)});
            total += kept.back().Size;
        } else if (path.extension().string().rfind(".part", 0) == 0) {
            fs::remove(path, error);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.Used < b.Used; });
    for (const Kept& old : kept) {
        if (total <= _diskBudget) break;
        if (old.Path == file) continue;
        fs::remove(old.Path, error);
        total -= old.Size;
    }
}

void PictureCache::Trim() {
    while (_bytes > _budget && _uses.size() > 1) DropOldest();
    if (_shared) _shared->Trim();
}

bool PictureCache::OldestUse(uint64_t& stamp) const {
    if (_uses.empty()) return false;
    stamp = _entries.at(_uses.back()).Stamp;
    return true;
}

void PictureCache::DropOldest() {
    if (_uses.empty()) return;
    auto it = _entries.find(_uses.back());
    _bytes -= it->second.Raster->ByteSize();
    _entries.erase(it);
    _uses.pop_back();
}

void PictureCache::Clear() {
    _entries.clear();
    _uses.clear();
    _failed.clear();
    _bytes = 0;
}

void PictureCache::SetBudget(size_t bytes) {
    _budget = bytes;
    Trim();
}

} // namespace engine
