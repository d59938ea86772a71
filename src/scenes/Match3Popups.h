#pragma once
// The tile-matching level's popups, built under a screen's canvas: the win
// popup (also embedded by the merge puzzle), the lose popup and the coin shop.
// Each starts hidden; its component shows and hides it.
#include <functional>
#include <string>

#include "engine/text/Language.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

class CoinShopPopup;
class LosePopup;
class Match3Popup;
class WinPopup;

class Match3Popups {
public:
    struct WinOptions {
        std::string Title = engine::Tr("level.win.wellDone");
        std::string Message;
        // Which ways on it offers: the level goes to the map, the merge
        // puzzle to the rescue centre.
        bool ToMap = true;
        bool ToRescueCentre = false;
    };
    struct Win {
        WinPopup* Popup = nullptr;
        engine::Text* Message = nullptr;
    };
    // "WinPopup" with the stars "WinStar0".."WinStar2" and the buttons
    // "WinToMapButton" and "WinToRescueCentreButton".
    static Win BuildWinPopup(engine::SceneObject* canvas, const WinOptions& options);

    // "LosePopup" with "LoseBuyMovesButton", "LoseRetryButton", "LoseLeaveButton".
    static LosePopup* BuildLosePopup(engine::SceneObject* canvas);

    // "CoinShopPopup" with one "CoinPack<i>" button per pack row (three rows)
    // and "CoinShopClose"; a tap on the veil closes it too.
    static CoinShopPopup* BuildCoinShopPopup(engine::SceneObject* canvas);

    // "SettingsPopup": the switches "SoundToggle" and "MusicToggle" (through
    // GuiManager.UpdateAudioState), "SettingsLeaveButton" (calls leave) and
    // "SettingsClose"; a tap on the veil closes it too.
    static Match3Popup* BuildSettingsPopup(engine::SceneObject* canvas, std::function<void()> leave);
};

} // namespace wildmend
