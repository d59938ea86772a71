#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiRect.h"

namespace engine {

UiRect* Graphic::GetUiRect() const {
    return GetComponent<UiRect>();
}

float QuantiseRasterScale(float scale) {
    scale = std::fabs(scale);
    if (std::fabs(scale - 1.0f) < 1e-3f) return 1.0f;
    // Quarter steps, rounded up so a raster is never enlarged.
    return std::max(0.25f, std::ceil(scale * 4.0f - 1e-3f) / 4.0f);
}

} // namespace engine
