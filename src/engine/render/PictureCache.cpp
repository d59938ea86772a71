#include "engine/render/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Larger than any drawable we expect; guards against absurd sizes from bad scales.
constexpr int MAX_RASTER_SIDE = 4096;
} // namespace

PictureCache::~PictureCache() {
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
        return it->second.Raster.get();
    }
    auto raster = Rasterise(*shared, width, height);
    ++_rasterCount;
    if (!raster) {
        _failed.emplace(shared.get(), shared);
        return nullptr;
    }
    _bytes += raster->ByteSize();
    _uses.push_front(key);
    const Texture* result = raster.get();
    _entries.emplace(key, Entry{shared, std::move(raster), _uses.begin()});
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
    SDL_Surface* surface = nullptr;
    if (rw) surface = source.IsSvg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    if (rw) SDL_RWclose(rw);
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
    if (rgba) {
        texture = _renderer.CreateTexture(rgba->w, rgba->h, rgba->pixels, rgba->pitch, PixelFormat::Rgba32);
        if (rgba != surface) SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(surface);
    if (!texture)
        Assets::WarnOnce("picture:" + source.Name,
                         "Picture " + source.Name + " could not be made into a texture");
    return texture;
}

void PictureCache::Trim() {
    // The newest entry stays even when it alone is over budget.
    while (_bytes > _budget && _uses.size() > 1) {
        auto it = _entries.find(_uses.back());
        _bytes -= it->second.Raster->ByteSize();
        _entries.erase(it);
        _uses.pop_back();
    }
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
