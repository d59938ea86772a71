#pragma once
// The screens as a player tells them apart (the game's states, and the title's
// options and the demo shop's dialogs over them), and the way from one to another
// by taps on named elements.
#include <array>
#include <optional>

#include "app/autoplay/AutoAction.h"
#include "app/autoplay/AutoPlayView.h"

namespace wildmend {

enum class PlayerScreen { Title, Options, Shop, Map, Level, RescueCentre, Merge };
inline constexpr std::array<PlayerScreen, 7> ALL_PLAYER_SCREENS{
    PlayerScreen::Title, PlayerScreen::Options, PlayerScreen::Shop,  PlayerScreen::Map,
    PlayerScreen::Level, PlayerScreen::RescueCentre, PlayerScreen::Merge};

// "title", "options", "shop", "map", "level", "rescue centre", "merge".
const char* ScreenName(PlayerScreen screen);
// The screen shown; nothing while a change of screen runs.
std::optional<PlayerScreen> ScreenOf(const AutoPlayView& view);
// The tap one step nearer to target: a popup in the way closed, or the button
// towards it. Nothing once there, during a change of screen, or when no way is
// shown now (a popup still opening).
std::optional<AutoAction> ChooseWayTo(const AutoPlayView& view, PlayerScreen target);

} // namespace wildmend
