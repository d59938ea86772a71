/*
 * Turns rich-text tags in a log line into terminal escapes, or strips them for plain output.
 * RenderLogMarkup scans from one "<" to the next and passes what lies inside to ReadTag, which
 * uses KindOf and ParseColour to decide whether it is a known tag with a usable value. Opening
 * tags go on a stack, and a closing tag is paired with the innermost open tag of its kind. Text
 * that is not a recognised tag is copied through unchanged.
 */
#include "engine/core/LogMarkup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace engine {

namespace {

struct Rgb {
    int R, G, B;
};

struct NamedColour {
    std::string_view Name;
    Rgb Value;
};

// The names a development console knows.
constexpr std::array<NamedColour, 24> NAMED = {{
    {"aqua", {0x00, 0xFF, 0xFF}},    {"cyan", {0x00, 0xFF, 0xFF}},      {"black", {0x00, 0x00, 0x00}},
    {"blue", {0x00, 0x00, 0xFF}},    {"brown", {0xA5, 0x2A, 0x2A}},     {"darkblue", {0x00, 0x00, 0xA0}},
    {"fuchsia", {0xFF, 0x00, 0xFF}}, {"magenta", {0xFF, 0x00, 0xFF}},   {"green", {0x00, 0x80, 0x00}},
    {"grey", {0x80, 0x80, 0x80}},    {"gray", {0x80, 0x80, 0x80}},      {"lightblue", {0xAD, 0xD8, 0xE6}},
    {"lime", {0x00, 0xFF, 0x00}},    {"maroon", {0x80, 0x00, 0x00}},    {"navy", {0x00, 0x00, 0x80}},
    {"olive", {0x80, 0x80, 0x00}},   {"orange", {0xFF, 0xA5, 0x00}},    {"purple", {0x80, 0x00, 0x80}},
    {"red", {0xFF, 0x00, 0x00}},     {"silver", {0xC0, 0xC0, 0xC0}},    {"teal", {0x00, 0x80, 0x80}},
    {"white", {0xFF, 0xFF, 0xFF}},   {"yellow", {0xFF, 0xFF, 0x00}},    {"lightgrey", {0xD3, 0xD3, 0xD3}},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A name, #RGB, #RRGGBB or #RRGGBBAA (alpha ignored), optionally in quotes.
std::optional<Rgb> ParseColour(std::string_view value) {
    // Quotes come off only as a matching pair; the size check keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // All digits are checked before any is used, so the arithmetic below cannot meet the -1 of
        // HexDigit.
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        // Multiplying by 17 doubles the digit: f gives 15 * 17 = 255, the same as ff, so #fa0
        // becomes 255, 170, 0.
        if (hex.size() == 3)
            return Rgb{HexDigit(hex[0]) * 17, HexDigit(hex[1]) * 17, HexDigit(hex[2]) * 17};
        if (hex.size() == 6 || hex.size() == 8)
            return Rgb{HexDigit(hex[0]) * 16 + HexDigit(hex[1]), HexDigit(hex[2]) * 16 + HexDigit(hex[3]),
                       HexDigit(hex[4]) * 16 + HexDigit(hex[5])};
        return std::nullopt;
    }
    std::string name = Lower(value);
    for (const NamedColour& colour : NAMED)
        if (colour.Name == name) return colour.Value;
    return std::nullopt;
}

// The nearest colour of the 256-colour palette's 6 x 6 x 6 cube, which nearly
// every terminal shows (true colour is rarer).
std::string Foreground(Rgb c) {
    // Scales 0..255 to 0..5, rounding to the nearest step. Orange (255, 165, 0) gives levels 5, 3
    // and 0, so the index is 16 + 180 + 18 + 0 = 214.
    auto level = [](int v) { return (std::clamp(v, 0, 255) * 5 + 127) / 255; };
    int index = 16 + 36 * level(c.R) + 6 * level(c.G) + level(c.B);
    return "\x1b[38;5;" + std::to_string(index) + "m";
}

enum class Kind { Bold, Italic, Colour, Size };

struct Tag {
    Kind What;
    bool Closing = false;
    // One of ours with a value it cannot take: kept as written, with its closing tag.
    bool Verbatim = false;
    // The escape that starts it (empty for a tag without one, such as size).
    std::string Start;
};

std::optional<Kind> KindOf(std::string_view name) {
    if (name == "b") return Kind::Bold;
    if (name == "i") return Kind::Italic;
    if (name == "color") return Kind::Colour;
    if (name == "size") return Kind::Size;
    return std::nullopt;
}

// The tag between "<" and ">", or nothing when it is not one of ours.
std::optional<Tag> ReadTag(std::string_view inner) {
    Tag tag;
    if (!inner.empty() && inner.front() == '/') {
        tag.Closing = true;
        inner.remove_prefix(1);
    }
    std::string_view name = inner, value;
    bool hasValue = false;
    // Splits at the first "="; any later one belongs to the value.
    if (auto eq = inner.find('='); eq != std::string_view::npos) {
        name = inner.substr(0, eq);
        value = inner.substr(eq + 1);
        hasValue = true;
    }
    std::optional<Kind> kind = KindOf(Lower(name));
    if (!kind) return std::nullopt;
    tag.What = *kind;
    // A closing tag takes no value, so "</color=red>" is treated as ordinary text.
    if (tag.Closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
    switch (tag.What) {
    case Kind::Bold:
    case Kind::Italic:
        // Bold and italic take no value: "<b=1>" is recognised but kept as written.
        tag.Verbatim = hasValue;
        tag.Start = tag.What == Kind::Bold ? "\x1b[1m" : "\x1b[3m";
        break;
    case Kind::Colour:
        // Without a value the view is empty, which ParseColour rejects, so a bare "<color>" ends
        // up verbatim.
        if (auto colour = ParseColour(value); hasValue && colour)
            tag.Start = Foreground(*colour);
        else
            tag.Verbatim = true;
        break;
    case Kind::Size:
        // A size means nothing on a terminal; it is read only so it can be taken out.
        tag.Verbatim = !hasValue || value.empty() ||
                       !std::all_of(value.begin(), value.end(), [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
                       });
        break;
    }
    // A verbatim tag must carry no escape, or the renderer would emit it when it restarts the open
    // tags after a reset.
    if (tag.Verbatim) tag.Start.clear();
    return tag;
}

} // namespace

std::string RenderLogMarkup(std::string_view text, bool terminal) {
    constexpr std::string_view RESET = "\x1b[0m";
    std::string out;
    out.reserve(text.size());
    // The tags open now, innermost last.
    std::vector<Tag> open;
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, lt - i));
        size_t gt = text.find('>', lt + 1);
        size_t nextLt = text.find('<', lt + 1);
        // This "<" starts no tag if no ">" follows or another "<" comes first. In "a < b <b>x</b>"
        // the first one is printed alone and scanning resumes right behind it, so the real tag is
        // still found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            out.push_back('<');
            i = lt + 1;
            continue;
        }
        const std::string_view written = text.substr(lt, gt - lt + 1);
        i = gt + 1;
        std::optional<Tag> tag = ReadTag(written.substr(1, written.size() - 2));
        // An unknown tag is not put on the stack; its closing tag is equally unknown and also
        // stays.
        if (!tag) {
            out.append(written);
            continue;
        }
        if (!tag->Closing) {
            if (tag->Verbatim)
                out.append(written);
            else if (terminal)
                out.append(tag->Start);
            // Verbatim and size tags are pushed too, although they emit no escape, so that their
            // closing tags find the right partner.
            open.push_back(std::move(*tag));
            continue;
        }
        // Searches by kind from the innermost outwards, so tags may overlap. For
        // "<b><i>x</b>y</i>" on a terminal, "</b>" removes bold from below italic, resets, and
        // starts italic again for the y.
        auto match = std::find_if(open.rbegin(), open.rend(), [&](const Tag& t) { return t.What == tag->What; });
        if (match == open.rend() || match->Verbatim) {
            out.append(written);
            // The base of a reverse iterator lies one past its element, so it is advanced once to
            // erase the match itself. A verbatim opening tag is used up here, together with its
            // printed closing tag.
            if (match != open.rend()) open.erase(std::next(match).base());
            continue;
        }
        // Read before the erase, which invalidates match.
        const bool started = !match->Start.empty();
        open.erase(std::next(match).base());
        if (terminal && started) {
            // Escapes do not nest: reset, then start again what is still open.
            out.append(RESET);
            // Restarted outermost first, so the innermost open colour is applied last and wins.
            for (const Tag& t : open) out.append(t.Start);
        }
    }
    // A line never leaves the terminal coloured.
    if (terminal && std::any_of(open.begin(), open.end(), [](const Tag& t) { return !t.Start.empty(); }))
        out.append(RESET);
    return out;
}

} // namespace engine
