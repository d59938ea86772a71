#pragma once
// Rendered text of one renderer, by (text, font, size, colour, wrap, outline,
// box), least recently used first out; text beyond its box is cut with "…". Fonts are DejaVu Sans and DejaVu Sans Bold,
// installed in the assets' fonts/ folder (copied from fonts-dejavu-core when the game is built).
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/CacheBudget.h"
#include "engine/render/TextStyle.h"

struct _TTF_Font;

namespace engine {

class Renderer;
class Texture;

// Under the renderer's CacheBudget with its pictures and shapes.
class TextCache final : public CacheBudget::Member {
public:
    static constexpr const char* REGULAR_FONT = "DejaVuSans.ttf";
    static constexpr const char* BOLD_FONT = "DejaVuSans-Bold.ttf";

    explicit TextCache(Renderer& renderer, CacheBudget* shared = nullptr);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text rendered in style, opaque (alpha is applied when drawn). Null for
    // empty text or when the font is missing (one error line per font).
    const Texture* Get(std::string_view text, const TextStyle& style);

    void Clear();
    int Count() const { return static_cast<int>(_entries.size()); }
    size_t Bytes() const override { return _bytes; }
    bool OldestUse(uint64_t& stamp) const override;
    void DropOldest() override;
    // True once the regular (or bold) font was asked for and could not be
    // opened, or the font library did not start: such text draws a placeholder.
    bool FontMissing(bool bold) const { return !_ttfReady || _fontMissing[bold ? 1 : 0]; }
    int RenderCount() const { return _renderCount; }

    // Folders searched for the font files, in order; the default is the assets'
    // fonts/ folder, then the installed assets' one. For tests.
    static void SetFontFolders(std::vector<std::string> folders);
    static void ResetFontFolders();

private:
    using Key = std::tuple<std::string, bool, int, uint32_t, int, int, int, uint32_t, int, int>;
    struct Entry {
        std::unique_ptr<Texture> Rendered;
        std::list<Key>::iterator Use;
        uint64_t Stamp = 0;
    };
    // fontKey: (bold, pixel size, outline)
    _TTF_Font* Font(bool bold, int pixelSize, int outline);
    std::unique_ptr<Texture> Render(const std::string& text, const TextStyle& style);
    void Trim();

    Renderer& _renderer;
    bool _ttfReady = false;
    bool _fontMissing[2] = {false, false};
    // The font files, read whole once: every size opens from memory, where the
    // glyphs' many small reads cost no system calls. Outlive the fonts above them.
    std::map<std::string, std::vector<unsigned char>> _fontFiles;
    std::map<std::tuple<bool, int, int>, _TTF_Font*> _fonts;
    std::list<std::tuple<bool, int, int>> _fontUses;
    std::map<Key, Entry> _entries;
    std::list<Key> _uses;
    size_t _bytes = 0;
    int _renderCount = 0;
    CacheBudget* _shared;
};

} // namespace engine
