#pragma once
// The saved state of one merge game, stored as one JSON text under the game id.
// Fields are the stored record's own (lower camel case) and written in this order.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "merge/records/BrickState.h"
#include "engine/ui/UiEvent.h"

namespace wildmend {

class GameState {
public:
    // The most a stored score, experience or level threshold may be: the game
    // adds to them and doubles a threshold, which must stay inside 32 bits.
    static constexpr int32_t MAX_STORED_POINTS = 1'000'000'000;

    // The treatment played on this board: its goal set, the merges left and
    // how many merges made each level, so leaving and coming back (or a
    // restart) changes nothing.
    struct Treatment {
        int32_t goalSet = 0;
        int32_t mergesRemaining = 0;
        std::map<int32_t, int32_t> collected;
        friend bool operator==(const Treatment&, const Treatment&) = default;
    };

    int32_t score = 0;
    int32_t topScore = 0;
    int32_t bricksCount = 0;
    std::vector<BrickState> bricks;
    std::vector<int64_t> presetPrices;
    int32_t maxOpenLevel = 0;
    int32_t expirience = 0;
    int32_t expirienceLevel = 0;
    int32_t levelMaxExpirience = 0;
    int32_t prevLevelStats = 0;
    // Unset until the reward timer is first saved.
    std::optional<std::string> rewardDateTime;
    // Unset outside a treatment (and in a save from before it was kept).
    std::optional<Treatment> treatment;

    // Raised when the score changes (here or through the game controller).
    engine::UiEvent<> StateUpdate;

    int32_t Score() const { return score; }
    // Raises topScore with it, then StateUpdate.
    void SetScore(int32_t value);
    int32_t TopScore() const { return topScore; }

    std::vector<BrickState> GetField() const { return bricks; }
    void SetField(std::vector<BrickState> field) { bricks = std::move(field); }
    std::vector<int64_t> GetPresetsPrices() const { return presetPrices; }
    void SetPresetsPrices(std::vector<int64_t> prices) { presetPrices = std::move(prices); }

    // "MM/dd/yyyy HH:mm:ss" of a UTC moment (seconds since 1970).
    void SetRewardTimer(double utcSeconds);
    // The stored moment; the device's UTC now when it is unset or does not parse.
    double GetRewardTime() const;

    // A new game: score, experience, board and treatment cleared, 16 cells,
    // every preset price 0; topScore, levelMaxExpirience and the reward time kept. Asks the
    // preset controller to reset its prices through PresetsReset.
    void ResetState();

    std::string ToJson() const;
    // Nothing, with the reason in error, when the text is not JSON or not the
    // shape of a game state (a field of the wrong type or out of range).
    static std::optional<GameState> FromJson(std::string_view text, std::string& error);

    // Heard by the preset controller (a later layer) on every ResetState.
    static engine::UiEvent<>& PresetsReset();

    static std::string FormatDateTime(double utcSeconds);
    static std::optional<double> ParseDateTime(std::string_view text);
};

} // namespace wildmend
