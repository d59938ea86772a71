#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr int MIN_PIXEL_SIZE = 1;
constexpr int MAX_PIXEL_SIZE = 512;
constexpr size_t MAX_OPEN_FONTS = 48;
// A second limit beside the byte budget: many short strings could pile up long before their pixels
// reach it.
constexpr size_t MAX_ENTRIES = 2048;

// No value means the default folders; a list that is set but empty means no folder is searched.
std::optional<std::vector<std::string>>& FolderOverride() {
    static std::optional<std::vector<std::string>> folders;
    return folders;
}

// The fonts ship with the game's assets; a content folder of its own (tests,
// tools) falls back to the installed ones.
std::vector<std::string> FontFolders() {
    if (FolderOverride()) return *FolderOverride();
    std::vector<std::string> folders{(Assets::Root() / "fonts").string()};
    if (Assets::InstalledRoot() != Assets::Root()) folders.push_back((Assets::InstalledRoot() / "fonts").string());
    return folders;
}

// Once per message for the life of the program: a missing font would otherwise
// be reported by every label on every frame.
void ErrorOnce(const std::string& message) {
    static std::set<std::string> said;
    if (said.insert(message).second) Log::Error(message);
}

// Alpha is left out because text is rendered opaque, so colours that differ only in alpha share
// one texture.
uint32_t PackRgb(Color c) {
    Color32 b = c.ToColor32();
    return (uint32_t(b.r) << 16) | (uint32_t(b.g) << 8) | uint32_t(b.b);
}

SDL_Color OpaqueSdl(Color c) {
    Color32 b = c.ToColor32();
    return {b.r, b.g, b.b, 255};
}

int WrapAlign(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

constexpr const char* ELLIPSIS = "\xE2\x80\xA6";

// Bytes of the longest start of text (whole UTF-8 characters) no wider than width.
size_t FittingBytes(TTF_Font* font, std::string_view text, int width) {
    // Copied because SDL_ttf needs a terminating zero, and the view may end in the middle of a
    // longer text.
    std::string line(text);
    int extent = 0, count = 0;
    if (width <= 0 || TTF_MeasureUTF8(font, line.c_str(), width, &extent, &count) != 0) return 0;
    size_t bytes = 0;
    // The count is in characters, so each turn steps over one lead byte and its continuation bytes
    // (10xxxxxx). In "aéb" a count of 2 gives 3 bytes.
    for (; bytes < line.size() && count > 0; --count) {
        ++bytes;
        while (bytes < line.size() && (static_cast<unsigned char>(line[bytes]) & 0xC0) == 0x80)
            ++bytes;
    }
    return bytes;
}

// At least 1 for text that is not empty, which FitToBox relies on to move forward.
size_t FirstCharacterBytes(std::string_view text) {
    size_t bytes = text.empty() ? 0 : 1;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        ++bytes;
    return bytes;
}

// line with an ellipsis at its end, cut so that both fit in width (0: any width).
std::string WithEllipsis(TTF_Font* font, std::string_view line, int width) {
    if (width > 0) {
        int ellipsis = 0;
        TTF_SizeUTF8(font, ELLIPSIS, &ellipsis, nullptr);
        // If the ellipsis alone is as wide as the box or wider, nothing of the line is kept.
        line = line.substr(0, FittingBytes(font, line, width - ellipsis));
    }
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return std::string(line) + ELLIPSIS;
}

// The lines of text that show in the style's box: broken at newlines, wrapped
// to the wrap width, cut to the box; an ellipsis marks every cut.
std::string FitToBox(TTF_Font* font, const std::string& text, const TextStyle& style) {
    int width = style.WrapWidth;
    // The narrower of the two limits that are set, 0 meaning none: wrap 300 with box 200 gives
    // 200.
    if (style.MaxWidth > 0) width = width > 0 ? std::min(width, style.MaxWidth) : style.MaxWidth;
    // Whole lines only, and at least one: height 100 at a line skip of 30 gives 3 lines, and
    // height 20 still gives 1.
    size_t maxLines =
        style.MaxHeight > 0
            ? static_cast<size_t>(std::max(1, style.MaxHeight / std::max(1, TTF_FontLineSkip(font))))
            : SIZE_MAX;
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size() && lines.size() < maxLines) {
        size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line(text.data() + pos, end - pos);
        size_t fit = width > 0 ? FittingBytes(font, line, width) : line.size();
        if (fit >= line.size()) {
            lines.emplace_back(line);
            // Steps over the newline. After the last line pos may be one past the text's size, so
            // it is compared with < and not for equality.
            pos = end + 1;
        } else if (style.WrapWidth <= 0) {
            lines.push_back(WithEllipsis(font, line, width));
            pos = end + 1;
        } else {
            // Break after the last space that fits, else inside the word.
            size_t space = line.rfind(' ', fit);
            size_t take = space != std::string_view::npos && space > 0
                              ? space
                              : std::max(fit, FirstCharacterBytes(line));
            lines.emplace_back(line.substr(0, take));
            pos += take;
            // Spaces at the break are dropped, so that the next line does not start with them.
            while (pos < text.size() && text[pos] == ' ')
                ++pos;
        }
    }
    // Text left over here means the line limit was reached, so the last line shown has to carry
    // the mark.
    if (pos < text.size() && !lines.empty()) lines.back() = WithEllipsis(font, lines.back(), width);
    std::string fitted;
    for (size_t i = 0; i < lines.size(); ++i)
        fitted += (i ? "\n" : "") + lines[i];
    return fitted;
}

} // namespace

