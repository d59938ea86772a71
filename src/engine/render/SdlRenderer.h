#pragma once
// Backend header: the Renderer on SDL's 2D renderer, for a window (hardware
// accelerated where available) or headless (the software renderer drawing to
// an offscreen surface, needing no video driver).
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* handle, int width, int height, bool opaque)
        : Texture(width, height), _handle(handle), _opaque(opaque) {}
    ~SdlTexture() override;
    SDL_Texture* Handle() const { return _handle; }
    // Every texel has full alpha: drawn at full alpha it needs no blending.
    bool Opaque() const { return _opaque; }

private:
    SDL_Texture* _handle;
    bool _opaque;
};

class SdlRenderer : public Renderer {
public:
    static std::unique_ptr<SdlRenderer> CreateHeadless(int width, int height, std::string& error);
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool vsync, std::string& error);
    ~SdlRenderer() override;

    int Width() const override;
    int Height() const override;
    std::string Describe() const override;
    bool CanFingerprint() const override { return true; }

    void Clear(Color color) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawGeometry(const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                      const Texture* texture) override;
    void DrawTexture(const Texture& texture, const Rect& dst, Color tint, const Rect* source) override;
    void DrawOpaqueTexture(const Texture& texture, const Rect& dst, const Rect& source) override;
    void SetClip(std::optional<Rect> clip) override;
    void Present() override;
    std::unique_ptr<Texture> CreateTexture(int width, int height, const void* pixels, int pitch,
                                           PixelFormat format) override;
    bool ReadPixels(std::vector<Color32>& out) override;
    bool SaveScreenshot(const std::string& path) override;

    // Headless only: a new offscreen surface of the size (cached pictures go).
    bool ResizeHeadless(int width, int height, std::string& error);
    SDL_Renderer* Handle() const { return _renderer; }

private:
    SdlRenderer() = default;
    void Configure();
    bool BlendFillHeadless(const Rect& rect, Color32 color);
    bool FillTrianglesHeadless(const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount);
    void FillTriangleHeadless(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
    // The part of the headless surface drawing may touch: the clip within the surface.
    void ClipBounds(int& x0, int& y0, int& x1, int& y1) const;

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr; // headless target
    SDL_Window* _window = nullptr;
    // The clip in pixels; w 0: none.
    int _clip[4] = {0, 0, 0, 0};
};

} // namespace engine
