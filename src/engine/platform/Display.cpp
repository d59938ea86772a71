#include "engine/platform/Display.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/CacheBudget.h"
#include "engine/render/PictureCache.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/EventSystem.h"

namespace engine {

struct Display::Backend {
    SDL_Window* Window = nullptr;
    Uint32 Subsystems = 0;

    ~Backend() {
        if (Window) SDL_DestroyWindow(Window);
        if (Subsystems) SDL_QuitSubSystem(Subsystems);
    }
};

namespace {

std::string WindowError(const std::string& what) {
    return "Cannot open a window (" + what + "); run with --headless to play without a display.";
}

} // namespace

Display::Display(Key, Engine& engine, const DisplayConfig& config) : _engine(engine), _config(config) {}

Display* Display::Get() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<Display>() : nullptr;
}

Display* Display::Install(Engine& engine, const DisplayConfig& config, std::string& error) {
    if (engine.GetSystem<Display>()) {
        error = "A display is already open.";
        return nullptr;
    }
    if (config.Width <= 0 || config.Height <= 0) {
        error = "The display size must be positive, not " + std::to_string(config.Width) + " x " +
                std::to_string(config.Height) + ".";
        return nullptr;
    }
    auto backend = std::make_unique<Backend>();
    std::unique_ptr<SdlRenderer> renderer;
    if (config.Headless) {
        // Nothing may reach for a display server or a sound card.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            error = std::string("Cannot start SDL events: ") + SDL_GetError();
            return nullptr;
        }
        backend->Subsystems = SDL_INIT_EVENTS;
        std::string why;
        renderer = SdlRenderer::CreateHeadless(config.Width, config.Height, why);
        if (!renderer) {
            error = "Cannot draw headless: " + why;
            return nullptr;
        }
    } else {
#if defined(__linux__) && !defined(__ANDROID__)
        // No display server to talk to: say so before SDL's probing prints its own complaints.
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
            error = WindowError("no display found");
            return nullptr;
        }
#endif
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
        // A phone's back key comes to the game as a key (a back press for the
        // screens) instead of closing the app behind its back.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // Going to the background is seen by the game's own loop at once (it
        // commits and falls silent, then waits), not after SDL's pump has
        // blocked until the app is back.
        SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = WindowError(SDL_GetError());
            return nullptr;
        }
        backend->Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        // With no display server SDL falls back to drivers that show nothing;
        // a window nobody can see is no window, unless it was asked for (tests).
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
        bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
        if (invisible && !(wanted && SDL_strcasecmp(wanted, driver) == 0)) {
            error = WindowError("no display found");
            return nullptr;
        }
        int width = config.Width, height = config.Height;
#ifdef __EMSCRIPTEN__
        // The page sizes the canvas to the screen; the window takes its size.
        double cssWidth = 0, cssHeight = 0;
        if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
            cssWidth >= 1 && cssHeight >= 1) {
            width = static_cast<int>(cssWidth);
            height = static_cast<int>(cssHeight);
        }
#endif
        backend->Window =
            SDL_CreateWindow(config.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!backend->Window) {
            error = WindowError(SDL_GetError());
            return nullptr;
        }
        std::string why;
        renderer = SdlRenderer::CreateForWindow(backend->Window, config.VSync, why);
        if (!renderer) {
            error = WindowError(why);
            return nullptr;
        }
    }
    Display* display = engine.AddSystem<Display>(Key{}, engine, config);
    display->_backend = std::move(backend);
    display->_renderer = std::move(renderer);
    engine.GetOrAddSystem<SdlEvents>();
    display->_renderSystem = &engine.GetOrAddSystem<RenderSystem>();
    display->_renderSystem->SetRenderer(display->_renderer.get());
    Log::Info("Display: " + display->_renderer->Describe() + ", " + std::to_string(display->Width()) + " x " +
              std::to_string(display->Height()));
    return display;
}

Display::~Display() {
    // The renderer (and its cached textures) before the window it draws to.
    _renderer.reset();
    _backend.reset();
}

int Display::Width() const {
    return _renderer->Width();
}
int Display::Height() const {
    return _renderer->Height();
}

int Display::WindowWidth() const {
    if (!_backend->Window) return Width();
    int w = 0, h = 0;
    SDL_GetWindowSize(_backend->Window, &w, &h);
    return w;
}

