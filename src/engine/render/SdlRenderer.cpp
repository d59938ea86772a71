#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

namespace {

SDL_Color ToSdl(Color c) {
    Color32 b = c.ToColor32();
    return {b.r, b.g, b.b, b.a};
}

SDL_FRect ToSdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace

SdlTexture::~SdlTexture() {
    if (_handle) SDL_DestroyTexture(_handle);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int width, int height, std::string& error) {
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
    if (!renderer->ResizeHeadless(width, height, error)) return nullptr;
    return renderer;
}

bool SdlRenderer::ResizeHeadless(int width, int height, std::string& error) {
    if (_window) {
        error = "a window's size follows the window";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error =
            "headless size must be positive, not " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* handle = SDL_CreateSoftwareRenderer(surface);
    if (!handle) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    // Textures belong to the old renderer.
    ReleaseCaches();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _surface = surface;
    _renderer = handle;
    Configure();
    return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync,
                                                          std::string& error) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* handle = SDL_CreateRenderer(window, -1, flags);
    if (!handle) handle = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!handle) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
    renderer->_renderer = handle;
    renderer->_window = window;
    renderer->Configure();
    return renderer;
}

void SdlRenderer::Configure() {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    ReleaseCaches();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

int SdlRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

std::string SdlRenderer::Describe() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    return std::string(_window ? "window" : "headless") + " (" + (info.name ? info.name : "?") + ")";
}

void SdlRenderer::Clear(Color color) {
    DrawTimer timer(*this);
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(_renderer);
}

bool SdlRenderer::BlendFillHeadless(const Rect& rect, Color32 c) {
    if (!_surface || _surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(_surface)) return false;
    // Beyond int range (or NaN) the casts below are undefined: SDL's own path takes those.
    constexpr float LIMIT = 1e9f;
    for (float v : {rect.x, rect.y, rect.width, rect.height})
        if (!(std::fabs(v) < LIMIT)) return false;
    // Whole pixels as the software renderer takes them: truncated, at least one wide.
    int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
    int x1 = x0 + std::max(static_cast<int>(rect.width), 1), y1 = y0 + std::max(static_cast<int>(rect.height), 1);
    int cx0 = 0, cy0 = 0, cx1 = _surface->w, cy1 = _surface->h;
    if (_clip[2] > 0) {
        cx0 = std::max(cx0, _clip[0]), cy0 = std::max(cy0, _clip[1]);
        cx1 = std::min(cx1, _clip[0] + _clip[2]), cy1 = std::min(cy1, _clip[1] + _clip[3]);
    }
    x0 = std::max(x0, cx0), y0 = std::max(y0, cy0), x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_RenderFlush(_renderer);
    // The software renderer's own blend, dst * (255 - a) / 255 + src * a / 255 a channel
    // (both divisions rounding down), red with blue and green apart in one word each:
    // the same pixels at a fraction of the cost. x / 255 == (x + 1 + (x >> 8)) >> 8 for
    // every product of two bytes.
    const Uint32 inverse = 255u - c.a;
    const Uint32 add = ((c.r * c.a / 255u) << 16) | ((c.g * c.a / 255u) << 8) | (c.b * c.a / 255u);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch);
        for (int x = x0; x < x1; ++x) {
            Uint32 p = row[x];
            Uint32 rb = (p & 0xFF00FFu) * inverse, g = (p & 0xFF00u) * inverse;
            rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
            g = ((g + 0x100u + ((g >> 8) & 0xFFFF00u)) >> 8) & 0xFF00u;
            row[x] = (rb | g) + add;
        }
    }
    return true;
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    DrawTimer timer(*this);
    SDL_Color c = ToSdl(color);
    if (c.a == 0 || rect.width <= 0 || rect.height <= 0) return;
    if (c.a < 255 && BlendFillHeadless(rect, {c.r, c.g, c.b, c.a})) return;
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_FRect r = ToSdl(rect);
    // An opaque colour looks the same unblended, and the software renderer fills it several times faster.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(_renderer, &r);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawGeometry(const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                               const Texture* texture) {
    DrawTimer timer(*this);
    if (!vertices || vertexCount < 3) return;
    SDL_Texture* handle = texture ? static_cast<const SdlTexture*>(texture)->Handle() : nullptr;
    if (handle) {
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
    }
    // Opaque untextured geometry (the 3D layer) skips blending: the software
    // renderer's blended triangle path costs several times the plain one.
    bool opaque = !handle;
    for (int i = 0; opaque && i < vertexCount; ++i) opaque = vertices[i].Color.a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    const int stride = static_cast<int>(sizeof(Vertex2D));
    SDL_RenderGeometryRaw(_renderer, handle, &vertices[0].Position.x, stride,
                          reinterpret_cast<const SDL_Color*>(&vertices[0].Color), stride, &vertices[0].Uv.x,
                          stride, vertexCount, indices, indices ? indexCount : 0, indices ? sizeof(int) : 0);
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawTexture(const Texture& texture, const Rect& dst, Color tint, const Rect* source) {
    DrawTimer timer(*this);
    const auto& sdlTexture = static_cast<const SdlTexture&>(texture);
    SDL_Texture* handle = sdlTexture.Handle();
    SDL_Color c = ToSdl(tint);
    if (c.a == 0 || dst.width == 0 || dst.height == 0) return;
    SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(handle, c.a);
    // Blending an opaque picture at full alpha changes nothing but costs the software blitter most of its time.
    SDL_SetTextureBlendMode(handle, sdlTexture.Opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect d = ToSdl(dst);
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (d.w < 0) {
        d.x += d.w;
        d.w = -d.w;
        flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_HORIZONTAL);
    }
    if (d.h < 0) {
        d.y += d.h;
        d.h = -d.h;
        flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_VERTICAL);
    }
    SDL_Rect src;
    if (source)
        src = {static_cast<int>(source->x), static_cast<int>(source->y), static_cast<int>(source->width),
               static_cast<int>(source->height)};
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(_renderer, handle, source ? &src : nullptr, &d);
    else
        SDL_RenderCopyExF(_renderer, handle, source ? &src : nullptr, &d, 0.0, nullptr, flip);
}

