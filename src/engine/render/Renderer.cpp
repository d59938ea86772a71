/*
 * Holds the part of drawing that needs no backend: it hashes drawing calls into a fingerprint,
 * makes the picture, text and shape caches on first use, and builds sprites, text and placeholders
 * out of DrawTexture and FillRect. A sprite or text goes through its cache to a texture, which the
 * backend then draws. The caches share one budget and hold textures of the backend's device, so
 * they have to go before that device does.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/render/CacheBudget.h"
#include "engine/render/PictureCache.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {
constexpr Color PLACEHOLDER_MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};
constexpr Color PLACEHOLDER_BORDER{59.0f / 255.0f, 47.0f / 255.0f, 42.0f / 255.0f, 1.0f};
} // namespace

namespace {
// Starts at 1, which leaves 0 free to mean "no texture" in a geometry fingerprint.
std::atomic<uint64_t> g_nextTextureSerial{1};
} // namespace

Texture::Texture(int width, int height) : _width(width), _height(height), _serial(g_nextTextureSerial++) {}

Renderer::Renderer() : _budget(std::make_unique<CacheBudget>()) {}

void Renderer::BeginFingerprint(bool draw) {
    _fingerprinting = true;
    _fingerprintDraws = draw;
    _fingerprint = 0xcbf29ce484222325ull;
    // The size goes in first, so a resized drawable never passes for the same frame by its calls
    // alone.
    int size[2] = {Width(), Height()};
    Mix(size, sizeof size);
}

uint64_t Renderer::EndFingerprint() {
    _fingerprinting = false;
    _fingerprintDraws = true;
    return _fingerprint;
}

void Renderer::Mix(const void* bytes, size_t size) {
    // Eight bytes a step: a 3D frame's vertices run to a few hundred kilobytes.
    constexpr uint64_t PRIME = 0x100000001b3ull;
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint64_t h = _fingerprint;
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t word;
        // memcpy, since the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, p, 8);
        h = (h ^ word) * PRIME;
        // Multiplying carries changes only towards the high bits; the shift brings them back down.
        h ^= h >> 29;
    }
    // The tail goes byte by byte: 12 bytes make one word and four single steps.
    for (; size > 0; --size, ++p) h = (h ^ *p) * PRIME;
    _fingerprint = h;
}

Renderer::~Renderer() {
    ReleaseCaches();
}

// Empties the caches but keeps the objects, so references from Pictures, Texts and Shapes stay
// good; ReleaseCaches destroys them.
void Renderer::EmptyCaches() {
    if (_pictures) _pictures->Clear();
    if (_texts) _texts->Clear();
    if (_shapes) _shapes->Clear();
}

// May run twice, from the backend's destructor and then the base's: resetting an empty pointer
// does nothing.
void Renderer::ReleaseCaches() {
    _pictures.reset();
    _texts.reset();
    _shapes.reset();
}

PictureCache& Renderer::Pictures() {
    if (!_pictures) {
        _pictures = std::make_unique<PictureCache>(*this, _budget.get());
        _pictures->SetDiskFolder(_pictureFolder);
    }
    return *_pictures;
}

void Renderer::SetPictureFolder(std::filesystem::path folder) {
    _pictureFolder = std::move(folder);
    if (_pictures) _pictures->SetDiskFolder(_pictureFolder);
}

TextCache& Renderer::Texts() {
    if (!_texts) _texts = std::make_unique<TextCache>(*this, _budget.get());
    return *_texts;
}

ShapeCache& Renderer::Shapes() {
    if (!_shapes) _shapes = std::make_unique<ShapeCache>(*this, _budget.get());
    return *_shapes;
}

Color32 Renderer::ReadPixel(int x, int y) {
    std::vector<Color32> pixels;
    // Outside the drawable, or when reading fails, the result is a default colour. Each call reads
    // the whole frame, so use ReadPixels for many pixels.
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || !ReadPixels(pixels)) return {};
    return pixels[static_cast<size_t>(y) * Width() + x];
}

void Renderer::DrawSprite(const Sprite& sprite, const Rect& dst, Color tint, Vector2 rasterSize) {
    // Only the checks, the raster size and the placeholder use the normalized rectangle;
    // DrawTexture gets dst as given, since a negative size there mirrors the picture.
    Rect n = dst.Normalized();
    if (n.width <= 0 || n.height <= 0 || tint.a <= 0) return;
    if (rasterSize.x <= 0 || rasterSize.y <= 0) rasterSize = n.Size();
    const Texture* texture = sprite.IsValid()
                                 ? Pictures().Get(sprite, static_cast<int>(std::lround(rasterSize.x)),
                                                  static_cast<int>(std::lround(rasterSize.y)))
                                 : nullptr;
    if (texture)
        DrawTexture(*texture, dst, tint);
    else
        DrawPlaceholder(n, tint.a);
}

void Renderer::DrawPlaceholder(const Rect& dst, float alpha) {
    Rect d = dst.Normalized();
    // Whole pixels, so the cells and the border meet without seams.
    float x0 = std::round(d.x), y0 = std::round(d.y), x1 = std::round(d.XMax()), y1 = std::round(d.YMax());
    if (x1 <= x0 || y1 <= y0) return;
    FillRect(Rect::MinMaxRect(x0, y0, x1, y1), Color::white.WithAlpha(alpha));
    // A 4 x 4 checker with a dark border: loud on purpose.
    const int cells = 4;
    // Neighbouring cells round the same edge, so they neither gap nor overlap: a width of 10 from
    // 0 gives edges 0, 3, 5, 8, 10.
    auto edge = [](float a, float b, int i) {
        return std::round(a + (b - a) * static_cast<float>(i) / cells);
    };
    for (int row = 0; row < cells; ++row)
        for (int col = row % 2; col < cells; col += 2)
            FillRect(Rect::MinMaxRect(edge(x0, x1, col), edge(y0, y1, row), edge(x0, x1, col + 1),
                                      edge(y0, y1, row + 1)),
                     PLACEHOLDER_MAGENTA.WithAlpha(alpha));
    // Six percent of the shorter side, kept within 1 to 6 pixels: 50 gives 3, 200 gives 6.
    float border = std::clamp(std::round(std::min(x1 - x0, y1 - y0) * 0.06f), 1.0f, 6.0f);
    Color b = PLACEHOLDER_BORDER.WithAlpha(alpha);
    FillRect(Rect::MinMaxRect(x0, y0, x1, y0 + border), b);
    FillRect(Rect::MinMaxRect(x0, y1 - border, x1, y1), b);
    // The side bands stop short of the top and bottom ones, so no corner is blended twice at
    // partial alpha.
    FillRect(Rect::MinMaxRect(x0, y0 + border, x0 + border, y1 - border), b);
    FillRect(Rect::MinMaxRect(x1 - border, y0 + border, x1, y1 - border), b);
}

Vector2 Renderer::DrawText(std::string_view text, const TextStyle& style, Vector2 topLeft, float alpha) {
    const Texture* texture = Texts().Get(text, style);
    if (!texture) return {};
    Vector2 size{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    // Whole pixels keep the glyphs from being resampled. The tint is white, so the text's colour
    // comes from the texture and only alpha is applied here.
    DrawTexture(*texture, {std::round(topLeft.x), std::round(topLeft.y), size.x, size.y},
                Color::white.WithAlpha(style.TextColor.a * alpha));
    return size;
}

Vector2 Renderer::MeasureText(std::string_view text, const TextStyle& style) {
    // The same lookup as DrawText, so the measured size is the drawn one; a miss rasterises the
    // text even if it is never drawn.
    const Texture* texture = Texts().Get(text, style);
    if (!texture) return {};
    return {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

} // namespace engine
