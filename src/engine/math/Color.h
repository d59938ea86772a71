#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

// A colour as float RGBA, nominally 0..1 (values outside are kept; conversion to 8 bits clamps).
// NOTE: a default-constructed Color is clear (0, 0, 0, 0). == compares exactly.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    constexpr Color(Color32 c)
        : r(static_cast<float>(c.r) / 255.0f), g(static_cast<float>(c.g) / 255.0f),
          b(static_cast<float>(c.b) / 255.0f), a(static_cast<float>(c.a) / 255.0f) {}
    explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static const Color clear;
    static const Color black;
    static const Color white;
    static const Color gray;
    static const Color grey;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;

    // The fallback for text that is not a colour: loud, so it shows on screen.
    static const Color INVALID_HEX_FALLBACK;

    // "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out, digits in either case). Returns false
    // and leaves out untouched for anything else.
    static bool TryParseHex(std::string_view text, Color& out);
    // As TryParseHex, with INVALID_HEX_FALLBACK (magenta) for text that does not parse.
    static Color FromHex(std::string_view text);
    // "#RRGGBB" and "#RRGGBBAA", upper case, channels clamped and rounded.
    std::string ToHexRGB() const;
    std::string ToHexRGBA() const;

    // Each channel clamped to 0..1 and rounded to the nearest of 0..255; NaN gives 0.
    constexpr Color32 ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Perceived brightness (Rec. 601 weights).
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Component-wise: tinting.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator+=(Color o) { return *this = *this + o; }
    constexpr Color& operator-=(Color o) { return *this = *this - o; }
    constexpr Color& operator*=(Color o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
    static constexpr Color Lerp(Color from, Color to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    // The relative luminance of the colour as sRGB (alpha ignored), 0 for black to 1 for white.
    float RelativeLuminance() const;
    // How far apart two colours' luminances are, as readers see it: 1 (the same)
    // to 21 (black on white). Body text needs 4.5.
    static float ContrastRatio(Color x, Color y);

    static bool Approximately(Color x, Color y, float tolerance = 1e-5f) {
        return Mathf::Abs(x.r - y.r) <= tolerance && Mathf::Abs(x.g - y.g) <= tolerance &&
               Mathf::Abs(x.b - y.b) <= tolerance && Mathf::Abs(x.a - y.a) <= tolerance;
    }

private:
    static constexpr std::uint8_t ToByte(float channel) {
        if (!(channel > 0.0f)) return 0;
        if (channel >= 1.0f) return 255;
        return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
    }
};

constexpr Color operator*(float s, Color c) {
    return c * s;
}

inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::INVALID_HEX_FALLBACK{1.0f, 0.0f, 1.0f, 1.0f};

std::ostream& operator<<(std::ostream& out, Color c);

} // namespace engine
