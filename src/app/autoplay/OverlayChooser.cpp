#include "app/autoplay/Choosers.h"

namespace wildmend {

std::optional<AutoAction> TapFirstShown(const AutoPlayView& view, std::initializer_list<const char*> names,
                                        const char* why) {
    for (const char* name : names)
        if (view.Shows(name)) return AutoAction::Tap(name, why);
    return std::nullopt;
}

std::optional<AutoAction> ChooseForOverlays(const AutoPlayView& view, AutoPlayContext&) {
    // Offers are closed, never bought: the player only looks.
    return TapFirstShown(view, {"OfferClose", "MessageOk", "ShopClose"}, "close the shop's dialog");
}

std::optional<AutoAction> ChooseOnTitle(const AutoPlayView& view, AutoPlayContext&) {
    return TapFirstShown(view, {"PlayButton"}, "start playing");
}

} // namespace wildmend
