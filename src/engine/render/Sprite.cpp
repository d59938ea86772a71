#include "engine/render/Sprite.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<const SpriteSource>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<const SpriteSource>, std::less<>> loaded;
    return loaded;
}

// The value of attribute name inside the tag text, or nothing.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // A match must follow a blank, so in <svg stroke-width="2" width="40"> the search for
        // width passes over the first hit, which follows '-', and returns 40.
        bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                                     tag[at - 1] == '\r');
        size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ')
            ++eq;
        if (startsWord && eq < tag.size() && tag[eq] == '=') {
            size_t open = eq + 1;
            while (open < tag.size() && tag[open] == ' ')
                ++open;
            if (open < tag.size() && (tag[open] == '"' || tag[open] == '\'')) {
                // The value ends at the same kind of quote that opened it, so the other kind may
                // stand inside. Without a closing quote the search goes on after this match.
                size_t close = tag.find(tag[open], open + 1);
                if (close != std::string_view::npos)
                    return std::string(tag.substr(open + 1, close - open - 1));
            }
        }
        at += name.size();
    }
    return std::nullopt;
}

// A size a picture can have: positive, finite and not absurd (strtof reads "inf" too).
bool Drawable(float width, float height) {
    constexpr float LARGEST = 1e6f;
    // NaN fails every comparison, so it is refused along with zero and negative sizes.
    return width > 0 && height > 0 && width <= LARGEST && height <= LARGEST;
}

// Width and height of an SVG from its root tag's viewBox, else its width and height.
std::optional<Vector2> SvgSize(const std::vector<unsigned char>& bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The root tag: "<svg" and then a blank or the tag's end ("<svgx" is another element).
    size_t start = 0;
    for (;; start += 4) {
        start = text.find("<svg", start);
        if (start == std::string_view::npos || start + 4 >= text.size()) return std::nullopt;
        char next = text[start + 4];
        if (next == ' ' || next == '\n' || next == '\t' || next == '\r' || next == '>' || next == '/') break;
    }
    size_t end = text.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = text.substr(start, end - start);
    // A viewBox decides alone: if it is malformed or not drawable the picture is refused, without
    // a look at width and height.
    if (auto viewBox = Attribute(tag, "viewBox")) {
        float v[4];
        const char* p = viewBox->c_str();
        for (float& f : v) {
            char* next = nullptr;
            f = std::strtof(p, &next);
            // strtof leaves next at p when it finds no number, so fewer than four values end here.
            // For "0 0 24 24" the last two give 24 by 24.
            if (next == p) return std::nullopt;
            p = next;
            while (*p == ',' || *p == ' ')
                ++p;
        }
        if (Drawable(v[2], v[3])) return Vector2{v[2], v[3]};
        return std::nullopt;
    }
    auto width = Attribute(tag, "width"), height = Attribute(tag, "height");
    if (width && height) {
        // strtof stops at a unit, so "24px" reads as 24; text without a number reads as 0, which
        // Drawable refuses.
        float w = std::strtof(width->c_str(), nullptr), h = std::strtof(height->c_str(), nullptr);
        if (Drawable(w, h)) return Vector2{w, h};
    }
    return std::nullopt;
}

// A PNG starts with 8 signature bytes, then the header chunk's length and type at 4 bytes each, so
// width lies at 16 and height at 20, both big-endian. Hence at least 24 bytes are needed.
std::optional<Vector2> PngSize(const std::vector<unsigned char>& bytes) {
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) return std::nullopt;
    auto be32 = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) |
               (uint32_t(bytes[at + 2]) << 8) | uint32_t(bytes[at + 3]);
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

std::shared_ptr<SpriteSource> Find(std::string_view name) {
    auto source = std::make_shared<SpriteSource>();
    source->Name = std::string(name);
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        Assets::WarnOnce("picture:" + source->Name, "Picture name is not valid: \"" + source->Name + "\"");
        return source;
    }
    for (bool svg : {true, false}) {
        std::string relative = "pictures/" + source->Name + (svg ? ".svg" : ".png");
        auto path = Assets::Resolve(relative);
        if (!path) continue;
        auto bytes = Assets::ReadBytes(relative);
        if (!bytes) continue;
        source->Path = path->string();
        source->IsSvg = svg;
        auto size = svg ? SvgSize(*bytes) : PngSize(*bytes);
        if (!size) {
            Assets::WarnOnce("picture:" + source->Name, "Picture " + source->Name + " does not parse (" +
                                                            relative + "); drawing a placeholder");
            return source;
        }
        source->NativeSize = *size;
        source->Bytes = std::move(*bytes);
        source->Valid = true;
        return source;
    }
    Assets::WarnOnce("picture:" + source->Name, "Picture not found: " + source->Name + " (pictures/" +
                                                    source->Name + ".svg or .png); drawing a placeholder");
    return source;
}

} // namespace

Sprite Sprite::Load(std::string_view name) {
    auto& loaded = Loaded();
    // Keyed by root too: tests point the assets folder elsewhere.
    std::string key = Assets::Root().string() + '\n' + std::string(name);
    auto it = loaded.find(key);
    // The record goes in whether valid or not, and later loads of the name share it, which makes
    // their sprites compare equal.
    if (it == loaded.end()) it = loaded.emplace(std::move(key), Find(name)).first;
    Sprite sprite;
    sprite._source = it->second;
    return sprite;
}

// Sprites already handed out keep their old record alive; the same name loaded afterwards gets a
// new one and compares unequal to them.
void Sprite::ClearLoaded() {
    Loaded().clear();
}

const std::string& Sprite::Name() const {
    // Static, so that the returned reference stays good for a sprite without a source.
    static const std::string NONE;
    return _source ? _source->Name : NONE;
}

Vector2 Sprite::NativeSize() const {
    return _source ? _source->NativeSize : Vector2{};
}

} // namespace engine
