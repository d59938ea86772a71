/*
 * Leads each look at the game to the chooser for the screen it shows. ChooseNextAction asks
 * ChooseForOverlays first, because a dialog can cover any screen, and then goes by the screen's
 * name in the dump. TapFirstShown is the step that the choosers share.
 */
#include "app/autoplay/Choosers.h"

namespace wildmend {

std::optional<AutoAction> TapFirstShown(const AutoPlayView& view, std::initializer_list<const char*> names,
                                        const char* why) {
    // The order of the names is their priority, so callers list first the button that must win
    // when several show.
    for (const char* name : names)
        if (view.Shows(name)) return AutoAction::Tap(name, why);
    return std::nullopt;
}

std::optional<AutoAction> ChooseNextAction(const AutoPlayView& view, AutoPlayContext& context) {
    // With no dialog button on screen, the choice falls through to the screen itself.
    if (auto action = ChooseForOverlays(view, context)) return action;
    const std::string& screen = view.Screen();
    if (screen == "MainMenu") return ChooseOnTitle(view, context);
    if (screen == "Map") return ChooseOnMap(view, context);
    if (screen == "Match3Game") return ChooseInLevel(view, context);
    if (screen == "RescueClinic") return ChooseInRescueCentre(view, context);
    if (screen == "MergeGame") return ChooseInMerge(view, context);
    return std::nullopt; // a change of screen runs
}

std::optional<AutoAction> ChooseForOverlays(const AutoPlayView& view, AutoPlayContext&) {
    // Offers are closed, never bought: the player only looks.
    return TapFirstShown(view, {"OfferClose", "MessageOk", "ShopClose"}, "close the shop's dialog");
}

std::optional<AutoAction> ChooseOnTitle(const AutoPlayView& view, AutoPlayContext&) {
    return TapFirstShown(view, {"PlayButton"}, "start playing");
}

} // namespace wildmend
