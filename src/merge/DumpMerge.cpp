/*
 * Builds a JSON snapshot of the merge game from the objects found in the scene. DumpMerge walks
 * the board cell by cell, adds the score, experience and coin figures, and takes the treatment and
 * store sections from two helpers. A helper whose panel isn't found gives null, so the key stays
 * in the dump with an empty value. The merge game itself is the one thing required: without it the
 * whole dump is null.
 */
#include "merge/DumpMerge.h"

#include "engine/core/Engine.h"
#include "merge/BrickController.h"
#include "merge/GameController.h"
#include "merge/MergeCoinsTip.h"
#include "merge/MergeController.h"
#include "merge/MergeGuideHand.h"
#include "merge/MergeGameGoalItem.h"
#include "merge/PanelMergeGame.h"
#include "merge/PopupMergeGoalsRequired.h"
#include "merge/StoreItem.h"
#include "merge/StorePanel.h"
#include "merge/ThemeController.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "persistence/ClockManager.h"
#include "merge/records/GameState.h"
#include "persistence/UserProgress.h"

namespace wildmend {

namespace {

// Playing leaves the switch and shares the last return, so a value outside the enumerators also
// reads as "playing". With no default case, a compiler can warn when a new result isn't handled.
const char* ResultName(PanelMergeGame::Result result) {
    switch (result) {
    case PanelMergeGame::Result::Won:
        return "won";
    case PanelMergeGame::Result::Lost:
        return "lost";
    case PanelMergeGame::Result::Playing:
        break;
    }
    return "playing";
}

// The animal, its goals with what is still required, the merges left and the result.
nlohmann::ordered_json DumpTreatment() {
    auto* panel = engine::FindObjectOfType<PanelMergeGame>();
    if (!panel) return nullptr;
    nlohmann::ordered_json treatment;
    treatment["animal"] = panel->AnimalTypeName();
    treatment["mergeLevel"] = panel->CurrentMergeLevel();
    nlohmann::ordered_json goals = nlohmann::ordered_json::array();
    // Without a current goal set the loop is skipped and "goals" is an empty array, not null.
    if (const auto* set = panel->CurrentGoals())
        for (const auto& [item, count] : set->BricksRequired()) {
            nlohmann::ordered_json goal;
            goal["item"] = std::string(ToString(item));
            goal["name"] = PanelMergeGame::GOAL_ITEM_PREFIX + std::string(ToString(item));
            goal["required"] = count;
            goal["made"] = panel->BricksCollected(static_cast<int>(item));
            // Starts at the full count and takes the number from the on-screen counter of the same
            // item, if there is one. With 3 required and a counter at 1 this gives 1; with no
            // counter it stays 3. It is not worked out from "made", so the two can be compared.
            int remaining = count;
            for (const auto& counter : panel->GoalItems())
                if (counter && counter->GoalType() == static_cast<int>(item)) remaining = counter->NumItems();
            goal["remaining"] = remaining;
            goals.push_back(std::move(goal));
        }
    treatment["goals"] = std::move(goals);
    treatment["mergesLeft"] = panel->NumMergesRemaining();
    treatment["result"] = ResultName(panel->GetResult());
    // The popup may be missing; that counts as not shown.
    const auto* popup = panel->_popupMergeGoalsRequired.Get();
    treatment["goalsPopupShown"] = popup && popup->IsShown();
    return treatment;
}

// The offers with their prices, and the free brick's countdown (null when ready).
nlohmann::ordered_json DumpStore() {
    auto* store = engine::FindObjectOfType<StorePanel>(true);
    if (!store) return nullptr;
    nlohmann::ordered_json dump;
    // A closed store is still dumped in full once found; this flag tells the two apart.
    dump["open"] = store->IsOpen();
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& item : store->Previews()) {
        // Empty entries are left out, so an index in "items" may differ from the one in
        // Previews().
        if (!item) continue;
        nlohmann::ordered_json entry;
        entry["name"] = item->GetSceneObject().Name;
        entry["level"] = item->PresetLevel();
        // A negative preset level marks a locked offer. Its price is written as null, and
        // IsBuyable isn't asked.
        const bool locked = item->PresetLevel() < 0;
        entry["title"] = item->txtName ? item->txtName->GetText() : std::string(StoreItem::defaultName);
        entry["locked"] = locked;
        // Both branches are wrapped as JSON values because the conditional needs one common type
        // for null and number.
        entry["price"] = locked ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(item->Price());
        entry["buyable"] = !locked && item->IsBuyable();
        items.push_back(std::move(entry));
    }
    dump["items"] = std::move(items);
    // TimeToReward is a moment, not a duration, so the current time is taken off: 90 seconds ahead
    // gives 90, which is formatted. At exactly 0 or below, the brick is ready and the value is
    // null.
    const double left = store->TimeToReward() - engine::Time::UtcNow();
    dump["freeBrickIn"] = left > 0 ? nlohmann::ordered_json(ClockManager::FormatSpan(
                                         TimeSpan::FromSeconds(left), ClockManager::PATTERN_HOURS_MINUTES_SECONDS))
                                   : nlohmann::ordered_json(nullptr);
    return dump;
}

} // namespace

