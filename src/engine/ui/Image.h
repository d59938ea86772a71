#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { None, Radial360 };

// A picture (or, without one, a plain colour) stretched over its UiRect.
class Image : public Graphic {
public:
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
    const Sprite& GetSprite() const { return _sprite; }

    // Radial360: the part shown sweeps clockwise from the top; 0 shows
    // nothing, 1 everything. Ignored with FillMethod None.
    engine::FillMethod FillMethod = engine::FillMethod::None;
    float FillAmount = 1.0f;
    // Keeps the picture's aspect, fitted and centred in the rect.
    bool PreserveAspect = false;

    // Sizes the UiRect to the picture's native size.
    void SetNativeSize();

    void Draw(const UiDrawContext& context) override;

private:
    Sprite _sprite;
};

} // namespace engine
