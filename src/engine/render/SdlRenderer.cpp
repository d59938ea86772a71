/*
 * Draws through an SDL renderer that belongs either to a window or to a memory surface owned here
 * (headless). Drawing calls other than Present first mix their arguments into the fingerprint and
 * stop there when only comparing; then they time themselves and draw. Headless, translucent fills
 * and opaque flat triangles are written straight into the surface, matching SDL's software
 * renderer pixel for pixel, while other work goes to SDL. Two things are kept between calls: the
 * draw blend mode is BLEND, and _clip mirrors SDL's clip for the direct writers. Teardown goes
 * caches, renderer, surface.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/WholeFile.h"
#include "engine/render/PngFile.h"

namespace engine {

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

namespace {

SDL_Color ToSdl(Color c) {
    Color32 b = c.ToColor32();
    return {b.r, b.g, b.b, b.a};
}

SDL_FRect ToSdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace

SdlTexture::~SdlTexture() {
    // Must run while the SDL renderer still lives, since destroying that renderer frees its
    // textures too.
    if (_handle) SDL_DestroyTexture(_handle);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int width, int height, std::string& error) {
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
    if (!renderer->ResizeHeadless(width, height, error)) return nullptr;
    return renderer;
}

bool SdlRenderer::ResizeHeadless(int width, int height, std::string& error) {
    if (_window) {
        error = "a window's size follows the window";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error =
            "headless size must be positive, not " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    // 32 bits a pixel without alpha: the one format BlendFillHeadless and FillTrianglesHeadless
    // accept for writing directly.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* handle = SDL_CreateSoftwareRenderer(surface);
    if (!handle) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        // A software renderer does not own its surface, so the surface is freed separately, here
        // and in the destructor.
        SDL_FreeSurface(surface);
        return false;
    }
    // Textures belong to the old renderer.
    ReleaseCaches();
    // The old pair goes only once the new one exists, so a failed resize leaves the old picture
    // usable. The renderer goes before the surface it draws into.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _surface = surface;
    _renderer = handle;
    Configure();
    return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync,
                                                          std::string& error) {
    // The accelerated renderer is tried first; the software fallback asks for no vsync. The
    // reported error is that of the last attempt.
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* handle = SDL_CreateRenderer(window, -1, flags);
    if (!handle) handle = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!handle) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
    renderer->_renderer = handle;
    // The window is borrowed: the destructor leaves it alone. A set _window also makes
    // ResizeHeadless refuse.
    renderer->_window = window;
    renderer->Configure();
    return renderer;
}

void SdlRenderer::Configure() {
    // The resting state: whoever switches to NONE for an opaque draw switches back before
    // returning.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // Cached textures need the renderer, and the renderer needs the surface, hence this order.
    ReleaseCaches();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

int SdlRenderer::Width() const {
    // Stays 0 if SDL cannot tell the size, and ReadPixels then reports failure.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

std::string SdlRenderer::Describe() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    return std::string(_window ? "window" : "headless") + " (" + (info.name ? info.name : "?") + ")";
}

void SdlRenderer::Clear(Color color) {
    // Each kind of call has its own number from 1 to 6, so two kinds with the same arguments still
    // hash differently.
    if (Fingerprint(1, color)) return;
    DrawTimer timer(*this);
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(_renderer);
}

// Gives the drawable area as half-open ranges, the surface cut by the clip. Needs _surface, so it
// is for headless use only. The range can come out empty, as with the off-screen clip of SetClip,
// where x1 is -1; callers must test for that.
void SdlRenderer::ClipBounds(int& x0, int& y0, int& x1, int& y1) const {
    x0 = 0, y0 = 0, x1 = _surface->w, y1 = _surface->h;
    if (_clip[2] > 0) {
        x0 = std::max(x0, _clip[0]), y0 = std::max(y0, _clip[1]);
        x1 = std::min(x1, _clip[0] + _clip[2]), y1 = std::min(y1, _clip[1] + _clip[3]);
    }
}

// True means the fill is done, even when nothing of it was visible; false means nothing was
// touched and the caller must let SDL draw it. A surface that needs locking is left to SDL, since
// the pixels are written without a lock.
bool SdlRenderer::BlendFillHeadless(const Rect& rect, Color32 c) {
    if (!_surface || _surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(_surface)) return false;
    // Beyond int range (or NaN) the casts below are undefined: SDL's own path takes those.
    constexpr float LIMIT = 1e9f;
    for (float v : {rect.x, rect.y, rect.width, rect.height})
        if (!(std::fabs(v) < LIMIT)) return false;
    // Whole pixels as the software renderer takes them: truncated, at least one wide.
    int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
    // A rectangle at x 2.7 with width 0.4 fills column 2 alone: the start is cut to 2 and the
    // width raised from 0 to 1.
    int x1 = x0 + std::max(static_cast<int>(rect.width), 1), y1 = y0 + std::max(static_cast<int>(rect.height), 1);
    int cx0, cy0, cx1, cy1;
    ClipBounds(cx0, cy0, cx1, cy1);
    x0 = std::max(x0, cx0), y0 = std::max(y0, cy0), x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
    if (x1 <= x0 || y1 <= y0) return true;
    // SDL may still hold earlier drawing in its queue; it must reach the pixels before they are
    // read for blending.
    SDL_RenderFlush(_renderer);
    // The software renderer's own blend, dst * (255 - a) / 255 + src * a / 255 a channel
    // (both divisions rounding down), red with blue and green apart in one word each:
    // the same pixels at a fraction of the cost. x / 255 == (x + 1 + (x >> 8)) >> 8 for
    // every product of two bytes.
    const Uint32 inverse = 255u - c.a;
    // The source share is the same for every pixel, so it is worked out once. Red 200 at alpha 128
    // adds 100; over a red of 255 the rest is 255 * 127 / 255 = 127, together 227. The two shares
    // never pass (255 - a) + a = 255, so no channel carries into the next.
    const Uint32 add = ((c.r * c.a / 255u) << 16) | ((c.g * c.a / 255u) << 8) | (c.b * c.a / 255u);
    // Four pixels at a time as sixteen 16-bit lanes (the unused byte of each pixel
    // weighted zero, so it stays zero as below), then the rest one by one.
    using Bytes = Uint8 __attribute__((vector_size(16)));
    using Lanes = Uint16 __attribute__((vector_size(32)));
    const Uint16 inv = static_cast<Uint16>(inverse);
    const auto ab = static_cast<Uint16>(c.b * c.a / 255u), ag = static_cast<Uint16>(c.g * c.a / 255u),
               ar = static_cast<Uint16>(c.r * c.a / 255u);
    // The lanes follow the pixel's bytes in little-endian memory: blue, green, red, unused.
    const Lanes weights = {inv, inv, inv, 0, inv, inv, inv, 0, inv, inv, inv, 0, inv, inv, inv, 0};
    const Lanes adds = {ab, ag, ar, 0, ab, ag, ar, 0, ab, ag, ar, 0, ab, ag, ar, 0};
    for (int y = y0; y < y1; ++y) {
        // The pitch counts bytes and may exceed the width times four, so rows are found through a
        // byte pointer.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch);
        int x = x0;
        // A span of 10 pixels takes two steps here and leaves two for the loop below.
        for (; x + 4 <= x1; x += 4) {
            Bytes four;
            // memcpy again, as a span may start at an address not aligned to 16 bytes.
            std::memcpy(&four, row + x, sizeof four);
            Lanes w = __builtin_convertvector(four, Lanes) * weights;
            // Fits 16 bits at its largest: 255 * 255 + 1 + 254 = 65280.
            w = ((w + 1 + (w >> 8)) >> 8) + adds;
            four = __builtin_convertvector(w, Bytes);
            std::memcpy(row + x, &four, sizeof four);
        }
        for (; x < x1; ++x) {
            Uint32 p = row[x];
            // Each product needs 16 bits: blue's fills bits 0 to 15 and red's 16 to 31, so they
            // share a word without touching. Green's would run into red's and gets its own.
            Uint32 rb = (p & 0xFF00FFu) * inverse, g = (p & 0xFF00u) * inverse;
            // Divides both products by 255 at once: each gets its own 1 and its own high byte
            // added, and the last mask drops what the shift moved across.
            rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
            g = ((g + 0x100u + ((g >> 8) & 0xFFFF00u)) >> 8) & 0xFF00u;
            row[x] = (rb | g) + add;
        }
    }
    return true;
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    if (Fingerprint(2, rect, color)) return;
    DrawTimer timer(*this);
    SDL_Color c = ToSdl(color);
    // Checked on the eight-bit alpha, so a faint colour that rounds to 0 is skipped. Unlike
    // DrawTexture, a negative size draws nothing.
    if (c.a == 0 || rect.width <= 0 || rect.height <= 0) return;
    if (c.a < 255 && BlendFillHeadless(rect, {c.r, c.g, c.b, c.a})) return;
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_FRect r = ToSdl(rect);
    // An opaque colour looks the same unblended, and the software renderer fills it several times faster.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(_renderer, &r);
    // Back to the blending the other calls count on.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

namespace {

// The software renderer's triangle geometry, as it takes it: corners cut to whole
// pixels (towards zero), then in half pixels, so that pixel centres are odd.
struct HalfPoint {
    // Always even for a corner, odd for a pixel centre: pixel 3 has its centre at 7.
    int x, y;
};

HalfPoint ToHalfPixels(Vector2 p) {
    // (3.9, -1.5) becomes (6, -2): the cast drops the fraction before the doubling.
    return {static_cast<int>(p.x) * 2, static_cast<int>(p.y) * 2};
}

// AB x AC.
int Cross(HalfPoint a, HalfPoint b, int cx, int cy) {
    // Twice the signed area, positive when A, B, C run clockwise on screen, as y points down. With
    // corners below 4096 pixels, differences stay within 16380 half pixels, and the result, at
    // most about 537 million, fits an int.
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left fill rule: pixels centred on a top or left edge are the triangle's.
bool IsTopLeft(HalfPoint a, HalfPoint b, bool clockwise) {
    // Going clockwise on screen, a top edge runs right and a left edge runs up; the other winding
    // reverses both.
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int FloorDiv(int64_t a, int64_t b) { // b > 0
    // C++ division cuts towards zero, but span ends need the floor: -7 / 2 gives -(8 / 2) = -4,
    // not -3.
    return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

bool SameCorner(const Vertex2D& a, const Vertex2D& b) {
    // Texture coordinates are left out, because only untextured geometry comes this way.
    return a.Position.x == b.Position.x && a.Position.y == b.Position.y && a.Color == b.Color;
}

} // namespace

// Fills one triangle for FillTrianglesHeadless, which has already checked the surface format and
// the corner range and flushed SDL's queue. A flat triangle is filled row by row: in each row the
// three edges narrow a span, which is then written in one go.
void SdlRenderer::FillTriangleHeadless(const Vertex2D& va, const Vertex2D& vb, const Vertex2D& vc) {
    if (!(va.Color == vb.Color && vb.Color == vc.Color)) {
        // Shaded across: the software renderer's own way, for that triangle alone.
        const Vertex2D corners[3] = {va, vb, vc};
        const int stride = static_cast<int>(sizeof(Vertex2D));
        SDL_RenderGeometryRaw(_renderer, nullptr, &corners[0].Position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&corners[0].Color), stride, &corners[0].Uv.x,
                              stride, 3, nullptr, 0, 0);
        return;
    }
    const HalfPoint a = ToHalfPixels(va.Position), b = ToHalfPixels(vb.Position), c = ToHalfPixels(vc.Position);
    int area = Cross(a, b, c.x, c.y);
    // Corners on one line, perhaps only after being cut to whole pixels, cover no pixel.
    if (area == 0) return;
    // The bounding box in whole pixels, within the clip.
    int minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    int minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    int cx0, cy0, cx1, cy1;
    ClipBounds(cx0, cy0, cx1, cy1);
    // Corners are even, so halving is exact. Corners from x 2 to 5 give columns 2, 3 and 4: the
    // right end is left out.
    int x0 = std::max(minX >> 1, cx0), x1 = std::min((minX >> 1) + ((maxX - minX) >> 1), cx1);
    int y0 = std::max(minY >> 1, cy0), y1 = std::min((minY >> 1) + ((maxY - minY) >> 1), cy1);
    if (x1 <= x0 || y1 <= y0) return;
    const bool clockwise = area > 0;
    // Makes every edge function positive inside, whichever way the corners run.
    const int sign = clockwise ? 1 : -1;
    // Each edge's function at the first pixel centre, its steps along x and y, and
    // the bias of the fill rule: a pixel is in when all three are at least zero.
    const int px = x0 * 2 + 1, py = y0 * 2 + 1;
    // Entry e belongs to the edge opposite corner e; steps and biases below keep the same order.
    int64_t row[3] = {int64_t{sign} * Cross(b, c, px, py), int64_t{sign} * Cross(c, a, px, py),
                      int64_t{sign} * Cross(a, b, px, py)};
    // Neighbouring centres are two half pixels apart, hence the 2; the products are the edge
    // function's slopes.
    const int64_t stepX[3] = {int64_t{sign} * (b.y - c.y) * 2, int64_t{sign} * (c.y - a.y) * 2,
                              int64_t{sign} * (a.y - b.y) * 2};
    const int64_t stepY[3] = {int64_t{sign} * (c.x - b.x) * 2, int64_t{sign} * (a.x - c.x) * 2,
                              int64_t{sign} * (b.x - a.x) * 2};
    // The values are whole numbers, so -1 shuts out just the centres lying exactly on the edge. Of
    // two triangles sharing an edge, one then takes those pixels, leaving no gap and no double
    // fill.
    const int bias[3] = {IsTopLeft(b, c, clockwise) ? 0 : -1, IsTopLeft(c, a, clockwise) ? 0 : -1,
                         IsTopLeft(a, b, clockwise) ? 0 : -1};
    const Uint32 color = SDL_MapRGBA(_surface->format, va.Color.r, va.Color.g, va.Color.b, va.Color.a);
    const int width = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        // Where along the row every edge function is at least zero: one span.
        int from = 0, to = width;
        for (int e = 0; e < 3 && from < to; ++e) {
            // Solves value + step * x >= 0 for x. Value -5 and step 2 start the span at 3; value 5
            // and step -2 end it before 3. A step of 0 means the whole row is on one side:
            // outside, the span becomes empty.
            int64_t value = row[e] + bias[e];
            if (stepX[e] > 0)
                from = std::max(from, -FloorDiv(value, stepX[e])); // ceil(-value / step)
            else if (stepX[e] < 0)
                to = std::min(to, FloorDiv(value, -stepX[e]) + 1);
            else if (value < 0)
                to = from;
        }
        if (from < to) {
            auto* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(_surface->pixels) +
                                                   static_cast<size_t>(y) * _surface->pitch) + x0;
            std::fill(line + from, line + to, color);
        }
        // Runs for empty rows too, or the following rows would be tested with stale values.
        for (int e = 0; e < 3; ++e) row[e] += stepY[e];
    }
}

// Fills a list of opaque, untextured triangles; DrawGeometry makes sure of both. Every refusal
// comes before the first pixel is written, so on false the caller can hand the whole list to SDL
// without drawing anything twice.
bool SdlRenderer::FillTrianglesHeadless(const Vertex2D* vertices, int vertexCount, const int* indices,
                                        int indexCount) {
    if (!_surface || _surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(_surface)) return false;
    const int count = indices ? indexCount : vertexCount;
    if (count % 3 != 0) return false; // refused with SDL's own error
    // Corners far out would overflow the edge functions: SDL's own path takes those.
    constexpr float LIMIT = 4096.0f;
    for (int i = 0; i < vertexCount; ++i)
        if (!(std::fabs(vertices[i].Position.x) < LIMIT && std::fabs(vertices[i].Position.y) < LIMIT)) return false;
    if (indices)
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    // Earlier drawing still queued in SDL would otherwise land on top of the spans written here.
    SDL_RenderFlush(_renderer);
    // Pairs of triangles that make an axis-aligned rectangle of one colour are
    // filled as that rectangle, as the software renderer does; each triangle is
    // compared with the one before (shared corners found by value without indices).
    auto corner = [&](int i) { return indices ? indices[i] : i; };
    // The triangle held back until the next one shows whether they pair up. -1 in the first entry
    // means none is waiting.
    int prev[3] = {-1, -1, -1};
    // Without indices, equal corners have different numbers. This gives a corner the number of its
    // match in the waiting triangle, so that the shared corners can be counted.
    auto remap = [&](int k) {
        if (prev[0] == -1) return k;
        for (int p : prev)
            if (SameCorner(vertices[p], vertices[k])) return p;
        return k;
    };
    bool blending = false;
    for (int i = 0; i < count; i += 3) {
        int k[3];
        for (int j = 0; j < 3; ++j) k[j] = indices ? corner(i + j) : remap(i + j);
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        int shared = 0;
        // Two shared corners mean a common edge: 0, 1, 2 and 0, 2, 3 share 0 and 2.
        for (int p : prev) shared += (p == k[0] || p == k[1] || p == k[2]) ? 1 : 0;
        bool quad = shared == 2;
        int topLeft = -1, bottomRight = -1;
        if (quad) {
            // Looks for the rectangle's diagonal within the second triangle. For corners (0,0),
            // (10,0), (10,10), (0,10) numbered 0 to 3, triangle 0, 2, 3 gives top left 0 and
            // bottom right 2. The leftover corners, 3 here and 1 in the waiting triangle, must
            // then be the other two of the rectangle.
            auto at = [&](int v) { return vertices[v].Position; };
            Vector2 p0 = at(k[0]), p1 = at(k[1]), p2 = at(k[2]);
            if (p0.x <= p1.x && p0.y <= p1.y)
                topLeft = p0.x <= p2.x && p0.y <= p2.y ? k[0] : k[2];
            else
                topLeft = p1.x <= p2.x && p1.y <= p2.y ? k[1] : k[2];
            if (p0.x >= p1.x && p0.y >= p1.y)
                bottomRight = p0.x >= p2.x && p0.y >= p2.y ? k[0] : k[2];
            else
                bottomRight = p1.x >= p2.x && p1.y >= p2.y ? k[1] : k[2];
            auto third = [&](const int* t) {
                if (t[0] != topLeft && t[0] != bottomRight) return t[0];
                if (t[1] != topLeft && t[1] != bottomRight) return t[1];
                return t[2];
            };
            const int c = third(k), c2 = third(prev);
            Vector2 a = at(topLeft), b = at(bottomRight);
            auto rectangle = [&](Vector2 q) { return (a.x == q.x && b.y == q.y) || (a.y == q.y && b.x == q.x); };
            quad = rectangle(at(c)) && rectangle(at(c2));
            const Color32 color = vertices[topLeft].Color;
            // All four corners must agree, since a filled rectangle has just one colour.
            quad = quad && vertices[bottomRight].Color == color && vertices[c].Color == color &&
                   vertices[c2].Color == color;
        }
        if (quad) {
            Vector2 a = vertices[topLeft].Position, b = vertices[bottomRight].Position;
            SDL_FRect rect{a.x, a.y, b.x - a.x, b.y - a.y};
            // A rectangle without width or height draws nothing, but both its triangles still
            // count as used.
            if (rect.w != 0.0f && rect.h != 0.0f) {
                const Color32 color = vertices[k[0]].Color;
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
                blending = true;
                SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
                SDL_RenderFillRectF(_renderer, &rect);
            }
            // Both triangles are spent, so the next one starts a new pair.
            prev[0] = -1;
        } else {
            // No pair: the older triangle is drawn and the newer one waits in its place, as it may
            // match the one after. Of T1, T2, T3 where the last two form a rectangle, T1 is drawn
            // alone, then the rectangle.
            FillTriangleHeadless(vertices[prev[0]], vertices[prev[1]], vertices[prev[2]]);
            std::copy(k, k + 3, prev);
        }
    }
    // The last triangle has no successor to pair with.
    if (prev[0] != -1) FillTriangleHeadless(vertices[prev[0]], vertices[prev[1]], vertices[prev[2]]);
    // Puts back the mode DrawGeometry had set on entry.
    if (blending) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::DrawGeometry(const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                               const Texture* texture) {
    if (vertices && vertexCount > 0) {
        uint64_t serial = texture ? texture->Serial() : 0;
        // -1 keeps a call without indices apart from one with an empty index list.
        int counts[2] = {vertexCount, indices ? indexCount : -1};
        bool only = Fingerprint(3, serial, counts);
        // The contents must be mixed in even when the call also draws, so the early return waits
        // until after this block.
        if (Fingerprinting()) {
            Mix(vertices, sizeof(Vertex2D) * static_cast<size_t>(vertexCount));
            if (indices && indexCount > 0) Mix(indices, sizeof(int) * static_cast<size_t>(indexCount));
        }
        if (only) return;
    }
    DrawTimer timer(*this);
    if (!vertices || vertexCount < 3) return;
    // The cast is unchecked: the texture must have been made by this kind of renderer.
    SDL_Texture* handle = texture ? static_cast<const SdlTexture*>(texture)->Handle() : nullptr;
    if (handle) {
        // Tint and alpha stay on an SDL texture after use, so an earlier DrawTexture would
        // otherwise colour this geometry.
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
    }
    // Opaque untextured geometry (the 3D layer) skips blending: the software
    // renderer's blended triangle path costs several times the plain one.
    bool opaque = !handle;
    // A single translucent vertex sends the whole call down the blended path.
    for (int i = 0; opaque && i < vertexCount; ++i) opaque = vertices[i].Color.a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Headless, the same pixels span by span instead of pixel by pixel over each bounding box.
    if (opaque && FillTrianglesHeadless(vertices, vertexCount, indices, indexCount)) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    const int stride = static_cast<int>(sizeof(Vertex2D));
    // Positions, colours and texture coordinates sit interleaved in Vertex2D; SDL walks each with
    // the same stride.
    SDL_RenderGeometryRaw(_renderer, handle, &vertices[0].Position.x, stride,
                          reinterpret_cast<const SDL_Color*>(&vertices[0].Color), stride, &vertices[0].Uv.x,
                          stride, vertexCount, indices, indices ? indexCount : 0, indices ? sizeof(int) : 0);
    if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawTexture(const Texture& texture, const Rect& dst, Color tint, const Rect* source) {
    // The -1 rectangle stands for "no source part" in the hash.
    if (Fingerprint(4, texture.Serial(), dst, tint, source ? *source : Rect{-1, -1, -1, -1})) return;
    DrawTimer timer(*this);
    const auto& sdlTexture = static_cast<const SdlTexture&>(texture);
    SDL_Texture* handle = sdlTexture.Handle();
    SDL_Color c = ToSdl(tint);
    if (c.a == 0 || dst.width == 0 || dst.height == 0) return;
    // Set on every draw, because the texture is shared and keeps the values of its last use.
    SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(handle, c.a);
    // Blending an opaque picture at full alpha changes nothing but costs the software blitter most of its time.
    SDL_SetTextureBlendMode(handle, sdlTexture.Opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect d = ToSdl(dst);
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    // A negative size means mirrored: x 50 with width -20 becomes x 30 with width 20, flipped.
    if (d.w < 0) {
        d.x += d.w;
        d.w = -d.w;
        flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_HORIZONTAL);
    }
    if (d.h < 0) {
        d.y += d.h;
        d.h = -d.h;
        flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_VERTICAL);
    }
    // Source parts are cut to whole texels, as SDL takes an integer rectangle.
    SDL_Rect src;
    if (source)
        src = {static_cast<int>(source->x), static_cast<int>(source->y), static_cast<int>(source->width),
               static_cast<int>(source->height)};
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(_renderer, handle, source ? &src : nullptr, &d);
    else
        SDL_RenderCopyExF(_renderer, handle, source ? &src : nullptr, &d, 0.0, nullptr, flip);
}

void SdlRenderer::DrawOpaqueTexture(const Texture& texture, const Rect& dst, const Rect& source) {
    if (Fingerprint(5, texture.Serial(), dst, source)) return;
    DrawTimer timer(*this);
    SDL_Texture* handle = static_cast<const SdlTexture&>(texture).Handle();
    // A negative size is skipped here, not mirrored as in DrawTexture.
    if (dst.width <= 0 || dst.height <= 0) return;
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    // Rests on the caller's word that this part is opaque, even if the texture as a whole is not.
    // The mode stays on the texture; DrawTexture picks its own each time.
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                 static_cast<int>(source.height)};
    SDL_FRect d = ToSdl(dst);
    SDL_RenderCopyF(_renderer, handle, &src, &d);
}

void SdlRenderer::SetClip(std::optional<Rect> clip) {
    // A width of -1 stands for no clip, which no normalized rectangle can match.
    if (Fingerprint(6, clip ? *clip : Rect{0, 0, -1, -1})) return;
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        // Width 0 tells ClipBounds that no clip is set; a set one is at least a pixel wide.
        _clip[2] = 0;
        return;
    }
    Rect n = clip->Normalized();
    // Rounded outwards, so partly covered pixels stay drawable: 1.5 to 3.2 becomes 1 to 4.
    int x0 = static_cast<int>(std::floor(n.x)), y0 = static_cast<int>(std::floor(n.y));
    int x1 = static_cast<int>(std::ceil(n.XMax())), y1 = static_cast<int>(std::ceil(n.YMax()));
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    // SDL reads an empty clip as "no clip": keep a one-pixel one outside the screen instead.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &r);
    // Stored after the empty case is replaced, so the direct writers see the same clip as SDL.
    _clip[0] = r.x, _clip[1] = r.y, _clip[2] = r.w, _clip[3] = r.h;
}

void SdlRenderer::Present() {
    DrawTimer timer(*this);
    SDL_RenderPresent(_renderer);
}

std::unique_ptr<Texture> SdlRenderer::CreateTexture(int width, int height, const void* pixels, int pitch,
                                                    PixelFormat format) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    // ARGB8888 is the format both the software blitter and GPU drivers take without conversion.
    SDL_Texture* handle =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!handle) {
        Log::Error(std::string("Cannot create a texture of ") + std::to_string(width) + " x " +
                   std::to_string(height) + ": " + SDL_GetError());
        return nullptr;
    }
    bool filled;
    const void* argb = pixels;
    int argbPitch = pitch;
    // Declared out here because argb may point into it until the opacity scan below is done.
    std::vector<Uint32> converted;
    if (format == PixelFormat::Argb32) {
        filled = SDL_UpdateTexture(handle, nullptr, pixels, pitch) == 0;
    } else {
        converted.resize(static_cast<size_t>(width) * height);
        argb = converted.data();
        argbPitch = width * 4;
        filled = SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, pixels, pitch, SDL_PIXELFORMAT_ARGB8888,
                                   converted.data(), width * 4) == 0 &&
                 SDL_UpdateTexture(handle, nullptr, converted.data(), width * 4) == 0;
    }
    if (!filled) {
        // An empty texture would pass for the picture; the caller draws a placeholder instead.
        Log::Error(std::string("Cannot fill a texture of ") + std::to_string(width) + " x " +
                   std::to_string(height) + ": " + SDL_GetError());
        SDL_DestroyTexture(handle);
        return nullptr;
    }
    // A row shorter than its pixels, under 40 bytes for 10 of them, is not scanned and counts as
    // not opaque; that costs only blending time.
    bool opaque = pitch >= width * 4;
    for (int y = 0; opaque && y < height; ++y) {
        // Either way the words are ARGB by now, so alpha is the top byte. The scan stops at the
        // first pixel below 255, and its result lets DrawTexture skip blending.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb) + static_cast<size_t>(y) * argbPitch);
        for (int x = 0; opaque && x < width; ++x)
            opaque = (row[x] >> 24) == 0xFF;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    // The new object takes over the handle and destroys it with itself.
    return std::make_unique<SdlTexture>(handle, width, height, opaque);
}

bool SdlRenderer::ReadPixels(std::vector<Color32>& out) {
    int w = Width(), h = Height();
    // Sized and reset before reading, so after a failure out holds none of its former contents.
    out.assign(static_cast<size_t>(w) * h, Color32{});
    if (w <= 0 || h <= 0) return false;
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    int w = Width(), h = Height();
    // Three bytes a pixel without alpha, so the saved picture is opaque.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        Log::Error("Cannot save the screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    std::string error;
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    // Fetched at once, before another SDL call can replace the message. If reading succeeds,
    // SavePngFile gives the reason instead.
    if (!ok) error = SDL_GetError();
    ok = ok && SavePngFile(shot, path, error);
    // Freed whether or not saving worked, and before the result is looked at.
    SDL_FreeSurface(shot);
    if (!ok) Log::Error("Cannot save the screenshot " + path + ": " + error);
    return ok;
}

} // namespace engine
