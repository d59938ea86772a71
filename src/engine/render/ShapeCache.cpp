#include "engine/render/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Sizes and positions are kept to an eighth of a pixel, so that a shape whose
// size or place creeps by a hair (a breathing button) reuses its textures.
constexpr float STEPS = 8.0f;

float Quantise(float v) {
    return std::round(v * STEPS) / STEPS;
}

int Steps(float v) {
    return static_cast<int>(std::lround(v * STEPS));
}

int Packed(Color32 c) {
    return static_cast<int>((std::uint32_t(c.a) << 24) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) |
                            std::uint32_t(c.b));
}

// Texels of a nine-slice's middle, drawn again and again along an edge: the software
// renderer blits at size far faster than it stretches a blended picture.
constexpr int TILE = 32;

// One axis of the texture: where the shape lies in it, and the pieces it is drawn in
// (one piece at its size, or both ends at their size and a middle repeated between).
struct Axis {
    int Size = 0;
    float ShapeStart = 0, ShapeEnd = 0; // texels
    int Pieces = 0;
    int Source[3] = {}, SourceLength[3] = {};
    int Target[3] = {}, TargetLength[3] = {};
    int Middle = -1; // the repeated piece, if any
};

// start, end: the shape's edges on screen. before, after: how far the shadow reaches
// beyond them. band0, band1: how far in from each edge the look still changes.
// screen: the drawable's size on this axis; a shape larger than it keeps only
// the part on screen, so no shape asks for a texture beyond the screen's size.
Axis Layout(float start, float end, float before, float after, float band0, float band1, int screen) {
    Axis a;
    int i0 = static_cast<int>(std::floor(start)), i1 = static_cast<int>(std::floor(end));
    float f0 = start - static_cast<float>(i0), f1 = end - static_cast<float>(i1);
    // One texel more each way for the half-pixel feather and the fractions.
    int b = static_cast<int>(std::ceil(before)) + 1, e = static_cast<int>(std::ceil(after)) + 1;
    int k0 = static_cast<int>(std::ceil(band0)) + 1, k1 = static_cast<int>(std::ceil(band1)) + 1;
    int middle = (i1 - k1) - (i0 + k0);
    if (middle >= 1 && b + k0 + TILE + k1 + e <= screen) {
        a.Size = b + k0 + TILE + k1 + e;
        a.ShapeStart = static_cast<float>(b) + f0;
        a.ShapeEnd = static_cast<float>(b + k0 + TILE + k1) + f1;
        a.Pieces = 3;
        a.Source[0] = 0, a.SourceLength[0] = b + k0, a.Target[0] = i0 - b, a.TargetLength[0] = b + k0;
        a.Source[1] = b + k0, a.SourceLength[1] = TILE, a.Target[1] = i0 + k0, a.TargetLength[1] = middle;
        a.Source[2] = b + k0 + TILE, a.SourceLength[2] = k1 + e, a.Target[2] = i1 - k1, a.TargetLength[2] = k1 + e;
        a.Middle = 1;
        return a;
    }
    int first = i0 - b, last = i1 + 1 + e;
    if (last - first > screen) first = std::max(first, 0), last = std::min(last, screen);
    if (last <= first) return a; // wholly off screen: no pieces
    a.Size = last - first;
    a.ShapeStart = static_cast<float>(i0 - first) + f0;
    a.ShapeEnd = static_cast<float>(i1 - first) + f1;
    a.Pieces = 1;
    a.Source[0] = 0, a.SourceLength[0] = a.Size, a.Target[0] = first, a.TargetLength[0] = a.Size;
    return a;
}

// Signed distance from p to a rounded rectangle of half size h and corner radius r
// about the origin: negative inside. Its level sets are the outline moved in or out.
float Distance(float px, float py, float hx, float hy, float r) {
    float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

struct Straight {
    float r = 0, g = 0, b = 0, a = 0;
};

// Straight-alpha "over", as the renderer blends one layer after the other.
void Over(Straight& dst, Color32 c, float coverage) {
    float sa = static_cast<float>(c.a) / 255.0f * coverage;
    if (sa <= 0) return;
    float da = dst.a * (1 - sa);
    float out = sa + da;
    dst.r = (static_cast<float>(c.r) * sa + dst.r * da) / out;
    dst.g = (static_cast<float>(c.g) * sa + dst.g * da) / out;
    dst.b = (static_cast<float>(c.b) * sa + dst.b * da) / out;
    dst.a = out;
}

std::uint32_t ToArgb(const Straight& s) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return (byte(s.a * 255.0f) << 24) | (byte(s.r) << 16) | (byte(s.g) << 8) | byte(s.b);
}

