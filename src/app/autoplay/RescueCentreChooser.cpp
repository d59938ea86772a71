#include "app/autoplay/Choosers.h"

namespace wildmend {

std::optional<AutoAction> ChooseInRescueCentre(const AutoPlayView& view, AutoPlayContext&) {
    return TapFirstShown(view, {"MapButton"}, "back to the map");
}

} // namespace wildmend
