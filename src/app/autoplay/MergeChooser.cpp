#include "app/autoplay/Choosers.h"

namespace wildmend {

std::optional<AutoAction> ChooseInMerge(const AutoPlayView& view, AutoPlayContext&) {
    return TapFirstShown(view, {"BackToRescueCentreButton"}, "back to the rescue centre");
}

} // namespace wildmend
