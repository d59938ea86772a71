/*
 * Decides whether a frame is drawn, runs the registered layers on the renderer and takes
 * screenshots between the last layer and Present, while the drawn pixels can still be read.
 * OnRender is the per-frame path and SaveScreenshotNow the immediate one; both go through
 * DrawFrame. Layers are kept sorted as they are added, so drawing just walks the list. The
 * renderer is borrowed and may be null, so the drawing paths test it first.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem* RenderSystem::Get() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<RenderSystem>() : nullptr;
}

int RenderSystem::AddLayer(int order, std::function<void(Renderer&)> draw) {
    int id = _nextLayerId++;
    Layer layer{id, order, std::move(draw)};
    // The upper bound lands behind layers of equal order: with orders 0, 100, 100 a new 0 goes to
    // index 1 and a new 100 to the end.
    auto at = std::upper_bound(_layers.begin(), _layers.end(), order,
                               [](int o, const Layer& l) { return o < l.Order; });
    _layers.insert(at, std::move(layer));
    return id;
}

void RenderSystem::RemoveLayer(int id) {
    std::erase_if(_layers, [id](const Layer& l) { return l.Id == id; });
}

void RenderSystem::RequestScreenshot(std::string path) {
    _pendingScreenshots.push_back(std::move(path));
}

void RenderSystem::DrawFrame() {
    if (!_renderer) return;
    _renderer->SetClip(std::nullopt);
    _renderer->Clear(BackgroundColor);
    // A copy: a layer may add or remove layers while drawing.
    std::vector<std::function<void(Renderer&)>> draws;
    draws.reserve(_layers.size());
    for (auto& layer : _layers)
        draws.push_back(layer.Draw);
    for (auto& draw : draws) {
        draw(*_renderer);
        // A clip left set by one layer must not cut off the next.
        _renderer->SetClip(std::nullopt);
    }
    ++_framesRendered;
}

bool RenderSystem::DrawsThisFrame() const {
    if (!_renderer) return false;
    return _drawInterval == 1 || !_pendingScreenshots.empty() || Time::FrameCount() % _drawInterval == 0;
}

void RenderSystem::OnRender() {
    if (_renderer && !DrawsThisFrame()) return;
    if (!_renderer) {
        if (!_pendingScreenshots.empty()) {
            for (auto& path : _pendingScreenshots)
                Log::Error("Cannot save the screenshot " + path + ": no display");
            _pendingScreenshots.clear();
        }
        return;
    }
    // Requested screenshots stay queued while DrawFrames is off.
    if (!DrawFrames) return;
    DrawFrame();
    if (!_pendingScreenshots.empty()) {
        auto paths = std::move(_pendingScreenshots);
        _pendingScreenshots.clear();
        for (auto& path : paths)
            _renderer->SaveScreenshot(path);
    }
    _renderer->Present();
}

bool RenderSystem::SaveScreenshotNow(const std::string& path) {
    if (!_renderer) {
        Log::Error("Cannot save the screenshot " + path + ": no display");
        return false;
    }
    DrawFrame();
    bool saved = _renderer->SaveScreenshot(path);
    _renderer->Present();
    return saved;
}

} // namespace engine
