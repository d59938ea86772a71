/*
 * Works out which screen the player is on and the single tap that leads towards another.
 * ChooseWayTo keeps no route: each call reads the current screen through ScreenOf and answers for
 * that screen alone, so a longer way emerges from calling it again after each tap. From the
 * options to the merge game, for example, it closes the options, presses play, and then goes on
 * from the map. The order of names in each list matters, because buttons of a popup have to be
 * tried before those it covers.
 */
#include "app/autoplay/Wayfinder.h"

#include "app/autoplay/Choosers.h"

namespace wildmend {

namespace {

constexpr const char* WHY = "find the way";

std::optional<AutoAction> Tap(const AutoPlayView& view, std::initializer_list<const char*> names) {
    return TapFirstShown(view, names, WHY);
}

// Closes whatever popup is open before using the navigation bar, so reaching a target may take
// several calls.
std::optional<AutoAction> FromMap(const AutoPlayView& view, PlayerScreen target) {
    // The popups of a marker lie over the navigation bar.
    if (target == PlayerScreen::Level)
        if (auto play = Tap(view, {"LevelPathPlay"})) return play;
    if (auto close = Tap(view, {"RescueCloseButton", "RewardsCloseButton", "LevelPathClose"})) return close;
    switch (target) {
    case PlayerScreen::Title:
    case PlayerScreen::Options:
        // Options lie over the title, so both begin with the same button; from the title,
        // ChooseWayTo then opens the options.
        return Tap(view, {"MenuButton"});
    case PlayerScreen::Shop:
        return Tap(view, {"ShopButton"});
    case PlayerScreen::Level:
        return Tap(view, {"LevelButton"});
    case PlayerScreen::RescueCentre:
        return Tap(view, {"RescueCentreButton"});
    case PlayerScreen::Merge:
        // The map's treatment button shows only while an animal waits for one.
        return Tap(view, {"MergeButton", "RescueCentreButton"});
    // Not reached from ChooseWayTo, which returns early when the current screen is already the
    // target.
    case PlayerScreen::Map:
        break;
    }
    return std::nullopt;
}

// Needs no target, since every way out of a level goes over the map. The settings take two calls:
// the first opens them, and the next finds the leave button, listed ahead of the one that opens
// them.
std::optional<AutoAction> FromLevel(const AutoPlayView& view) {
    // Out to the map: through the end's popup, or the settings' leave button.
    return Tap(view, {"WinToMapButton", "LoseLeaveButton", "CoinShopClose", "BoosterOfferClose", "SettingsLeaveButton",
                      "SettingsButton"});
}

// Takes the leaving button of the exit question, where ChooseInMerge takes the staying one.
std::optional<AutoAction> FromMerge(const AutoPlayView& view) {
    // Back to the centre, past whatever popup is open.
    return Tap(view, {"WinToRescueCentreButton", "MergeLoseLeaveButton", "NewItemWindow", "GoalsPopupStart", "StoreClose",
                      "SettingsClose", "ExitLeaveButton", "BackToRescueCentreButton"});
}

} // namespace

const char* ScreenName(PlayerScreen screen) {
    switch (screen) {
    case PlayerScreen::Title:
        return "title";
    case PlayerScreen::Options:
        return "options";
    case PlayerScreen::Shop:
        return "shop";
    case PlayerScreen::Map:
        return "map";
    case PlayerScreen::Level:
        return "level";
    case PlayerScreen::RescueCentre:
        return "rescue centre";
    case PlayerScreen::Merge:
        return "merge";
    }
    // Reached only by a value outside the enumerators. Having no default label lets the compiler
    // warn when a new screen lacks a name.
    return "?";
}

// Tells the screen from the state's name and what lies over it. A state not listed here gives
// nothing, just as an empty one does, and ChooseWayTo then gives no tap.
std::optional<PlayerScreen> ScreenOf(const AutoPlayView& view) {
    const std::string& state = view.Screen();
    if (state.empty()) return std::nullopt;
    // Must come before the state checks: the shop is a dialog over another state, which would be
    // reported in its place.
    if (BoolField(view.Section("popups"), "shopDialogOpen")) return PlayerScreen::Shop;
    if (state == "MainMenu") return view.Shows("OptionsWindow") ? PlayerScreen::Options : PlayerScreen::Title;
    if (state == "Map") return PlayerScreen::Map;
    if (state == "Match3Game") return PlayerScreen::Level;
    if (state == "RescueClinic") return PlayerScreen::RescueCentre;
    if (state == "MergeGame") return PlayerScreen::Merge;
    return std::nullopt;
}

std::optional<AutoAction> ChooseWayTo(const AutoPlayView& view, PlayerScreen target) {
    auto here = ScreenOf(view);
    if (!here || *here == target) return std::nullopt;
    switch (*here) {
    case PlayerScreen::Shop:
        // Dialogs on top of the shop go first, then the shop itself. The screen beneath is then
        // recognised on a later call.
        return Tap(view, {"OfferClose", "MessageOk", "ShopClose"});
    case PlayerScreen::Options:
        return Tap(view, {"OptionsClose"});
    case PlayerScreen::Title:
        if (target == PlayerScreen::Options) return Tap(view, {"OptionsToggle"});
        if (target == PlayerScreen::Shop) return Tap(view, {"ShopButton"});
        // Every other target lies beyond the map, or is the map itself.
        return Tap(view, {"PlayButton"});
    case PlayerScreen::Map:
        return FromMap(view, target);
    case PlayerScreen::Level:
        return FromLevel(view);
    case PlayerScreen::RescueCentre:
        // Only the merge game is entered from here; all other targets are reached by way of the
        // map.
        if (target == PlayerScreen::Merge) return Tap(view, {"TreatmentButton"});
        return Tap(view, {"MapButton"});
    case PlayerScreen::Merge:
        return FromMerge(view);
    }
    return std::nullopt;
}

} // namespace wildmend
