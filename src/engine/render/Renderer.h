#pragma once
// The drawing interface every frame goes through. Coordinates are pixels of
// the drawable, y pointing down. SDL appears only in the backend (SdlRenderer).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class CacheBudget;
class PictureCache;
class ShapeCache;
class TextCache;
class Sprite;
struct TextStyle;

// How CreateTexture reads its pixels.
enum class PixelFormat {
    Rgba32, // bytes R, G, B, A in memory
    Argb32, // 32-bit words 0xAARRGGBB in native byte order
};

struct Vertex2D {
    Vector2 Position; // pixels, y down
    Color32 Color;
    Vector2 Uv; // 0..1 across the texture; ignored without one
};

// A picture uploaded to the renderer that made it; only that renderer may draw it.
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Approximate memory held, for cache budgets.
    size_t ByteSize() const { return static_cast<size_t>(_width) * _height * 4; }
    // Unique for the process's lifetime: a frame's fingerprint names textures
    // by it, since a new texture may take a freed one's address.
    uint64_t Serial() const { return _serial; }

protected:
    Texture(int width, int height);

private:
    int _width;
    int _height;
    uint64_t _serial;
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The drawable in pixels; follows window resizes.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // "window" or "headless", and the SDL render driver underneath.
    virtual std::string Describe() const = 0;

    virtual void Clear(Color color) = 0;
    // Alpha-blended solid rectangle.
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // Alpha-blended triangles; texture may be null for flat colours.
    virtual void DrawGeometry(const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                              const Texture* texture) = 0;
    // The texture (or its source part, in texels) stretched over dst, multiplied by tint.
    virtual void DrawTexture(const Texture& texture, const Rect& dst, Color tint = Color::white,
                             const Rect* source = nullptr) = 0;
    // A part of the texture the caller knows to be fully opaque, drawn at full
    // alpha: backends may skip blending it.
    virtual void DrawOpaqueTexture(const Texture& texture, const Rect& dst, const Rect& source) {
        DrawTexture(texture, dst, Color::white, &source);
    }
    // Drawing is limited to the rectangle until cleared with nullopt.
    virtual void SetClip(std::optional<Rect> clip) = 0;
    virtual void Present() = 0;

    // Straight (not premultiplied) alpha, rows of pitch bytes. Null on failure (logged).
    virtual std::unique_ptr<Texture> CreateTexture(int width, int height, const void* pixels, int pitch,
                                                   PixelFormat format = PixelFormat::Rgba32) = 0;

    // The frame drawn so far (call before Present), row-major, width * height.
    virtual bool ReadPixels(std::vector<Color32>& out) = 0;
    Color32 ReadPixel(int x, int y);
    // PNG of the frame drawn so far (call before Present). Logs and returns false on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    // Pictures by name, rasterised at the pixel size drawn (missing: placeholder).
    // rasterSize: the pixel size to rasterise at, when it differs from dst's.
    void DrawSprite(const Sprite& sprite, const Rect& dst, Color tint = Color::white,
                    Vector2 rasterSize = {});
    // Checkerboard for a picture that cannot be drawn.
    void DrawPlaceholder(const Rect& dst, float alpha = 1.0f);
    // Text laid out in style; returns its size in pixels. Missing font: nothing drawn.
    Vector2 DrawText(std::string_view text, const TextStyle& style, Vector2 topLeft, float alpha = 1.0f);
    Vector2 MeasureText(std::string_view text, const TextStyle& style);

    PictureCache& Pictures();
    TextCache& Texts();
    ShapeCache& Shapes();
    // The one memory budget of the three caches above (see CacheBudget).
    CacheBudget& Budget() { return *_budget; }
    // Lets go of every cached picture, text and shape (low memory); they are made again as drawn.
    void EmptyCaches();
    // Where the picture cache keeps large rasters between runs (see PictureCache);
    // kept when the caches are made again.
    void SetPictureFolder(std::filesystem::path folder);

    // Time spent inside the backend's drawing calls (clear, fills, geometry,
    // textures, present), summed while measuring is on. Off, it costs a branch
    // a call; rasterising pictures and text on a cache miss is not counted.
    void MeasureDrawTime(bool on) { _measuring = on; }
    double DrawSeconds() const { return _drawSeconds; }

    // A frame's fingerprint: between Begin and End every drawing call mixes what
    // it draws (its arguments, textures by serial) into one hash, so that two
    // frames with equal fingerprints have equal pixels. With draw false the calls
    // only mix and draw nothing: a frame compared this way costs no pixels.
    // False for backends that do not fingerprint (their frames always differ).
    virtual bool CanFingerprint() const { return false; }
    void BeginFingerprint(bool draw);
    uint64_t EndFingerprint();

protected:
    // Each drawing call of a backend calls this first with its op and arguments;
    // true: fingerprinting only, draw nothing.
    template <class... Parts> bool Fingerprint(int op, const Parts&... parts) {
        if (!_fingerprinting) return false;
        Mix(&op, sizeof op);
        (Mix(&parts, sizeof parts), ...);
        return !_fingerprintDraws;
    }
    void Mix(const void* bytes, size_t size);
    bool Fingerprinting() const { return _fingerprinting; }

    // Each drawing call of a backend opens one for its whole body.
    class DrawTimer {
    public:
        explicit DrawTimer(Renderer& renderer) : _renderer(renderer._measuring ? &renderer : nullptr) {
            if (_renderer) _start = std::chrono::steady_clock::now();
        }
        ~DrawTimer() {
            if (_renderer)
                _renderer->_drawSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
        }
        DrawTimer(const DrawTimer&) = delete;
        DrawTimer& operator=(const DrawTimer&) = delete;

    private:
        Renderer* _renderer;
        std::chrono::steady_clock::time_point _start;
    };

    // Backends call this first in their destructor: cached textures must go
    // before the device that made them.
    void ReleaseCaches();

private:
    // NOTE: before the caches, which leave it when they go.
    std::unique_ptr<CacheBudget> _budget;
    std::unique_ptr<PictureCache> _pictures;
    std::unique_ptr<TextCache> _texts;
    std::unique_ptr<ShapeCache> _shapes;
    std::filesystem::path _pictureFolder;
    bool _measuring = false;
    double _drawSeconds = 0;
    bool _fingerprinting = false;
    bool _fingerprintDraws = true;
    uint64_t _fingerprint = 0;
};

} // namespace engine
