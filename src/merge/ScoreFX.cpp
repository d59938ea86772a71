/*
 * Sets the picture, text and opacity of a score effect; parts missing from the scene are logged by
 * the setters for icon and score and skipped by SetAlpha.
 */
#include "merge/ScoreFX.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace wildmend {

// An unset sprite is refused as well, so the image keeps the one it had.
void ScoreFX::SetIcon(const engine::Sprite& sprite) {
    if (!sprite.IsSet() || !_imgIcon) {
        engine::Log::Warning("Missing image reference");
        return;
    }
    _imgIcon->SetSprite(sprite);
}

void ScoreFX::SetScore(int64_t score) {
    if (!_txtScore) {
        engine::Log::Warning("Missing text reference");
        return;
    }
    _txtScore->SetText("+" + std::to_string(score));
}

void ScoreFX::SetAlpha(float alpha) {
    // Alpha may come from a curve that overshoots: 1.2 becomes 1 and -0.1 becomes 0.
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (_imgIcon) _imgIcon->Color.a = a;
    if (_txtScore) _txtScore->Color.a = a;
}

} // namespace wildmend