void TextCache::SetFontFolders(std::vector<std::string> folders) {
    FolderOverride() = std::move(folders);
}
void TextCache::ResetFontFolders() {
    FolderOverride().reset();
}

TextCache::TextCache(Renderer& renderer, CacheBudget* shared) : _renderer(renderer), _shared(shared) {
    if (_shared) _shared->Add(this);
    if (TTF_Init() == 0)
        _ttfReady = true;
    else
        Log::Error(std::string("Text cannot be drawn: the font library did not start (") + TTF_GetError() +
                   "); text is drawn as a placeholder");
}

TextCache::~TextCache() {
    if (_shared) _shared->Remove(this);
    Clear();
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    _fonts.clear();
    if (_ttfReady) TTF_Quit();
}

_TTF_Font* TextCache::Font(bool bold, int pixelSize, int outline) {
    auto key = std::make_tuple(bold, pixelSize, outline);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        auto use = std::find(_fontUses.begin(), _fontUses.end(), key);
        if (use != _fontUses.end()) _fontUses.splice(_fontUses.begin(), _fontUses, use);
        return it->second;
    }
    if (!_ttfReady) return nullptr;
    const char* file = bold ? BOLD_FONT : REGULAR_FONT;
    // The file is read whole once through the assets' reader; every size opens from those bytes.
    auto bytes = _fontFiles.end();
    std::string path;
    for (auto& folder : FontFolders()) {
        path = (std::filesystem::path(folder) / file).string();
        bytes = _fontFiles.find(path);
        if (bytes != _fontFiles.end()) break;
        if (auto read = Assets::ReadBytesIn(folder, file)) {
            bytes = _fontFiles.emplace(path, std::move(*read)).first;
            break;
        }
    }
    if (bytes == _fontFiles.end()) {
        std::string folders;
        for (auto& f : FontFolders())
            folders += (folders.empty() ? "" : ", ") + f;
        ErrorOnce(std::string("Font not found: ") + file + " (looked in " + folders +
                  "); text is drawn as a placeholder");
        _fonts.emplace(key, nullptr); // asked once per renderer
        _fontMissing[bold ? 1 : 0] = true;
        return nullptr;
    }
    SDL_RWops* memory = bytes->second.empty()
                            ? nullptr
                            : SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size()));
    TTF_Font* font = memory ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
    if (!font) {
        ErrorOnce("Font " + path + " does not load: " + std::string(TTF_GetError()) +
                  "; text is drawn as a placeholder");
        _fonts.emplace(key, nullptr);
        _fontMissing[bold ? 1 : 0] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    while (_fontUses.size() >= MAX_OPEN_FONTS) {
        // Rendered text keeps its textures; only the font object goes.
        auto old = _fontUses.back();
        _fontUses.pop_back();
        if (auto it = _fonts.find(old); it != _fonts.end()) {
            if (it->second) TTF_CloseFont(it->second);
            _fonts.erase(it);
        }
    }
    _fonts.emplace(key, font);
    _fontUses.push_front(key);
    return font;
}

