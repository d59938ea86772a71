#pragma once
// One goal set of the treatment: the medical items the animal needs and the
// merges allowed to make them. The goal table (one set per merge level) is
// content: "content/MergeGameGoals".
#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "merge/BrickItem.h"

namespace wildmend {

class MergeGameGoals {
public:
    static constexpr const char* TABLE = "content/MergeGameGoals";
    static constexpr int32_t MAX_MERGES = 100000;

    // Each item with the number of times it is listed, in the order of first occurrence.
    MergeGameGoals(int32_t id, int32_t maxAttempts, const std::vector<BrickItem>& bricksRequired);

    int32_t Id() const { return _id; }
    int32_t MaxAttempts() const { return _maxAttempts; }
    const std::vector<std::pair<BrickItem, int32_t>>& BricksRequired() const { return _bricksRequired; }

    // The merges a list of items takes: a level-k brick takes 2^k - 1 merges
    // of level-0 bricks; the sum, in whole fives, plus 5.
    static int32_t MergesAllowedFor(const std::vector<BrickItem>& items);

    // The table of a content text; bad sets are skipped with an error line.
    static std::vector<MergeGameGoals> ParseTable(const nlohmann::ordered_json& table);
    // The shipped table, or (with an error line) one easy set when it cannot be read.
    static std::vector<MergeGameGoals> LoadTable();

private:
    int32_t _id;
    int32_t _maxAttempts;
    std::vector<std::pair<BrickItem, int32_t>> _bricksRequired;
};

} // namespace wildmend
