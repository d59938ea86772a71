#pragma once
// Base of the merge screen's goals, win and lose popups: the component sits on
// the popup's root, which is inactive while hidden; showing activates it and
// fades its UI group in. One fade runs at a time.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/ComponentKOV.h"

namespace engine {
class Text;
class UiGroup;
} // namespace engine

namespace wildmend {

class MergePopup : public ComponentKOV {
public:
    static constexpr float FADE_IN_SECONDS = 0.42f;
    static constexpr float FADE_OUT_SECONDS = 0.3f;

    // Scene settings.
    engine::Ref<engine::UiGroup> _canvasPopup;
    engine::Ref<engine::Text> _txtMessage;

    // Activates the popup (a popup already shown stays as it is).
    void Show();
    bool IsShown() const;
    bool IsFading() const { return _tweenFadePopup.IsTweening(); }

    // Every "{0}" of text (in the form it asks for, "{0:den}") standing for the
    // animal type value; text itself when it has none.
    static std::string ReplacePlaceholder(std::string text, std::string_view value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // After the fade in has started.
    virtual void OnShown() {}

    // Nothing (and no onComplete) without a UI group or while a fade runs.
    void FadePopup(bool fadeIn, float delay, float duration, std::function<void()> onComplete);
    // Replaces "{0}" in the message, 0.1 s of real time later.
    void UpdateMessageLater(std::string animal);

    engine::TweenHandle _tweenFadePopup;
};

} // namespace wildmend