const Texture* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    TextStyle s = style;
    s.PixelSize = std::clamp(s.PixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    s.OutlineWidth = std::clamp(s.OutlineWidth, 0, s.PixelSize);
    s.WrapWidth = std::max(0, s.WrapWidth);
    s.MaxWidth = std::max(0, s.MaxWidth);
    s.MaxHeight = std::max(0, s.MaxHeight);
    Key key{std::string(text),
            s.Bold,
            s.PixelSize,
            PackRgb(s.TextColor),
            s.WrapWidth,
            int(s.Alignment),
            s.OutlineWidth,
            s.OutlineWidth > 0 ? PackRgb(s.OutlineColor) : 0u,
            s.MaxWidth,
            s.MaxHeight};
    if (auto it = _entries.find(key); it != _entries.end()) {
        _uses.splice(_uses.begin(), _uses, it->second.Use);
        if (_shared) it->second.Stamp = _shared->Use();
        return it->second.Rendered.get();
    }
    auto rendered = Render(std::get<0>(key), s);
    if (!rendered) return nullptr;
    ++_renderCount;
    _bytes += rendered->ByteSize();
    _uses.push_front(key);
    const Texture* result = rendered.get();
    _entries.emplace(std::move(key), Entry{std::move(rendered), _uses.begin(), _shared ? _shared->Use() : 0});
    Trim();
    return result;
}

std::unique_ptr<Texture> TextCache::Render(const std::string& text, const TextStyle& style) {
    TTF_Font* font = Font(style.Bold, style.PixelSize, 0);
    if (!font) return nullptr;
    // Set on every call, since styles with different alignments share one font object.
    TTF_SetFontWrappedAlign(font, WrapAlign(style.Alignment));
    // In a box the lines are broken here already; wrap length 0 breaks at newlines only.
    const bool boxed = style.MaxWidth > 0 || style.MaxHeight > 0;
    const std::string shown = boxed ? FitToBox(font, text, style) : text;
    const int wrapWidth = boxed ? 0 : style.WrapWidth;
    if (shown.empty()) return nullptr;
    SDL_Surface* inner =
        TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), OpaqueSdl(style.TextColor), wrapWidth);
    if (!inner) return nullptr; // text of nothing but spaces, or a glyph problem: nothing to draw
    SDL_Surface* result = inner;
    if (style.OutlineWidth > 0) {
        // If the outline font cannot be had, the plain text is used alone.
        if (TTF_Font* outlined = Font(style.Bold, style.PixelSize, style.OutlineWidth)) {
            TTF_SetFontWrappedAlign(outlined, WrapAlign(style.Alignment));
            // Outlined glyphs are wider by the outline on both sides, so the wrap width grows with
            // them: 200 with an outline of 3 becomes 206.
            int wrap = wrapWidth > 0 ? wrapWidth + 2 * style.OutlineWidth : 0;
            SDL_Surface* outer =
                TTF_RenderUTF8_Blended_Wrapped(outlined, shown.c_str(), OpaqueSdl(style.OutlineColor), wrap);
            if (outer) {
                // Blending lets the soft edges of the letters mix with the outline beneath. The
                // offset of one outline width puts them in its middle.
                SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
                SDL_Rect at{style.OutlineWidth, style.OutlineWidth, inner->w, inner->h};
                SDL_BlitSurface(inner, nullptr, outer, &at);
                SDL_FreeSurface(inner);
                result = outer;
            }
        }
    }
    std::unique_ptr<Texture> texture;
    if (result->format->format == SDL_PIXELFORMAT_ARGB8888) {
        texture =
            _renderer.CreateTexture(result->w, result->h, result->pixels, result->pitch, PixelFormat::Argb32);
    } else if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(result, SDL_PIXELFORMAT_ARGB8888, 0)) {
        texture = _renderer.CreateTexture(argb->w, argb->h, argb->pixels, argb->pitch, PixelFormat::Argb32);
        SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(result);
    return texture;
}

void TextCache::Trim() {
    while (_entries.size() > MAX_ENTRIES && _uses.size() > 1) DropOldest();
    if (_shared) _shared->Trim();
}

bool TextCache::OldestUse(uint64_t& stamp) const {
    if (_uses.empty()) return false;
    stamp = _entries.at(_uses.back()).Stamp;
    return true;
}

void TextCache::DropOldest() {
    if (_uses.empty()) return;
    auto it = _entries.find(_uses.back());
    _bytes -= it->second.Rendered->ByteSize();
    _entries.erase(it);
    _uses.pop_back();
}

// Open fonts, their file bytes and the render count are kept, but textures handed out by Get are
// gone afterwards.
void TextCache::Clear() {
    _entries.clear();
    _uses.clear();
    _bytes = 0;
}

} // namespace engine
