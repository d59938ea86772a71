#pragma once
// Gives a UI graphic its colour from the theme in use, and again whenever the
// theme changes. A rounded shape's border follows, one shade darker.
#include <cstdint>

#include "engine/core/Component.h"

namespace wildmend {

struct ThemePreset;

class SetThemeColor : public engine::Component {
public:
    enum class ColorType : int32_t { Text = 0, Background = 1, Field = 2, Label = 3, Sprite = 4, Empty = 5 };

    // Scene settings; index picks among the label or sprite colours (clamped).
    ColorType colorType = ColorType::Text;
    int32_t index = 0;

    // An empty colour list leaves the colour as it is.
    void Apply(const ThemePreset& theme);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _subscription = 0;
};

class SetCameraColor : public engine::Component {
public:
    void Apply(const ThemePreset& theme);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _subscription = 0;
};

} // namespace wildmend