float Coverage(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

ShapeCache::ShapeCache(Renderer& renderer, CacheBudget* shared) : _renderer(renderer), _shared(shared) {
    if (_shared) _shared->Add(this);
}

ShapeCache::~ShapeCache() {
    if (_shared) _shared->Remove(this);
}

void ShapeCache::Draw(const Rect& rect, const ShapeLook& given, float alpha) {
    Rect n = rect.Normalized();
    if (!(n.width > 0 && n.height > 0 && alpha > 0) || !std::isfinite(n.x) || !std::isfinite(n.y)) return;
    // Far beyond any screen the edges only need to stay off it; this keeps the integer maths in range.
    constexpr float FAR = 1e6f;
    n = Rect::MinMaxRect(std::clamp(n.x, -FAR, FAR), std::clamp(n.y, -FAR, FAR), std::clamp(n.XMax(), -FAR, FAR),
                         std::clamp(n.YMax(), -FAR, FAR));
    float x0 = Quantise(n.x), y0 = Quantise(n.y), x1 = Quantise(n.XMax()), y1 = Quantise(n.YMax());
    float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    if (hx <= 0 || hy <= 0) return;
    float radius = std::clamp(Quantise(given.Radius), 0.0f, std::min(hx, hy));
    float border = std::clamp(Quantise(given.Border), 0.0f, std::min(hx, hy));
    Color32 outer = border > 0 ? given.Edge : given.Fill;
    bool inner = border > 0 && given.Fill.a > 0;
    bool shadow = given.Shadow && given.Shade.a > 0;
    float soft = shadow ? std::max(1.0f, Quantise(given.ShadowSoftness)) : 0.0f;
    Vector2 offset = shadow ? Vector2{Quantise(given.ShadowOffset.x), Quantise(given.ShadowOffset.y)} : Vector2{};
    if (outer.a == 0 && !shadow) return;

    float inside = std::max(radius, border) + 1;
    auto band = [&](float shift) { return std::max(inside, shadow ? shift + std::max(radius, soft * 0.5f) + 1 : 0.0f); };
    auto reach = [&](float shift) { return shadow ? std::max(0.0f, soft * 0.5f + shift) : 0.0f; };
    Axis ax = Layout(x0, x1, reach(-offset.x), reach(offset.x), band(offset.x), band(-offset.x), _renderer.Width());
    Axis ay = Layout(y0, y1, reach(-offset.y), reach(offset.y), band(offset.y), band(-offset.y), _renderer.Height());
    if (ax.Pieces == 0 || ay.Pieces == 0) return;

    Key key{ax.Size,         Steps(ax.ShapeStart), Steps(ax.ShapeEnd), ay.Size,          Steps(ay.ShapeStart),
            Steps(ay.ShapeEnd), Steps(radius),     Steps(border),      Packed(outer),    inner ? Packed(given.Fill) : 0,
            shadow ? Packed(given.Shade) : 0, Steps(offset.x), Steps(offset.y), Steps(soft)};
    auto found = _entries.find(key);
    if (found != _entries.end()) {
        _uses.splice(_uses.begin(), _uses, found->second.Use);
        if (_shared) found->second.Stamp = _shared->Use();
    } else {
        ++_rasterCount;
        std::vector<std::uint32_t> pixels(static_cast<size_t>(ax.Size) * ay.Size);
        // A nine-slice holds a shorter shape than the one drawn.
        float cx = (ax.ShapeStart + ax.ShapeEnd) * 0.5f, cy = (ay.ShapeStart + ay.ShapeEnd) * 0.5f;
        float tx = (ax.ShapeEnd - ax.ShapeStart) * 0.5f, ty = (ay.ShapeEnd - ay.ShapeStart) * 0.5f;
        for (int y = 0; y < ay.Size; ++y)
            for (int x = 0; x < ax.Size; ++x) {
                // Sampled where the software triangle rasteriser samples, half a pixel
                // right of and below the centre, so edges land where they always have.
                float px = static_cast<float>(x) + 1.0f - cx, py = static_cast<float>(y) + 1.0f - cy;
                Straight s;
                if (shadow)
                    Over(s, given.Shade,
                         Coverage((soft * 0.5f - Distance(px - offset.x, py - offset.y, tx, ty, radius)) / soft));
                float d = Distance(px, py, tx, ty, radius);
                if (outer.a > 0) Over(s, outer, Coverage(0.5f - d));
                if (inner) Over(s, given.Fill, Coverage(0.5f - (d + border)));
                pixels[static_cast<size_t>(y) * ax.Size + x] = ToArgb(s);
            }
        std::unique_ptr<Texture> texture =
            _renderer.CreateTexture(ax.Size, ay.Size, pixels.data(), ax.Size * 4, PixelFormat::Argb32);
        if (!texture) return; // logged by the renderer
        _uses.push_front(key);
        _bytes += texture->ByteSize();
        Color32 middle;
        if (ax.Middle >= 0 && ay.Middle >= 0) {
            std::uint32_t m = pixels[static_cast<size_t>(ay.Source[ay.Middle]) * ax.Size + ax.Source[ax.Middle]];
            middle = {std::uint8_t(m >> 16), std::uint8_t(m >> 8), std::uint8_t(m), std::uint8_t(m >> 24)};
        }
        std::vector<std::pair<int, int>> runs(static_cast<size_t>(ay.Size), {0, 0});
        for (int y = 0; y < ay.Size; ++y) {
            const std::uint32_t* row = &pixels[static_cast<size_t>(y) * ax.Size];
            for (int x = 0; x < ax.Size;) {
                if ((row[x] >> 24) != 0xFF) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < ax.Size && (row[end] >> 24) == 0xFF)
                    ++end;
                if (end - x > runs[y].second - runs[y].first) runs[y] = {x, end};
                x = end;
            }
        }
        found = _entries.emplace(key, Entry{std::move(texture), middle, std::move(runs), _uses.begin(),
                                            _shared ? _shared->Use() : 0})
                    .first;
        Trim();
        found = _entries.find(key);
        if (found == _entries.end()) return;
    }

    for (int j = 0; j < ay.Pieces; ++j)
        for (int i = 0; i < ax.Pieces; ++i) {
            if (ax.TargetLength[i] <= 0 || ay.TargetLength[j] <= 0) continue;
            Rect source{static_cast<float>(ax.Source[i]), static_cast<float>(ay.Source[j]),
                        static_cast<float>(ax.SourceLength[i]), static_cast<float>(ay.SourceLength[j])};
            Rect target{static_cast<float>(ax.Target[i]), static_cast<float>(ay.Target[j]),
                        static_cast<float>(ax.TargetLength[i]), static_cast<float>(ay.TargetLength[j])};
            if (i == ax.Middle && j == ay.Middle) {
                // All one colour: a fill, which the renderer does fastest.
                Color middle(found->second.Middle);
                _renderer.FillRect(target, middle.WithAlpha(middle.a * alpha));
                continue;
            }
            // Middles of edges are the same all along: repeated at size.
            bool alongX = i == ax.Middle, alongY = j == ay.Middle;
            float step = static_cast<float>(TILE), length = alongX ? target.width : alongY ? target.height : step;
            for (float at = 0; at < length; at += step) {
                float part = std::min(step, length - at);
                Rect src = source, dst = target;
                if (alongX) src.width = dst.width = part, dst.x += at;
                if (alongY) src.height = dst.height = part, dst.y += at;
                DrawPiece(found->second, src, dst, alpha);
            }
        }
}

