#pragma once
// The flying goal icon with its "+n".
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace wildmend {

class ScoreFX : public engine::Component {
public:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtScore;

    void SetIcon(const engine::Sprite& sprite);
    void SetScore(int64_t score);
    // Clamped to 0..1; the colours keep their red, green and blue.
    void SetAlpha(float alpha);
};

} // namespace wildmend
