#pragma once
// Draws the full-screen fade behind which every change of screen happens.
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "foundation/PersistentSceneSingleton.h"

namespace engine {
class Image;
class SceneObject;
} // namespace engine

namespace wildmend {

class ScreenManager : public PersistentSceneSingleton<ScreenManager> {
public:
    // Scene settings, given by the scene builder before the manager is created.
    // A BackHandler on the panel is kept enabled while the cover is drawn.
    void SetFadePanel(engine::SceneObject* panel) { _panelFade = panel; }
    void SetFadeDurations(float fadeIn, float fadeOut) {
        _fadeInDuration = fadeIn;
        _fadeOutDuration = fadeOut;
    }
    void SetScreenColour(engine::Color colour) { _screenColour = colour; }
    void SetBlackOnStart(bool value) { _blackOnStart = value; }
    void SetFadeInOnStart(bool value) { _fadeInOnStart = value; }

    // Starts lifting the cover over `speed` seconds (0 or less: the fade-in duration).
    void FadeIn(float speed);
    // Starts covering the screen (0 or less: the fade-out duration). False, doing
    // nothing, without a fade image or when the image already has exactly the screen colour.
    bool FadeOut(float speed);

    // Whether there is a fade image to fade with.
    bool CanFade() const { return static_cast<bool>(_imgFade); }
    bool IsFadingIn() const { return _isFadingIn; }
    bool IsFadingOut() const { return _isFadingOut; }
    engine::Image* FadeImage() const { return _imgFade.Get(); }

    // The fade weight for progress t (0..1): smooth at both ends, clamped to 0..1.
    static float FadeWeight(float t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StepFadeIn();
    void StepFadeOut();
    float Progress() const;

    engine::Ref<engine::SceneObject> _panelFade;
    float _fadeInDuration = 1.0f;
    float _fadeOutDuration = 1.0f;
    engine::Color _screenColour = engine::Color::black;
    bool _blackOnStart = false;
    bool _fadeInOnStart = false;

    engine::Ref<engine::Image> _imgFade;
    float _fadeSpeed = 1.0f;
    bool _isFadingIn = false;
    bool _isFadingOut = false;
    // Game time at which the running fade started.
    double _fadeStart = 0;
};

} // namespace wildmend