void ShapeCache::DrawPiece(const Entry& entry, const Rect& source, const Rect& target, float alpha) {
    const Texture& texture = *entry.Raster;
    Color tint = Color::white.WithAlpha(alpha);
    // Blending is most of a blit's cost: bands of rows have their opaque middles
    // drawn unblended. Pieces are drawn at their size, texel for pixel.
    constexpr int BAND = 16, WORTH = 24;
    int sx0 = static_cast<int>(source.x), sx1 = static_cast<int>(source.XMax());
    int sy0 = static_cast<int>(source.y), sy1 = static_cast<int>(source.YMax());
    if (alpha < 1.0f || target.width < WORTH) {
        _renderer.DrawTexture(texture, target, tint, &source);
        return;
    }
    for (int y0 = sy0; y0 < sy1; y0 += BAND) {
        int y1 = std::min(sy1, y0 + BAND);
        int a = sx0, b = sx1;
        for (int y = y0; y < y1; ++y) {
            a = std::max(a, entry.OpaqueRuns[static_cast<size_t>(y)].first);
            b = std::min(b, entry.OpaqueRuns[static_cast<size_t>(y)].second);
        }
        auto part = [&](int from, int to, bool opaque) {
            if (to <= from) return;
            Rect src{static_cast<float>(from), static_cast<float>(y0), static_cast<float>(to - from),
                     static_cast<float>(y1 - y0)};
            Rect dst{target.x + static_cast<float>(from - sx0), target.y + static_cast<float>(y0 - sy0), src.width,
                     src.height};
            if (opaque)
                _renderer.DrawOpaqueTexture(texture, dst, src);
            else
                _renderer.DrawTexture(texture, dst, tint, &src);
        };
        if (b - a < WORTH) {
            part(sx0, sx1, false);
        } else {
            part(sx0, a, false);
            part(a, b, true);
            part(b, sx1, false);
        }
    }
}

void ShapeCache::Clear() {
    _entries.clear();
    _uses.clear();
    _bytes = 0;
}

void ShapeCache::SetBudget(size_t bytes) {
    _budget = bytes;
    Trim();
}

void ShapeCache::Trim() {
    while (_bytes > _budget && _uses.size() > 1) DropOldest();
    if (_shared) _shared->Trim();
}

bool ShapeCache::OldestUse(uint64_t& stamp) const {
    if (_uses.empty()) return false;
    stamp = _entries.at(_uses.back()).Stamp;
    return true;
}

void ShapeCache::DropOldest() {
    if (_uses.empty()) return;
    auto it = _entries.find(_uses.back());
    _bytes -= it->second.Raster->ByteSize();
    _entries.erase(it);
    _uses.pop_back();
}

} // namespace engine