nlohmann::ordered_json DumpMerge() {
    auto* game = engine::FindObjectOfType<GameController>();
    if (!game) return nullptr;
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    // Rows are the outer loop and no cell is skipped, so cell (r, c) is at index r * COLUMNS + c;
    // row 1, column 2 is at COLUMNS + 2. Cells outside the board's shape are told by "onBoard".
    for (int r = 0; r < GameController::ROWS; ++r)
        for (int c = 0; c < GameController::COLUMNS; ++c) {
            const auto& cell = game->Cell({r, c});
            nlohmann::ordered_json entry;
            entry["row"] = r;
            entry["column"] = c;
            entry["name"] = GameController::CellName({r, c});
            entry["onBoard"] = cell.exist;
            if (auto* brick = game->BrickAt({r, c})) {
                entry["brick"] = brick->GetSceneObject().Name;
                entry["level"] = brick->Level();
                // The last branch takes whatever is neither Default nor Random, so a new brick
                // type would read as "Rewarded" until it is given a name here.
                entry["type"] = brick->Type() == BrickType::Default  ? "Default"
                                : brick->Type() == BrickType::Random ? "Random"
                                                                     : "Rewarded";
                // Landing is tested first because a brick can be landing and open at once, and a
                // landing brick doesn't take presses yet.
                entry["state"] = brick->IsLanding() ? "landing" : brick->Open() ? "open" : "closed";
            } else {
                // An empty cell has the same keys as a filled one. Its level is -1 because 0 is a
                // real brick level.
                entry["brick"] = nullptr;
                entry["level"] = -1;
                entry["type"] = nullptr;
                entry["state"] = "empty";
            }
            cells.push_back(std::move(entry));
        }
    nlohmann::ordered_json merge;
    merge["gameId"] = game->GameId();
    // The state may be null; both scores then read 0.
    auto state = game->State();
    merge["score"] = state ? state->score : 0;
    merge["topScore"] = state ? state->topScore : 0;
    merge["experience"] = game->CurrentExperience();
    merge["experienceLevel"] = game->CurrentExperienceLevel();
    merge["levelMaxExperience"] = game->LevelMaxExperience();
    merge["spawnCountdown"] = game->SpawnCountdown();
    merge["freeCells"] = static_cast<int>(game->FreeCoords().size());
    merge["merges"] = game->MergesMade();
    merge["maxOpenLevel"] = MergeController::Instance().MaxOpenLevel();
    merge["coins"] = UserProgress::Current().Coins();
    merge["stopped"] = game->IsBoardStopped();
    merge["cells"] = std::move(cells);
    merge["treatment"] = DumpTreatment();
    const ThemePreset* theme = ThemeController::Instance().CurrentTheme();
    merge["theme"] = theme ? nlohmann::ordered_json(theme->id) : nlohmann::ordered_json(nullptr);
    merge["store"] = DumpStore();
    // Stays null unless a guide exists and is on a step. A step other than OpenBox is written as
    // "merge", so a new step needs its own name here.
    nlohmann::ordered_json hand = nullptr;
    if (auto* guide = engine::FindObjectOfType<MergeGuideHand>(); guide && guide->CurrentStep() != MergeGuideHand::Step::None)
        hand = {{"step", guide->CurrentStep() == MergeGuideHand::Step::OpenBox ? "openBox" : "merge"},
                {"from", guide->From()},
                {"to", guide->To()}};
    merge["guideHand"] = std::move(hand);
    auto* tip = engine::FindObjectOfType<MergeCoinsTip>();
    merge["coinsTipShown"] = tip && tip->IsShown();
    return merge;
}

} // namespace wildmend
