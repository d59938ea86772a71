/*
 * Converts colours to and from hex text and measures how bright they are and how well they
 * contrast. Parsing and printing both go through the 8-bit Color32, while luminance works on the
 * float channels.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendHexByte(std::string& out, std::uint8_t value) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    out += DIGITS[value >> 4];
    out += DIGITS[value & 0x0F];
}

} // namespace

bool Color::TryParseHex(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts opaque for the six-digit form: "#FF8000" gives 255, 128, 0, 255.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    // Written only after every digit has parsed; FromHex relies on this to keep its fallback
    // colour.
    out = Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

Color Color::FromHex(std::string_view text) {
    Color parsed = INVALID_HEX_FALLBACK;
    TryParseHex(text, parsed);
    return parsed;
}

// Undoes the sRGB curve before weighting, so a mid gray of 0.5 gives about 0.21, not 0.5.
float Color::RelativeLuminance() const {
    auto linear = [](float channel) {
        channel = std::clamp(channel, 0.0f, 1.0f);
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

float Color::ContrastRatio(Color x, Color y) {
    float a = x.RelativeLuminance(), b = y.RelativeLuminance();
    // The order of the arguments does not matter. Black and white give 1.05 / 0.05 = 21, and the
    // offset keeps black from dividing by zero.
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

std::string Color::ToHexRGB() const {
    Color32 c = ToColor32();
    std::string out = "#";
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    return out;
}

std::string Color::ToHexRGBA() const {
    std::string out = ToHexRGB();
    AppendHexByte(out, ToColor32().a);
    return out;
}

} // namespace engine
