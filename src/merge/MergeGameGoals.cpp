/*
 * Builds goal sets from the content table and works out how many merges each one allows. LoadTable
 * reads the content and hands it to ParseTable, which turns item names into BrickItems, takes the
 * allowance from MergesAllowedFor unless the set gives a usable one, and lets the constructor
 * group repeated items.
 */
#include "merge/MergeGameGoals.h"

#include <algorithm>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"

namespace wildmend {

MergeGameGoals::MergeGameGoals(int32_t id, int32_t maxAttempts, const std::vector<BrickItem>& bricksRequired)
    : _id(id), _maxAttempts(maxAttempts) {
    // A list of A, B, A becomes (A, 2), (B, 1).
    for (BrickItem item : bricksRequired) {
        auto it = std::find_if(_bricksRequired.begin(), _bricksRequired.end(),
                               [item](const auto& entry) { return entry.first == item; });
        if (it == _bricksRequired.end())
            _bricksRequired.emplace_back(item, 1);
        else
            ++it->second;
    }
}

// Levels 2, 2 and 3 need 3 + 3 + 7 = 13 merges; integer division brings this down to 10, and 5
// more makes 15. The allowance thus exceeds the sum by 1 to 5, and an empty list gets 5.
int32_t MergeGameGoals::MergesAllowedFor(const std::vector<BrickItem>& items) {
    int64_t sum = 0;
    for (BrickItem item : items) {
        const int level = std::clamp(static_cast<int>(item), 0, static_cast<int>(BrickItem::NumItems) - 1);
        sum += (int64_t{1} << level) - 1;
    }
    return static_cast<int32_t>(sum / 5 * 5 + 5);
}

std::vector<MergeGameGoals> MergeGameGoals::ParseTable(const nlohmann::ordered_json& table) {
    namespace content = engine::content;
    std::vector<MergeGameGoals> sets;
    std::string error;
    const content::Json* goals = content::ReadArray(table, "goals", error);
    if (!goals) {
        engine::Log::Error("MergeGameGoals: " + error + "; no goal sets");
        return sets;
    }
    int index = 0;
    for (const auto& entry : *goals) {
        const std::string where = "MergeGameGoals: set " + std::to_string(index++);
        error.clear();
        const content::Json* items = content::ReadArray(entry, "items", error);
        if (!items || items->empty()) {
            engine::Log::Error(where + (items ? " lists no items" : ": " + error) + "; skipped");
            continue;
        }
        std::vector<BrickItem> required;
        for (const auto& name : *items) {
            auto item = name.is_string() ? ParseBrickItem(name.get<std::string>()) : std::nullopt;
            // Stopping at the first unknown name leaves required.size() equal to that name's
            // index, which the check below uses both to notice the failure and to print the name.
            if (!item) break;
            required.push_back(*item);
        }
        if (required.size() != items->size()) {
            engine::Log::Error(where + " names " + (*items)[required.size()].dump() +
                               ", which is not a medical item; skipped");
            continue;
        }
        // The computed allowance stays in force when "merges" is absent or out of range, so a bad
        // number does not cost the whole set.
        int32_t merges = MergesAllowedFor(required);
        if (entry.contains("merges")) {
            if (auto given = content::ReadInt(entry, "merges", error, 1, MAX_MERGES))
                merges = *given;
            else
                engine::Log::Error(where + ": " + error + " (a whole number from 1 to " +
                                   std::to_string(MAX_MERGES) + "); it allows " + std::to_string(merges));
        }
        sets.emplace_back(0, merges, required);
    }
    return sets;
}

std::vector<MergeGameGoals> MergeGameGoals::LoadTable() {
    auto table = engine::Assets::LoadJson(TABLE);
    auto sets = table ? ParseTable(*table) : std::vector<MergeGameGoals>{};
    // Covers a missing table as well as one whose sets were all skipped, so callers always get at
    // least one set.
    if (sets.empty()) {
        engine::Log::Error("MergeGameGoals: no goal sets; every treatment asks for two scissors and a stethoscope");
        const std::vector<BrickItem> easy{BrickItem::Scissors, BrickItem::Scissors, BrickItem::Stethoscope};
        sets.emplace_back(0, MergesAllowedFor(easy), easy);
    }
    return sets;
}

} // namespace wildmend
