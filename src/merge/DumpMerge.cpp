#include "merge/DumpMerge.h"

#include "engine/core/Engine.h"
#include "merge/BrickController.h"
#include "merge/GameController.h"
#include "merge/MergeController.h"
#include "merge/MergeGameGoalItem.h"
#include "merge/PanelMergeGame.h"
#include "merge/records/GameState.h"
#include "persistence/UserProgress.h"

namespace wildmend {

namespace {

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
    if (const auto* set = panel->CurrentGoals())
        for (const auto& [item, count] : set->BricksRequired()) {
            nlohmann::ordered_json goal;
            goal["item"] = std::string(ToString(item));
            goal["name"] = PanelMergeGame::GOAL_ITEM_PREFIX + std::string(ToString(item));
            goal["required"] = count;
            goal["made"] = panel->BricksCollected(static_cast<int>(item));
            int remaining = count;
            for (const auto& counter : panel->GoalItems())
                if (counter && counter->GoalType() == static_cast<int>(item)) remaining = counter->NumItems();
            goal["remaining"] = remaining;
            goals.push_back(std::move(goal));
        }
    treatment["goals"] = std::move(goals);
    treatment["mergesLeft"] = panel->NumMergesRemaining();
    treatment["result"] = ResultName(panel->GetResult());
    return treatment;
}

} // namespace

nlohmann::ordered_json DumpMerge() {
    auto* game = engine::FindObjectOfType<GameController>();
    if (!game) return nullptr;
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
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
                entry["type"] = brick->Type() == BrickType::Default  ? "Default"
                                : brick->Type() == BrickType::Random ? "Random"
                                                                     : "Rewarded";
                entry["state"] = brick->IsLanding() ? "landing" : brick->Open() ? "open" : "closed";
            } else {
                entry["brick"] = nullptr;
                entry["level"] = -1;
                entry["type"] = nullptr;
                entry["state"] = "empty";
            }
            cells.push_back(std::move(entry));
        }
    nlohmann::ordered_json merge;
    merge["gameId"] = game->GameId();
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
    return merge;
}

} // namespace wildmend
