#pragma once
// Reads and writes the properties that animator tracks animate. Each call returns
// false when the object lacks the component the property lives on. A UiRect is
// preferred to a Transform where an object has both.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;
class Sprite;

class AnimPropertyWriter {
public:
    static bool WriteScale(SceneObject& object, Vector3 scale);
    // The UiRect's anchored position (z = 0), else the Transform's local position.
    static bool ReadPosition(const SceneObject& object, Vector3& position);
    static bool WritePosition(SceneObject& object, Vector3 position);
    static bool WriteAlpha(SceneObject& object, float alpha);
    static bool WriteTint(SceneObject& object, Color color);
    static bool WritePicture(SceneObject& object, const Sprite& picture);
};

} // namespace engine