int Display::WindowHeight() const {
    if (!_backend->Window) return Height();
    int w = 0, h = 0;
    SDL_GetWindowSize(_backend->Window, &w, &h);
    return h;
}

bool Display::Resize(int width, int height) {
    if (_backend->Window) {
        SDL_SetWindowSize(_backend->Window, width, height);
        return true;
    }
    std::string error;
    if (!static_cast<SdlRenderer&>(*_renderer).ResizeHeadless(width, height, error)) {
        Log::Error("Cannot resize the display: " + error);
        return false;
    }
    return true;
}

int Display::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    return _engine.GetOrAddSystem<SdlEvents>().AddEventListener(std::move(listener));
}

void Display::RemoveEventListener(int id) {
    _engine.GetOrAddSystem<SdlEvents>().RemoveEventListener(id);
}

void Display::OnPumpEvents() {
    SdlEvents& events = _engine.GetOrAddSystem<SdlEvents>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        events.Dispatch(event);
    }
}

void Display::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        _engine.RequestQuit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _engine.RequestQuit();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetAway(AWAY_HIDDEN, true);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetAway(AWAY_HIDDEN, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetAway(AWAY_UNFOCUSED, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetAway(AWAY_UNFOCUSED, false);
            break;
        default:
            break;
        }
        // Sizes are read from the renderer when needed; what the window shows
        // may have been lost (exposed, resized), so the next frame is drawn.
        Redraw();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        SetAway(AWAY_BACKGROUND, true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetAway(AWAY_BACKGROUND, false);
        break;
    case SDL_APP_LOWMEMORY:
        _engine.NotifyLowMemory();
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_MULTIGESTURE:
    case SDL_KEYUP:
        // A touch is answered in the frame it arrives, whatever a still screen skipped.
        Redraw();
        break;
    case SDL_KEYDOWN:
        Redraw();
        // Held down, the key repeats; only the first press means back.
        if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && !event.key.repeat)
            if (auto* events = EventSystem::Get()) events->SubmitBack();
        break;
    case SDL_RENDER_DEVICE_RESET:
        // The graphics device was lost (a phone's GL context, a driver reset): every
        // texture is gone. Cached pictures, text and shapes are made again as they are drawn.
        Log::Info("Display: the graphics device was reset; pictures, text and shapes are made again");
        _renderer->EmptyCaches();
        break;
    default:
        break;
    }
}

void Display::Redraw() {
    if (_renderSystem) _renderSystem->Invalidate();
}

void Display::SetAway(AwayReason reason, bool away) {
    _away = away ? (_away | reason) : (_away & ~static_cast<unsigned>(reason));
    _engine.SetApplicationPaused(_away != 0);
    if (_away == 0) Redraw(); // a phone may have lost the picture meanwhile
}

void Display::OnLowMemory() {
    _renderer->EmptyCaches();
    Redraw();
}

void Display::WaitWhileIdle() {
#ifdef __EMSCRIPTEN__
    // The browser calls each frame itself and must never be kept waiting; a still
    // frame there costs the comparison alone.
    return;
#endif
    if (_config.Headless) return;
    double wait = _engine.ApplicationPaused() ? AWAY_STEP_SECONDS
                  : _renderSystem && _renderSystem->LastFrameStill() ? IDLE_STEP_SECONDS
                                                                     : 0;
    Uint64 now = SDL_GetTicks64();
    if (wait > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
    } else if (Uint64 due = _lastFrameTicks + FRAME_CAP_MS; now < due) {
        // Where presenting does not wait for the screen, moving frames are capped instead.
        SDL_Delay(static_cast<Uint32>(due - now));
    }
    _lastFrameTicks = SDL_GetTicks64();
}

void Display::OnShutdown() {
    if (_renderer) {
        auto tenths = [](size_t bytes) {
            size_t t = (bytes * 10 + (1u << 19)) >> 20;
            return std::to_string(t / 10) + "." + std::to_string(t % 10);
        };
        Log::Info("Caches at the end: pictures " + tenths(_renderer->Pictures().ByteSize()) + " MB, text " +
                  tenths(_renderer->Texts().Bytes()) + " MB, shapes " + tenths(_renderer->Shapes().ByteSize()) +
                  " MB (budget " + tenths(_renderer->Budget().Limit()) + " MB)");
    }
    if (_renderSystem && _renderSystem->GetRenderer() == _renderer.get()) _renderSystem->SetRenderer(nullptr);
    _renderSystem = nullptr;
}

} // namespace engine
