#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Color.h"

namespace engine {

class Renderer;

// Draws a frame in OnRender: clears to BackgroundColor, runs the layers in
// order (3D at 0, UI at 100), saves a requested screenshot, presents.
// Without a renderer (no Display) nothing is drawn.
class RenderSystem : public EngineSystem {
public:
    static constexpr int LAYER_3D = 0;
    static constexpr int LAYER_UI = 100;
    // The sky of the palette, #BFE6F5.
    static constexpr Color DEFAULT_BACKGROUND{191.0f / 255.0f, 230.0f / 255.0f, 245.0f / 255.0f, 1.0f};

    RenderSystem() = default;

    // The render system of the current engine (installed on first use); null without an engine.
    static RenderSystem* Get();

    // Layers with equal order draw in the order they were added.
    int AddLayer(int order, std::function<void(Renderer&)> draw);
    void RemoveLayer(int id);

    // Saves the next rendered frame as PNG.
    void RequestScreenshot(std::string path);
    // Renders a frame now, saves it, presents it. False without a renderer or on failure.
    bool SaveScreenshotNow(const std::string& path);

    Renderer* GetRenderer() const { return _renderer; }
    // Set by the Display that owns the renderer; null detaches.
    void SetRenderer(Renderer* renderer) { _renderer = renderer; }

    // Runs nobody watches (random touches) draw only one frame in this many;
    // the frames between lay out their UI but draw no pixels. 1: every frame.
    void SetDrawInterval(int frames) { _drawInterval = frames < 1 ? 1 : frames; }
    // This frame's pixels are drawn: a renderer, and the frame is on the
    // interval or a screenshot waits for it.
    bool DrawsThisFrame() const;

    Color BackgroundColor = DEFAULT_BACKGROUND;
    // Off, frames are not drawn while the renderer stays to measure text with:
    // for runs that look at layouts but need no pixels.
    bool DrawFrames = true;
    int FramesRendered() const { return _framesRendered; }

    // A frame that would draw what the frame on screen shows (its fingerprint,
    // see Renderer, is the same) is neither drawn nor presented: the screen
    // keeps the last one. Off: every frame is drawn (frame benchmarks).
    bool SkipStillFrames = true;
    // The last OnRender found nothing changed since the frame before.
    bool LastFrameStill() const { return _lastStill; }
    // Frames left undrawn because nothing changed.
    int StillFrames() const { return _stillFrames; }
    // The next frame is drawn whatever it holds (the window's picture may be
    // lost, or a touch wants its answer seen).
    void Invalidate() { _invalid = true; }

    void OnRender() override;

    // Clears and draws the layers without presenting (tests read pixels after it).
    void DrawFrame();

private:
    void RunLayers();

    struct Layer {
        int Id;
        int Order;
        std::function<void(Renderer&)> Draw;
    };
    Renderer* _renderer = nullptr;
    std::vector<Layer> _layers;
    int _nextLayerId = 1;
    std::vector<std::string> _pendingScreenshots;
    int _framesRendered = 0;
    int _drawInterval = 1;
    uint64_t _shownFingerprint = 0;
    bool _shownKnown = false;
    // Drawn frames in a row equal to the one before: past the first, frames
    // are compared before drawing.
    int _equalStreak = 0;
    bool _lastStill = false;
    bool _invalid = false;
    int _stillFrames = 0;
};

} // namespace engine
