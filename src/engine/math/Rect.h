#pragma once

#include "engine/math/Vector2.h"

#include <iosfwd>

namespace engine {

// An axis-aligned rectangle: x, y is the minimum corner (bottom-left with y up, top-left in
// screen space), width and height its size. A negative size is allowed: the queries that
// compare positions (Contains, Overlaps) use the rectangle it spans.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Moving one edge keeps the opposite edge in place.
    constexpr void SetXMin(float value) {
        width = XMax() - value;
        x = value;
    }
    constexpr void SetYMin(float value) {
        height = YMax() - value;
        y = value;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    // Moves the rectangle, keeping its size.
    constexpr void SetCenter(Vector2 value) {
        x = value.x - width * 0.5f;
        y = value.y - height * 0.5f;
    }

    // The same area with a non-negative size.
    constexpr Rect Normalized() const {
        return MinMaxRect(Mathf::Min(XMin(), XMax()), Mathf::Min(YMin(), YMax()), Mathf::Max(XMin(), XMax()),
                          Mathf::Max(YMin(), YMax()));
    }

    // Minimum edges inclusive, maximum edges exclusive, so rectangles that tile a plane
    // claim each point once.
    constexpr bool Contains(Vector2 point) const {
        Rect n = Normalized();
        return point.x >= n.x && point.x < n.XMax() && point.y >= n.y && point.y < n.YMax();
    }
    // True when the interiors share some area; touching edges do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        Rect a = Normalized();
        Rect b = other.Normalized();
        return b.XMax() > a.x && b.x < a.XMax() && b.YMax() > a.y && b.y < a.YMax();
    }

    // (0, 0) at the minimum corner, (1, 1) at the maximum, unclamped.
    constexpr Vector2 NormalizedToPoint(Vector2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    // The inverse of NormalizedToPoint, clamped to 0..1 (0 on a zero-size axis).
    constexpr Vector2 PointToNormalized(Vector2 point) const {
        return {Mathf::InverseLerp(x, XMax(), point.x), Mathf::InverseLerp(y, YMax(), point.y)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

} // namespace engine
