// Text output of the math types, for logs and test failure messages.

#include "engine/math/Math.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, Vector2Int v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

std::ostream& operator<<(std::ostream& out, Vector3Int v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

// Floats follow the stream's own precision, six significant digits by default, so two values that
// differ slightly can print the same.
std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& out, Vector4 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

// The scalar part w comes last, in the same layout as a Vector4.
std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

// Written row by row whatever the storage order; an identity matrix prints as [1 0 0 0; 0 1 0 0; 0
// 0 1 0; 0 0 0 1].
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    out << '[';
    for (int row = 0; row < 4; ++row) {
        if (row > 0) out << "; ";
        for (int column = 0; column < 4; ++column)
            out << (column > 0 ? " " : "") << matrix(row, column);
    }
    return out << ']';
}

// Channels are printed unclamped, so a value above 1 stays visible.
std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& out, Color32 c) {
    // The casts are needed because a stream writes std::uint8_t as a character: 65 would appear as
    // A.
    return out << "RGBA32(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ')';
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "(x:" << rect.x << ", y:" << rect.y << ", width:" << rect.width
               << ", height:" << rect.height << ')';
}

} // namespace engine
