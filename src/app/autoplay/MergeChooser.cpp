/*
 * Decides the automatic player's next action in the merge game from a single view of it.
 * ChooseInMerge deals with a finished treatment first, then with popups, and reaches the board
 * only when neither gave a tap. There it groups the open bricks by level, drags one of a chosen
 * pair onto the other, and without a usable pair taps a closed box. The two helpers read the
 * treatment's unmet goals to steer which pair is taken.
 */
#include "app/autoplay/Choosers.h"

#include <map>
#include <vector>

#include "merge/BrickItem.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// The highest brick level a goal still asks for; -1 when none does.
int HighestGoalLevel(const Json& treatment) {
    int highest = -1;
    if (treatment.is_object() && treatment.contains("goals") && treatment["goals"].is_array())
        for (const Json& goal : treatment["goals"]) {
            auto item = ParseBrickItem(TextField(goal, "item"));
            if (item && IntField(goal, "remaining") > 0) highest = std::max(highest, static_cast<int>(*item));
        }
    return highest;
}

bool WantsLevel(const Json& treatment, int level) {
    if (treatment.is_object() && treatment.contains("goals") && treatment["goals"].is_array())
        for (const Json& goal : treatment["goals"]) {
            auto item = ParseBrickItem(TextField(goal, "item"));
            if (item && static_cast<int>(*item) == level && IntField(goal, "remaining") > 0) return true;
        }
    return false;
}

} // namespace

std::optional<AutoAction> ChooseInMerge(const AutoPlayView& view, AutoPlayContext& context) {
    const Json& merge = view.Section("merge");
    if (!merge.is_object()) return std::nullopt;
    // The conditional yields a temporary copy, which this reference keeps alive to the end of the
    // function. The contains check must come first, since operator[] on a const Json may not be
    // given a missing key.
    const Json& treatment = merge.contains("treatment") ? merge["treatment"] : Json();
    // The end's popup lies over the new item's preview.
    std::string result = TextField(treatment, "result");
    // Won and lost return even when their button is not shown yet, so nothing under the end's
    // popup is touched meanwhile. The popup checks below fall through instead.
    if (result == "won") return TapFirstShown(view, {"WinToRescueCentreButton"}, "take the treated animal back");
    if (result == "lost") return TapFirstShown(view, {"MergeLoseRetryButton"}, "try the treatment again");
    if (auto tap = TapFirstShown(view, {"NewItemWindow"}, "go on after the new item")) return tap;
    if (auto tap = TapFirstShown(view, {"GoalsPopupStart"}, "start after reading the goals")) return tap;
    if (auto tap = TapFirstShown(view, {"StoreClose", "SettingsClose", "ExitStayButton"}, "close the popup"))
        return tap;
    if (BoolField(merge, "stopped") || !merge.contains("cells") || !merge["cells"].is_array()) return std::nullopt;

    std::map<int, std::vector<std::string>> openByLevel;
    std::vector<std::string> closed;
    for (const Json& cell : merge["cells"]) {
        std::string brick = TextField(cell, "brick"), state = TextField(cell, "state");
        if (brick.empty() || !view.Shows(brick)) continue;
        // A cell without a level is filed under -1, which the loop below skips.
        if (state == "open") openByLevel[IntField(cell, "level", -1)].push_back(brick);
        if (state == "closed") closed.push_back(brick);
    }
    // A merge makes the next level: merge the pair that makes a goal's item,
    // else the highest pair still below the highest goal (merges are counted).
    int highest = HighestGoalLevel(treatment);
    std::optional<int> chosen;
    for (auto& [level, bricks] : openByLevel) {
        // A pair at the highest goal's level would make something above every goal. With highest
        // 3, a pair of level 2 is allowed and a pair of level 3 is not. With highest -1 there is
        // no upper limit.
        if (bricks.size() < 2 || level < 0 || (highest >= 0 && level >= highest)) continue;
        // The map runs from low to high, so the first pair that makes a wanted item ends the
        // search. With goals at 2 and 5 and pairs at 1 and 4, level 1 is chosen; if no pair makes
        // a goal's item, the last usable level stays.
        if (WantsLevel(treatment, level + 1) || !chosen || level > *chosen) chosen = level;
        if (WantsLevel(treatment, level + 1)) break;
    }
    if (chosen) {
        auto& bricks = openByLevel[*chosen];
        // Draws two different bricks without retrying: b comes from one place fewer and steps over
        // a. Of three bricks with a = 1, b = 0 stays 0 and b = 1 becomes 2.
        size_t a = context.Pick(bricks.size()), b = context.Pick(bricks.size() - 1);
        if (b >= a) ++b;
        return AutoAction::Drag(bricks[a], bricks[b], "merge two of level " + std::to_string(*chosen));
    }
    if (!closed.empty()) return AutoAction::Tap(closed[context.Pick(closed.size())], "open a box");
    return std::nullopt;
}

} // namespace wildmend
