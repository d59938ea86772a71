/*
 * Keeps a sorted list of draw callbacks and turns them into one presented frame. OnRender first
 * settles whether this frame needs drawing, then goes through DrawFrame and RunLayers, saves
 * waiting screenshots and presents. The fingerprint fields describe the frame last shown, so they
 * hold only while OnRender itself did the drawing. Screenshots are read before Present, which the
 * renderer requires.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem* RenderSystem::Get() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<RenderSystem>() : nullptr;
}

int RenderSystem::AddLayer(int order, std::function<void(Renderer&)> draw) {
    int id = _nextLayerId++;
    Layer layer{id, order, std::move(draw)};
    // upper_bound finds the place after equal orders: adding 100 to layers at 0, 100, 100 inserts
    // at index 3.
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

void RenderSystem::RunLayers() {
    _renderer->SetClip(std::nullopt);
    _renderer->Clear(BackgroundColor);
    // A copy: a layer may add or remove layers while drawing.
    std::vector<std::function<void(Renderer&)>> draws;
    draws.reserve(_layers.size());
    for (auto& layer : _layers)
        draws.push_back(layer.Draw);
    for (auto& draw : draws) {
        draw(*_renderer);
        // A clip left behind by one layer must not cut the next.
        _renderer->SetClip(std::nullopt);
    }
}

void RenderSystem::DrawFrame() {
    if (!_renderer) return;
    RunLayers();
    ++_framesRendered;
    _shownKnown = false; // OnRender knows what it drew; a caller of its own may draw anything
}

bool RenderSystem::DrawsThisFrame() const {
    if (!_renderer) return false;
    // With an interval of 3, frames 0, 3 and 6 are drawn; a waiting screenshot forces any other.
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
    if (!DrawFrames) return;
    const bool compare = SkipStillFrames && _renderer->CanFingerprint();
    // A touch is answered in the frame it comes, whatever it changed.
    if (auto* engine = Engine::Current(); engine && engine->GetSystem<Input>())
        for (const Touch& touch : Input::Touches())
            if (touch.Phase != TouchPhase::Stationary) _invalid = true;
    const bool mayKeep = compare && _shownKnown && !_invalid && _pendingScreenshots.empty();
    // Cleared before the layers run, so an Invalidate made while drawing counts for the next
    // frame.
    _invalid = false;
    // For pictures A A A B the second A is drawn and found equal, the third is only compared and
    // skipped, and B is compared, then drawn. Layers can thus run twice in one frame and must
    // issue the same calls both times.
    if (mayKeep && _equalStreak > 0) {
        // Still a moment ago: compare first, which costs no pixels.
        _renderer->BeginFingerprint(false);
        RunLayers();
        if (_renderer->EndFingerprint() == _shownFingerprint) {
            _lastStill = true;
            ++_stillFrames;
            return;
        }
    }
    if (compare) _renderer->BeginFingerprint(true);
    DrawFrame();
    if (compare) {
        uint64_t fingerprint = _renderer->EndFingerprint();
        _lastStill = mayKeep && fingerprint == _shownFingerprint;
        _equalStreak = _lastStill ? _equalStreak + 1 : 0;
        _shownFingerprint = fingerprint;
        _shownKnown = true;
    } else {
        _lastStill = false;
        _shownKnown = false;
    }
    if (!_pendingScreenshots.empty()) {
        // Moved out and cleared first, so a path requested during saving waits for the next drawn
        // frame.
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
    // DrawFrame forgets the shown fingerprint, so the next OnRender cannot skip on the strength of
    // an older frame.
    DrawFrame();
    bool saved = _renderer->SaveScreenshot(path);
    _renderer->Present();
    return saved;
}

} // namespace engine
