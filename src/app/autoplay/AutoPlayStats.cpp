#include "app/autoplay/AutoPlayStats.h"

#include "app/autoplay/AutoPlayView.h"

namespace wildmend {

void AutoPlayStats::Observe(const AutoPlayView& view) {
    std::set<int> completed;
    for (const auto* animal : view.AnimalsWithStatus("Completed")) completed.insert(IntField(*animal, "Id", -1));
    std::optional<int> gold = view.Gold();
    if (!gold) return; // the game is still starting
    if (!_seen) {
        _seen = true;
        _completedBefore = completed;
        _gold = *gold;
    }
    for (int id : completed)
        if (!_completedBefore.contains(id)) _completed.insert(id);
    // Spending is not earning: only rises count.
    if (*gold > _gold) _goldEarned += *gold - _gold;
    _gold = *gold;

    // A level's end is counted once: the next play of a level shows "Playing"
    // first (its moves are made there), while a level leaving the screen may
    // show its end again.
    const auto& level = view.Section("level");
    if (!level.is_object()) return;
    std::string result = TextField(level, "result");
    if (result != _levelResult) {
        if (result == "Won") ++_levelsWon;
        if (result == "Lost") ++_levelsLost;
        _levelResult = result;
    }
}

std::string AutoPlayStats::SummaryLine() const {
    return "Autoplay summary: animals completed " + std::to_string(AnimalsCompleted()) + ", levels won " +
           std::to_string(_levelsWon) + ", levels lost " + std::to_string(_levelsLost) + ", gold earned " +
           std::to_string(_goldEarned) + ", actions " + std::to_string(_actions);
}

} // namespace wildmend
