#pragma once
// The screen the game draws to: a window, or an offscreen surface when
// headless. Owns the renderer and pumps the platform's events.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"

union SDL_Event;

namespace engine {

class Engine;
class Renderer;
class RenderSystem;

struct DisplayConfig {
    bool Headless = false;
    int Width = 540;
    int Height = 960;
    std::string Title = "Wildmend";
    // Window only: wait for the screen's refresh on present.
    bool VSync = true;
};

class Display : public EngineSystem {
public:
    // Opens the window (or the headless surface), makes its renderer and
    // installs the RenderSystem drawing to it. On failure returns null and sets
    // error to one line for the player (it names --headless).
    static Display* Install(Engine& engine, const DisplayConfig& config, std::string& error);
    // The display of the current engine, or null.
    static Display* Get();

    ~Display() override;

    bool IsHeadless() const { return _config.Headless; }
    // The drawable in pixels.
    int Width() const;
    int Height() const;
    // The window in the platform's window units (differs from the drawable on
    // high-DPI screens); the headless size otherwise.
    int WindowWidth() const;
    int WindowHeight() const;
    Renderer& GetRenderer() const { return *_renderer; }

    // A new size: the window is resized (the platform may refuse), the
    // headless surface is replaced. False with a log line on failure.
    bool Resize(int width, int height);

    // Every platform event is handed to the listeners after the display has
    // seen it (see SdlEvents.h; the same list).
    int AddEventListener(std::function<void(const SDL_Event&)> listener);
    void RemoveEventListener(int id);

    // Window close asks the engine to quit; Escape (or the phone's back key)
    // goes to the UI as a back press (see BackHandler); resizes take effect; a
    // reset graphics device has its cached textures made again. The app sent
    // to the background, or its window hidden or unfocused, pauses the engine
    // until all of those are undone; low memory empties the caches. Touches,
    // keys and the window shown again redraw the next frame.
    void OnPumpEvents() override;
    void OnLowMemory() override;
    void OnShutdown() override;

    // For the run loop of a window, after a frame: while the engine is away or
    // the last frame was still (nothing drawn), waits for the next platform
    // event, at most IDLE_STEP_SECONDS (AWAY_STEP_SECONDS away), so that
    // a still screen is looked at a few times a second and a touch is seen at
    // once. Returns at once otherwise, and always when headless or in the browser.
    static constexpr double IDLE_STEP_SECONDS = 0.1;
    static constexpr double AWAY_STEP_SECONDS = 0.5;
    // Moving frames are at most 60 a second.
    static constexpr unsigned FRAME_CAP_MS = 16;
    void WaitWhileIdle();

    struct Backend;
    // Only Install makes displays.
    class Key {
        friend class Display;
        Key() = default;
    };
    Display(Key, Engine& engine, const DisplayConfig& config);

private:
    void HandleEvent(const SDL_Event& event);
    // One reason for being away comes or goes; the engine is paused while any holds.
    enum AwayReason : unsigned { AWAY_BACKGROUND = 1, AWAY_HIDDEN = 2, AWAY_UNFOCUSED = 4 };
    void SetAway(AwayReason reason, bool away);
    void Redraw();
    unsigned _away = 0;
    uint64_t _lastFrameTicks = 0;

    Engine& _engine;
    DisplayConfig _config;
    std::unique_ptr<Backend> _backend;
    std::unique_ptr<Renderer> _renderer;
    RenderSystem* _renderSystem = nullptr;
};

} // namespace engine
