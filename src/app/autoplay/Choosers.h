#pragma once
// The automatic player's choice on each screen: from what the screen shows and
// the game's state in the dump, the next tap or drag, or nothing to do yet.
#include <optional>
#include <random>

#include "app/autoplay/AutoAction.h"
#include "app/autoplay/AutoPlayView.h"

namespace wildmend {

struct AutoPlayContext {
    std::mt19937_64 Random;
    // A uniform index below count (count > 0).
    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(Random); }
};

// The next action on whatever screen is shown: the overlays' chooser, then
// the screen's; nothing while a change of screen runs or nothing waits for the player.
std::optional<AutoAction> ChooseNextAction(const AutoPlayView& view, AutoPlayContext& context);

// Dialogs that can open over any screen (the demo shop's offer, message and shop).
std::optional<AutoAction> ChooseForOverlays(const AutoPlayView& view, AutoPlayContext& context);
std::optional<AutoAction> ChooseOnTitle(const AutoPlayView& view, AutoPlayContext& context);
std::optional<AutoAction> ChooseOnMap(const AutoPlayView& view, AutoPlayContext& context);
std::optional<AutoAction> ChooseInLevel(const AutoPlayView& view, AutoPlayContext& context);
std::optional<AutoAction> ChooseInRescueCentre(const AutoPlayView& view, AutoPlayContext& context);
std::optional<AutoAction> ChooseInMerge(const AutoPlayView& view, AutoPlayContext& context);

// Something on the map waits for the player: an animal to send the vehicle
// to, or a drive that has ended and waits for a tap on its marker.
bool MapNeedsThePlayer(const AutoPlayView& view);

// The first of these names that is on screen, tapped for the reason given.
std::optional<AutoAction> TapFirstShown(const AutoPlayView& view, std::initializer_list<const char*> names,
                                        const char* why);

} // namespace wildmend
