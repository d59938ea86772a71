/*
 * Writes a counter's text and, when an already shown label really changes, plays a short shrink
 * from SCALE to normal size.
 */
#include "merge/CounterPop.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace wildmend {

void CounterPop::Show(engine::Text& label, const std::string& text, bool& shown) {
    const bool changed = label.GetText() != text;
    label.SetText(text);
    if (changed && shown)
        if (auto* rect = label.GetComponent<engine::UiRect>()) {
            // Otherwise a pop still running would drive the same scale.
            engine::Tween::CancelAll(rect);
            engine::Tween::Scale(rect, engine::Vector3::one, SECONDS)
                .SetFrom({SCALE, SCALE, 1.0f})
                .SetEase(engine::Ease::OutBack);
        }
    shown = true;
}

} // namespace wildmend
