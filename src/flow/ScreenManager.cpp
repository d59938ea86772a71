#include "flow/ScreenManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/BackHandler.h"
#include "engine/ui/Image.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"

namespace wildmend {

namespace {
// The fades stop a little short of their ends and then snap there.
constexpr float CLEAR_ALPHA = 0.015f;
constexpr float COVERED_ALPHA = 0.985f;
} // namespace

float ScreenManager::FadeWeight(float t) {
    float s = t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
    return std::clamp(s, 0.0f, 1.0f);
}

void ScreenManager::Awake() {
    PersistentSceneSingleton<ScreenManager>::Awake();
    if (!_panelFade) {
        engine::Log::Error("ScreenManager: Fade panel not found. Check that the GUI exists in the scene.");
    } else if (auto* image = _panelFade->GetComponentInChildren<engine::Image>(true)) {
        _imgFade = image;
        image->Color = _screenColour;
        image->SetEnabled(false);
    } else {
        engine::Log::Error("ScreenManager: Fade panel doesn't contain an image component!");
    }
    _isFadingIn = false;
    _isFadingOut = false;
}

void ScreenManager::Start() {
    if (_fadeInOnStart) {
        FadeIn(_fadeInDuration);
    } else if (auto* image = _imgFade.Get()) {
        if (_blackOnStart) {
            image->Color = engine::Color::black;
            image->SetEnabled(true);
        } else {
            image->Color = engine::Color::clear;
            image->SetEnabled(false);
        }
    }
}

void ScreenManager::FadeIn(float speed) {
    _fadeSpeed = speed > 0 ? speed : _fadeInDuration;
    _fadeStart = engine::Time::Now();
    _isFadingIn = true;
}

bool ScreenManager::FadeOut(float speed) {
    auto* image = _imgFade.Get();
    if (!image || image->Color == _screenColour) return false;
    _fadeSpeed = speed > 0 ? speed : _fadeOutDuration;
    _fadeStart = engine::Time::Now();
    _isFadingOut = true;
    return true;
}

void ScreenManager::Update() {
    if (!_imgFade) return;
    if (_isFadingIn)
        StepFadeIn();
    else if (_isFadingOut)
        StepFadeOut();
    // While the cover is drawn it takes the back key as it takes touches, so a
    // press during a change of screen reaches neither the old screen nor the new.
    if (auto* cover = _panelFade ? _panelFade->GetComponent<engine::BackHandler>() : nullptr)
        cover->SetEnabled(_imgFade->Enabled());
}

float ScreenManager::Progress() const {
    // A zero-length fade (both durations set to 0) is already over. NOTE: so is
    // one of a negative duration setting, which would otherwise never end.
    if (!(_fadeSpeed > 0)) return 2.0f;
    return static_cast<float>((engine::Time::Now() - _fadeStart) / _fadeSpeed);
}

void ScreenManager::StepFadeIn() {
    auto* image = _imgFade.Get();
    if (!image->Enabled()) image->SetEnabled(true);
    float t = Progress();
    image->Color = t <= 1.0f ? engine::Color::Lerp(_screenColour, engine::Color::clear, FadeWeight(t))
                             : engine::Color::clear;
    if (image->Color.a > CLEAR_ALPHA) return;
    image->Color = engine::Color::clear;
    image->SetEnabled(false);
    _isFadingIn = false;
    Events::Instance().Raise(std::make_shared<FadeInCompleteEvent>());
}

void ScreenManager::StepFadeOut() {
    auto* image = _imgFade.Get();
    if (!image->Enabled()) image->SetEnabled(true);
    float t = Progress();
    image->Color =
        t <= 1.0f ? engine::Color::Lerp(engine::Color::clear, _screenColour, FadeWeight(t)) : _screenColour;
    if (image->Color.a < COVERED_ALPHA) return;
    image->Color = _screenColour;
    _isFadingOut = false;
    Events::Instance().Raise(std::make_shared<FadeOutCompleteEvent>());
}

} // namespace wildmend