void SdlRenderer::DrawOpaqueTexture(const Texture& texture, const Rect& dst, const Rect& source) {
    DrawTimer timer(*this);
    SDL_Texture* handle = static_cast<const SdlTexture&>(texture).Handle();
    if (dst.width <= 0 || dst.height <= 0) return;
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                 static_cast<int>(source.height)};
    SDL_FRect d = ToSdl(dst);
    SDL_RenderCopyF(_renderer, handle, &src, &d);
}

void SdlRenderer::SetClip(std::optional<Rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        _clip[2] = 0;
        return;
    }
    Rect n = clip->Normalized();
    int x0 = static_cast<int>(std::floor(n.x)), y0 = static_cast<int>(std::floor(n.y));
    int x1 = static_cast<int>(std::ceil(n.XMax())), y1 = static_cast<int>(std::ceil(n.YMax()));
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    // SDL reads an empty clip as "no clip": keep a one-pixel one outside the screen instead.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &r);
    _clip[0] = r.x, _clip[1] = r.y, _clip[2] = r.w, _clip[3] = r.h;
}

void SdlRenderer::Present() {
    DrawTimer timer(*this);
    SDL_RenderPresent(_renderer);
}

std::unique_ptr<Texture> SdlRenderer::CreateTexture(int width, int height, const void* pixels, int pitch,
                                                    PixelFormat format) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    // ARGB8888 is the format both the software blitter and GPU drivers take without conversion.
    SDL_Texture* handle =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!handle) {
        Log::Error(std::string("Cannot create a texture of ") + std::to_string(width) + " x " +
                   std::to_string(height) + ": " + SDL_GetError());
        return nullptr;
    }
    bool filled;
    const void* argb = pixels;
    int argbPitch = pitch;
    std::vector<Uint32> converted;
    if (format == PixelFormat::Argb32) {
        filled = SDL_UpdateTexture(handle, nullptr, pixels, pitch) == 0;
    } else {
        converted.resize(static_cast<size_t>(width) * height);
        argb = converted.data();
        argbPitch = width * 4;
        filled = SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, pixels, pitch, SDL_PIXELFORMAT_ARGB8888,
                                   converted.data(), width * 4) == 0 &&
                 SDL_UpdateTexture(handle, nullptr, converted.data(), width * 4) == 0;
    }
    if (!filled) {
        // An empty texture would pass for the picture; the caller draws a placeholder instead.
        Log::Error(std::string("Cannot fill a texture of ") + std::to_string(width) + " x " +
                   std::to_string(height) + ": " + SDL_GetError());
        SDL_DestroyTexture(handle);
        return nullptr;
    }
    bool opaque = pitch >= width * 4;
    for (int y = 0; opaque && y < height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb) + static_cast<size_t>(y) * argbPitch);
        for (int x = 0; opaque && x < width; ++x)
            opaque = (row[x] >> 24) == 0xFF;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(handle, width, height, opaque);
}

bool SdlRenderer::ReadPixels(std::vector<Color32>& out) {
    int w = Width(), h = Height();
    out.assign(static_cast<size_t>(w) * h, Color32{});
    if (w <= 0 || h <= 0) return false;
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    int w = Width(), h = Height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        Log::Error("Cannot save the screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (ok) {
        std::error_code ignored;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log::Error("Cannot save the screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace engine
