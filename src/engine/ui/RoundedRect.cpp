#include "engine/ui/RoundedRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr Color PANEL_FILL{1.0f, 246.0f / 255.0f, 229.0f / 255.0f, 1.0f};              // #FFF6E5
constexpr Color PANEL_BORDER{232.0f / 255.0f, 211.0f / 255.0f, 174.0f / 255.0f, 1.0f}; // #E8D3AE
// The edge is smoothed over this many pixels (the software renderer does not anti-alias).
constexpr float FEATHER = 1.0f;

// Builds rounded-rectangle outlines with a fixed number of points, so that
// outlines of different insets pair up point for point into rings.
class Shape {
public:
    Shape(const Rect& rect, float radius, int segments) : _rect(rect), _radius(radius), _segments(segments) {}

    int PointCount() const { return 4 * (_segments + 1); }

    // The outline moved inwards by inset (outwards when negative), clockwise from the top-left arc.
    void Outline(float inset, std::vector<Vector2>& out) const {
        out.clear();
        float w = std::max(0.0f, _rect.width - 2 * inset), h = std::max(0.0f, _rect.height - 2 * inset);
        Rect r{_rect.Center().x - w * 0.5f, _rect.Center().y - h * 0.5f, w, h};
        float radius = std::clamp(_radius - inset, 0.0f, std::min(w, h) * 0.5f);
        const Vector2 centres[4] = {{r.x + radius, r.y + radius},
                                    {r.XMax() - radius, r.y + radius},
                                    {r.XMax() - radius, r.YMax() - radius},
                                    {r.x + radius, r.YMax() - radius}};
        // y down: pi..1.5pi is the top-left quarter, then on clockwise.
        const float starts[4] = {Mathf::PI, 1.5f * Mathf::PI, 0.0f, 0.5f * Mathf::PI};
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= _segments; ++i) {
                float a =
                    starts[corner] + 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(_segments);
                out.push_back(centres[corner] + Vector2{std::cos(a), std::sin(a)} * radius);
            }
    }

private:
    Rect _rect;
    float _radius;
    int _segments;
};

class Batch {
public:
    void Fan(const std::vector<Vector2>& outline, Color32 color) {
        Vector2 centre;
        for (auto& p : outline)
            centre += p;
        centre /= static_cast<float>(outline.size());
        int base = static_cast<int>(_vertices.size());
        _vertices.push_back({centre, color, {}});
        for (auto& p : outline)
            _vertices.push_back({p, color, {}});
        int n = static_cast<int>(outline.size());
        for (int i = 0; i < n; ++i) {
            _indices.push_back(base);
            _indices.push_back(base + 1 + i);
            _indices.push_back(base + 1 + (i + 1) % n);
        }
    }

    void Ring(const std::vector<Vector2>& outer, Color32 outerColor, const std::vector<Vector2>& inner,
              Color32 innerColor) {
        int base = static_cast<int>(_vertices.size());
        int n = static_cast<int>(outer.size());
        for (int i = 0; i < n; ++i) {
            _vertices.push_back({outer[i], outerColor, {}});
            _vertices.push_back({inner[i], innerColor, {}});
        }
        for (int i = 0; i < n; ++i) {
            int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
            _indices.insert(_indices.end(), {a, b, a + 1, b, b + 1, a + 1});
        }
    }

    void Flush(Renderer& renderer) {
        if (!_vertices.empty())
            renderer.DrawGeometry(_vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                                  static_cast<int>(_indices.size()), nullptr);
        _vertices.clear();
        _indices.clear();
    }

private:
    std::vector<Vertex2D> _vertices;
    std::vector<int> _indices;
};

Color32 Faded(Color c, float alpha) {
    return c.WithAlpha(c.a * alpha).ToColor32();
}

Color32 Transparent(Color c) {
    return c.WithAlpha(0.0f).ToColor32();
}

} // namespace

RoundedRect::RoundedRect() {
    Color = PANEL_FILL;
    BorderColor = PANEL_BORDER;
}

void RoundedRect::Draw(const UiDrawContext& context) {
    Rect rect = context.ScreenRect;
    if (rect.width <= 0 || rect.height <= 0 || context.Alpha <= 0) return;
    float scale = (std::fabs(context.PixelScale.x) + std::fabs(context.PixelScale.y)) * 0.5f;
    float radius = std::min(std::max(0.0f, CornerRadius * scale), std::min(rect.width, rect.height) * 0.5f);
    float border = std::clamp(BorderWidth * scale, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    int segments = std::clamp(static_cast<int>(std::ceil(std::sqrt(radius) * 1.5f)), 1, 16);
    float alpha = context.Alpha;

    static thread_local Batch batch;
    static thread_local std::vector<Vector2> outer, inner;

    Color32 fill = Faded(Color, alpha);
    Color32 edge = Faded(BorderColor, alpha);
    bool hasBorder = border > 0.0f && BorderColor.a > 0.0f;

    if (Shadow && ShadowColor.a > 0.0f) {
        float soft = std::max(FEATHER, ShadowSoftness * scale);
        Vector2 offset = Vector2::Scale(ShadowOffset, context.PixelScale);
        Shape shadow({rect.Position() + offset, rect.Size()}, radius, segments);
        Color32 shade = Faded(ShadowColor, alpha);
        shadow.Outline(soft * 0.5f, inner);
        shadow.Outline(-soft * 0.5f, outer);
        batch.Ring(outer, Transparent(ShadowColor), inner, shade);
        // The shadow's middle is hidden under an opaque panel; not drawing it saves fill.
        bool hidden = fill.a == 255 && (!hasBorder || edge.a == 255) && std::fabs(offset.x) <= soft * 0.5f &&
                      std::fabs(offset.y) <= soft * 0.5f;
        if (!hidden) batch.Fan(inner, shade);
    }

    // Solid areas are fans, drawn one over the other: thin rings of triangles
    // leave pixel gaps in the software rasteriser, so rings only feather edges.
    Shape shape(rect, radius, segments);
    shape.Outline(FEATHER * 0.5f, inner);
    shape.Outline(-FEATHER * 0.5f, outer);
    engine::Color outside = hasBorder ? BorderColor : Color;
    Color32 outsideColor = hasBorder ? edge : fill;
    if (outsideColor.a > 0) {
        batch.Fan(inner, outsideColor);
        batch.Ring(outer, Transparent(outside), inner, outsideColor);
    }
    if (hasBorder && fill.a > 0) {
        shape.Outline(border - FEATHER * 0.5f, outer);
        shape.Outline(border + FEATHER * 0.5f, inner);
        batch.Fan(inner, fill);
        batch.Ring(outer, Transparent(Color), inner, fill);
    }
    batch.Flush(context.Target);
}

} // namespace engine
