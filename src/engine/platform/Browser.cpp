#include "engine/platform/Browser.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"

namespace engine::browser {
namespace {

Engine*& AutomationEngine() {
    static Engine* engine = nullptr;
    return engine;
}

// The text handed to the page stays valid until the next call.
const char* Keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

} // namespace

void WriteBackAfterCommits(Prefs& prefs) {
    // The page batches these: a burst of commits is one copy.
    prefs.SetCommittedHook([] { EM_ASM(if (Module.wildmendWriteBack) Module.wildmendWriteBack();); });
}

void SetAutomationEngine(Engine* engine) { AutomationEngine() = engine; }

} // namespace engine::browser

extern "C" {

// The automation dump as JSON ("null" before the game runs).
EMSCRIPTEN_KEEPALIVE const char* wildmend_dump() {
    auto* engine = engine::browser::AutomationEngine();
    auto* runner = engine ? engine->GetSystem<engine::ScriptRunner>() : nullptr;
    return engine::browser::Keep(runner ? runner->BuildDump().dump() : "null");
}

// The drawing-buffer point a script name stands for, as "x y" ("" when none).
EMSCRIPTEN_KEEPALIVE const char* wildmend_locate(const char* name) {
    auto* engine = engine::browser::AutomationEngine();
    auto* runner = engine ? engine->GetSystem<engine::ScriptRunner>() : nullptr;
    auto point = runner ? runner->ResolveName(name) : std::nullopt;
    if (!point) return "";
    return engine::browser::Keep(std::to_string(point->x) + " " + std::to_string(point->y));
}

// The browser's back button or gesture: the game's back key.
EMSCRIPTEN_KEEPALIVE void wildmend_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
}

} // extern "C"

#else

namespace engine::browser {
void WriteBackAfterCommits(Prefs&) {}
void SetAutomationEngine(Engine*) {}
} // namespace engine::browser

#endif
