/*
 * Colours graphics and cameras from the current theme and recolours them when it changes. Both
 * components start through Follow, which applies the theme and subscribes, and keep the returned
 * id so that OnDestroy can remove the listener.
 */
#include "merge/SetThemeColor.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RoundedRect.h"
#include "merge/ThemeController.h"

namespace wildmend {

namespace {

// Darkens to 82 percent and leaves alpha alone: a channel of 0.5 becomes 0.41.
engine::Color Shade(engine::Color c) { return {c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a}; }

// A template, since it needs only an Apply method from its two users. The current theme is applied
// first because the listener hears only later changes; with no current theme, the colours stay as
// they are until one is set.
template <class Self> int Follow(Self* self) {
    auto& themes = ThemeController::Instance();
    if (const ThemePreset* theme = themes.CurrentTheme()) self->Apply(*theme);
    engine::Ref<Self> ref(self);
    return themes.ThemeChanged.AddListener([ref](const ThemePreset& theme) {
        if (ref) ref->Apply(theme);
    });
}

} // namespace

void SetThemeColor::Apply(const ThemePreset& theme) {
    auto* graphic = GetComponent<engine::Graphic>();
    if (!graphic) return;
    auto pick = [this](const std::vector<engine::Color>& colours, engine::Color& out) {
        // This test must come before the clamp, whose upper bound would be -1 for an empty list.
        // Otherwise the index is pulled into range: with 3 colours, 5 picks the last and -1 the
        // first.
        if (colours.empty()) return false;
        out = colours[std::clamp<int32_t>(index, 0, static_cast<int32_t>(colours.size()) - 1)];
        return true;
    };
    engine::Color colour;
    switch (colorType) {
    case ColorType::Text:
        colour = theme.text;
        break;
    case ColorType::Background:
        colour = theme.background;
        break;
    case ColorType::Field:
        colour = theme.fieldColor;
        break;
    case ColorType::Empty:
        colour = theme.emptyColor;
        break;
    case ColorType::Label:
        // A theme without such colours leaves the graphic as it is.
        if (!pick(theme.labelColors, colour)) return;
        break;
    case ColorType::Sprite:
        if (!pick(theme.spriteColors, colour)) return;
        break;
    default:
        engine::Log::Error("SetThemeColor: unknown colour type " + std::to_string(static_cast<int>(colorType)) +
                           " on '" + GetSceneObject().Name + "'");
        return;
    }
    graphic->Color = colour;
    // Only rounded rectangles have a border to match; it gets a darker shade of the fill.
    if (auto* shape = dynamic_cast<engine::RoundedRect*>(graphic)) shape->BorderColor = Shade(colour);
}

void SetThemeColor::Start() { _subscription = Follow(this); }

void SetThemeColor::OnDestroy() { ThemeController::Instance().ThemeChanged.RemoveListener(_subscription); }

void SetCameraColor::Apply(const ThemePreset& theme) {
    if (auto* camera = GetComponent<engine::Camera>()) camera->BackgroundColor = theme.background;
}

void SetCameraColor::Start() { _subscription = Follow(this); }

void SetCameraColor::OnDestroy() { ThemeController::Instance().ThemeChanged.RemoveListener(_subscription); }

} // namespace wildmend
