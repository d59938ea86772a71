#pragma once
// The merge puzzle's long-term progress (coins, purchases, current game and
// theme), one JSON text under "UserProgress", and the boards of the merge
// games, one JSON text under each game id. Every change is written at once.
//
// A stored text that does not parse, or parses to the wrong shape, gives an
// error line; the bad text is kept under "<key>.corrupt" and a fresh progress
// (or no board) is used, so a damaged save never stops the game.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "merge/records/GameState.h"
#include "engine/ui/UiEvent.h"

namespace wildmend {

class UserProgress {
public:
    struct PurchaseProgress {
        std::string item;
        int32_t value = 0;
        friend bool operator==(const PurchaseProgress&, const PurchaseProgress&) = default;
    };

    static constexpr const char* KEY = "UserProgress";
    // A board is stored under this prefix and a number ("MergeGame1"); the
    // progress names its board by that key, so any other name is damage and is
    // never read, written or deleted as a board (it may be another record's key).
    static constexpr std::string_view BOARD_KEY_PREFIX = "MergeGame";
    static bool IsBoardKey(std::string_view id);

    // The shared instance, read from the preference store on first use.
    static UserProgress& Current();
    // Forgets the shared instance (a new save folder, or tests); the next Current reads the store again.
    static void ResetCurrent();

    // Raised after every change of the stored progress. Starts with one empty
    // handler, so raising it never needs a check.
    engine::UiEvent<> ProgressUpdate;

    int64_t Coins() const { return coins; }
    // Keeps the low 32 bits.
    void SetCoins(int64_t value);
    const std::string& CurrentGameId() const { return currentGameId; }
    void SetCurrentGameId(std::string id);
    const std::string& CurrentThemeId() const { return currentThemeId; }
    void SetCurrentThemeId(std::string id);

    bool IsItemPurchased(std::string_view item) const;
    // Appends item again when it is already there.
    void OnItemPurchased(std::string item);
    int32_t GetItemPurchaseProgress(std::string_view item) const;
    void SetItemPurchaseProgress(std::string item, int32_t value);

    // The cached state of a game, read from the store on first ask; null for an
    // id that is not a board key, a key that is not stored, or a stored text
    // that cannot be read.
    std::shared_ptr<GameState> GetGameState(const std::string& id);
    // Caches state under id (replacing), saving nothing.
    void SetGameState(const std::string& id, std::shared_ptr<GameState> state);
    // Writes the cached state of id; nothing when there is none or id is not a board key.
    void SaveGameState(const std::string& id);
    void Save();
    // Resets the current game's state and saves it; a warning when there is none.
    void ClearState();

    std::string ToJson() const;
    static std::optional<UserProgress> FromJson(std::string_view text, std::string& error);

    const std::vector<std::string>& PurchasedItems() const { return purchasedItems; }
    const std::vector<PurchaseProgress>& PurchaseInProgress() const { return purchaseInProgress; }

    UserProgress();

private:
    void Changed();

    int32_t coins = 0;
    std::vector<std::string> purchasedItems;
    std::vector<PurchaseProgress> purchaseInProgress;
    std::string currentGameId;
    std::string currentThemeId;
    std::map<std::string, std::shared_ptr<GameState>, std::less<>> gameStates;
};

} // namespace wildmend
