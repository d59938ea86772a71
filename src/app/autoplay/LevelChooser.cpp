/*
 * Chooses the next tap or drag in a level from the dump's "level" section. Windows over the board
 * are dealt with first, then the tip and the board's own hint; only after these are the rows and
 * goals rebuilt as match3 types and a move picked from what BestMoves returns. Each call yields at
 * most one action, and an empty result means there is nothing to do in this look.
 */
#include "app/autoplay/Choosers.h"

#include "match3/BoardView.h"
#include "match3/model/AutoPlayer.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// Missing goals give an empty list. A type other than "Crate" or "Ice" is read as Collect, and a
// kind that does not parse becomes None, so an Ice entry with such a kind is still kept as a goal.
std::vector<match3::Goal> ReadGoals(const Json& level) {
    std::vector<match3::Goal> goals;
    if (!level.contains("goals") || !level["goals"].is_array()) return goals;
    for (const Json& entry : level["goals"]) {
        match3::Goal goal;
        std::string type = TextField(entry, "type");
        goal.type = type == "Crate" ? match3::GoalType::Crate
                    : type == "Ice" ? match3::GoalType::Ice
                                    : match3::GoalType::Collect;
        goal.kind = match3::ParseTileKind(TextField(entry, "kind")).value_or(match3::TileKind::None);
        goal.target = IntField(entry, "target");
        goal.count = IntField(entry, "count");
        goals.push_back(goal);
    }
    return goals;
}

std::optional<match3::Board> ReadBoard(const Json& level) {
    if (!level.contains("rows") || !level["rows"].is_array()) return std::nullopt;
    std::vector<std::string> rows;
    // An entry that is not text is left out, which moves the rows after it up by one.
    for (const Json& row : level["rows"])
        if (row.is_string()) rows.push_back(row.get<std::string>());
    return match3::Board::Parse(rows);
}

} // namespace

std::optional<AutoAction> ChooseInLevel(const AutoPlayView& view, AutoPlayContext& context) {
    const Json& level = view.Section("level");
    if (!level.is_object()) return std::nullopt;
    // While the flag is set the answer is final: if neither button is on screen yet, nothing is
    // returned, and the board beneath is not played.
    if (BoolField(level, "winPopupShown"))
        return TapFirstShown(view, {"WinToRescueCentreButton", "WinToMapButton"}, "leave the won level");
    // Another go costs nothing; extra moves would cost coins.
    if (BoolField(level, "losePopupShown")) return TapFirstShown(view, {"LoseRetryButton"}, "try the level again");
    if (BoolField(level, "coinShopShown")) return TapFirstShown(view, {"CoinShopClose"}, "close the coin shop");
    if (level.contains("boosterOffer") && level["boosterOffer"].is_object())
        return TapFirstShown(view, {"BoosterOfferClose"}, "keep the gold");
    // No flag is read here, so the button itself tells whether the settings are open; when it is
    // not shown, the choice goes on.
    if (auto close = TapFirstShown(view, {"SettingsClose"}, "close the settings")) return close;
    // Rows read in mid-animation or after the level's end are no basis for a move.
    if (BoolField(level, "animating") || TextField(level, "result") != "Playing") return std::nullopt;
    // The touch that puts the tip away plays nothing, so it is a tap of its own.
    if (BoolField(level, "tipShown"))
        if (auto tap = TapFirstShown(view, {"Tip"}, "put the tip away")) return tap;
    // The board's hint shows a swap: that one, so what a person sees is what is played.
    if (level.contains("hint") && level["hint"].is_array() && level["hint"].size() == 2 &&
        level["hint"][0].is_string() && level["hint"][1].is_string())
        return AutoAction::Drag(level["hint"][0].get<std::string>(), level["hint"][1].get<std::string>(),
                                "swap the hinted tiles");
    auto board = ReadBoard(level);
    if (!board) return std::nullopt;
    auto best = match3::BestMoves(*board, ReadGoals(level));
    // Pick needs a count above zero, since it draws up to count - 1, which would wrap round for an
    // empty list.
    if (best.empty()) return std::nullopt;
    // One of the returned moves is drawn at random; a context seeded alike draws the same one from
    // the same list.
    match3::Move move = best[context.Pick(best.size())];
    return AutoAction::Drag(BoardView::CellName(move.a), BoardView::CellName(move.b), "swap for the goals");
}

} // namespace wildmend
