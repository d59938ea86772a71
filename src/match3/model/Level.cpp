/*
 * Turns a level's JSON into a checked Level and finds a substitute when that fails. LoadLevel asks
 * TryLoad for the wanted number, TryLoad hands the file to ParseLevel, and ParseLevel stops at the
 * first bad field with its reason in error. Parsing order matters: goals are checked against the
 * kinds and the board, and star thresholds against the move limit, so those are read first. If the
 * wanted level fails, LoadLevel walks the other numbers from a random start and ends at the
 * built-in level, which skips ParseLevel altogether.
 */
#include "match3/model/Level.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace wildmend::match3 {

namespace {

using Json = nlohmann::ordered_json;

constexpr int MAX_MOVES = 99;
// Caps Collect goals; Crate and Ice goals are capped by the number of those blockers on the board.
constexpr int MAX_COUNT = 999;

// An optional whole-number field: fallback when absent, nothing on a wrong type or range.
std::optional<int> ReadOptionalInt(const Json& object, const char* key, int lo, int hi, int fallback,
                                   std::string& error) {
    // The fallback is returned without a range check, so the caller must pass one that lies within
    // lo and hi.
    if (!object.contains(key)) return fallback;
    return engine::content::ReadInt(object, key, error, lo, hi);
}

// Needs level.kinds and level.board already filled in. The goal's own count field stays 0, since
// the JSON "count" is the target.
std::optional<Goal> ReadGoal(const Json& entry, const Level& level, std::string& error) {
    auto type = engine::content::ReadText(entry, "type", error);
    if (!type) return std::nullopt;
    Goal goal;
    int onBoard = 0;
    if (*type == "Collect") {
        goal.type = GoalType::Collect;
        auto kind = engine::content::ReadName<TileKind>(entry, "kind", ParseTileKind, error);
        if (!kind) return std::nullopt;
        // Random tiles are drawn from the level's kinds, so a goal for another kind could run out
        // of tiles to collect.
        if (std::find(level.kinds.begin(), level.kinds.end(), *kind) == level.kinds.end()) {
            error = "a Collect goal's kind is not among the level's kinds";
            return std::nullopt;
        }
        goal.kind = *kind;
        auto target = engine::content::ReadInt(entry, "count", error, 1, MAX_COUNT);
        if (!target) return std::nullopt;
        goal.target = *target;
        return goal;
    }
    if (*type == "Crate" || *type == "Ice") {
        goal.type = *type == "Crate" ? GoalType::Crate : GoalType::Ice;
        onBoard = level.board.Count(*type == "Crate" ? Blocker::Crate : Blocker::Ice);
        // Besides refusing a goal with nothing to break, this keeps the range below valid: with
        // onBoard at 0 it would run from 1 to 0.
        if (onBoard == 0) {
            error = "a " + *type + " goal needs " + *type + " on the board";
            return std::nullopt;
        }
        // Without a count, every one on the board.
        auto target = ReadOptionalInt(entry, "count", 1, onBoard, onBoard, error);
        if (!target) return std::nullopt;
        goal.target = *target;
        return goal;
    }
    error = "\"type\" has the unknown value \"" + *type + "\"";
    return std::nullopt;
}

// Somewhere three cells in a line with a fourth beside them, so that a swap can
// make a line; without it no shuffle can leave a move.
bool HasRoomForAMove(const Board& board) {
    // Inside comes first because the probes below step off the board, for example to x = -1 when a
    // line starts at x = 0.
    auto holds = [&](Vector2Int c) { return board.Inside(c) && board.At(c).Holds(); };
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x)
            for (Vector2Int dir : {Vector2Int::right, Vector2Int{0, 1}}) {
                // Each line is tried from its left or top end, so looking right and down covers
                // every line of three once.
                Vector2Int line[3] = {{x, y}, Vector2Int{x, y} + dir, Vector2Int{x, y} + dir * 2};
                if (!holds(line[0]) || !holds(line[1]) || !holds(line[2])) continue;
                // A fourth cell in the same line is enough: with tiles A A B A, swapping the last
                // two gives A A A.
                if (holds(line[0] - dir) || holds(line[2] + dir)) return true;
                // Swapping dir's parts gives the perpendicular: (1, 0) becomes (0, 1). On a full 3
                // by 3 board the top row already succeeds through the cell below its first one.
                Vector2Int side{dir.y, dir.x};
                for (Vector2Int c : line)
                    if (holds(c + side) || holds(c - side)) return true;
            }
    return false;
}

// Nothing validates these values, so a change must keep ParseLevel's rules by hand: at least three
// kinds, the goal's kind among them, and star thresholds in order and within the moves (5, 10,
// 25). Its number is 0, the same as the real level 0.
Level BuiltInLevel() {
    Level level;
    level.number = 0;
    level.board = Board(7, 7);
    level.kinds = {TileKind::Paw, TileKind::Leaf, TileKind::Bone, TileKind::Carrot};
    level.moves = 25;
    level.goals = {Goal{GoalType::Collect, TileKind::Paw, 10, 0}};
    level.twoStarMoves = 5;
    level.threeStarMoves = 10;
    return level;
}

std::optional<Level> TryLoad(int number, std::string& error) {
    if (number < 0 || number >= LEVEL_COUNT) {
        error = "there is no such level";
        return std::nullopt;
    }
    auto json = engine::Assets::LoadJson("levels/Levels/" + std::to_string(number));
    if (!json) {
        error = "could not be read";
        return std::nullopt;
    }
    auto level = ParseLevel(*json, error);
    // ParseLevel does not know which file it reads and leaves number at -1.
    if (level) level->number = number;
    return level;
}

} // namespace

std::optional<Level> ParseLevel(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a level is a JSON object";
        return std::nullopt;
    }
    Level level;
    auto moves = engine::content::ReadInt(json, "moves", error, 1, MAX_MOVES);
    if (!moves) return std::nullopt;
    level.moves = *moves;

    auto kinds = json.find("kinds");
    if (kinds == json.end()) {
        // Without "kinds" the level draws from all six.
        level.kinds.assign(TILE_KINDS.begin(), TILE_KINDS.end());
    } else {
        if (!kinds->is_array()) {
            error = "\"kinds\" must be a list of tile kinds";
            return std::nullopt;
        }
        for (const auto& name : *kinds) {
            auto kind = name.is_string() ? ParseTileKind(name.get<std::string>()) : std::nullopt;
            // A repeat must fail here, or Paw, Paw, Leaf would pass the size check below with only
            // two different kinds. Refusing repeats also keeps the list to six at most.
            if (!kind || std::find(level.kinds.begin(), level.kinds.end(), *kind) != level.kinds.end()) {
                error = "\"kinds\" holds an unknown or repeated tile kind";
                return std::nullopt;
            }
            level.kinds.push_back(*kind);
        }
        // Fewer than three kinds cannot be drawn without ready-made lines.
        if (level.kinds.size() < 3) {
            error = "\"kinds\" needs three to six tile kinds";
            return std::nullopt;
        }
    }

    auto board = json.find("board");
    if (board == json.end()) {
        level.board = Board(Board::MAX_SIDE, Board::MAX_SIDE);
    } else {
        std::vector<std::string> rows;
        if (board->is_array() && board->size() <= Board::MAX_SIDE)
            for (const auto& row : *board)
                if (row.is_string() && row.get_ref<const std::string&>().size() <= 64)
                    rows.push_back(row.get<std::string>());
        // Rows that are not text or exceed 64 characters were skipped above, so a differing count
        // reveals them, as it does a list longer than MAX_SIDE. The array test is still needed: a
        // JSON null has size 0 and would match the empty rows.
        if (!board->is_array() || rows.size() != board->size()) {
            error = "\"board\" must be a list of text rows";
            return std::nullopt;
        }
        auto parsed = Board::Parse(rows, &error);
        if (!parsed) return std::nullopt;
        level.board = *parsed;
    }
    int cells = 0;
    for (int y = 0; y < level.board.Height(); ++y)
        for (int x = 0; x < level.board.Width(); ++x) cells += level.board.At({x, y}).Holds();
    // Counts cells that can hold a tile, so holes and crates do not help: a 4 by 3 board with four
    // crates has eight and is refused.
    if (cells < 9) {
        error = "the board needs at least nine cells for tiles";
        return std::nullopt;
    }
    if (!HasRoomForAMove(level.board)) {
        error = "the board has no three cells in a line with one beside them, so no move";
        return std::nullopt;
    }

    auto goals = json.find("goals");
    if (goals == json.end() || !goals->is_array() || goals->empty() || goals->size() > MAX_GOALS) {
        error = "\"goals\" must list one to three goals";
        return std::nullopt;
    }
    for (const auto& entry : *goals) {
        auto goal = ReadGoal(entry, level, error);
        if (!goal) return std::nullopt;
        level.goals.push_back(*goal);
    }

    // Whole-number division: 20 moves give 3 and 6. The lower bounds matter for short levels,
    // where 5 moves would give 0 and 1 but get 1 and 2.
    level.twoStarMoves = std::max(1, level.moves / 6);
    level.threeStarMoves = std::max(2, level.moves / 3);
    if (json.contains("stars")) {
        // Moves left at the win for two and for three stars.
        const Json* stars = engine::content::ReadObject(json, "stars", error);
        if (!stars) return std::nullopt;
        auto two = engine::content::ReadInt(*stars, "two", error, 0, level.moves);
        // Starting the range at two keeps the thresholds in order. If two failed, three is empty
        // as well, so the one test below covers both and error keeps the first reason.
        auto three = two ? engine::content::ReadInt(*stars, "three", error, *two, level.moves) : std::nullopt;
        if (!three) return std::nullopt;
        level.twoStarMoves = *two;
        level.threeStarMoves = *three;
    }
    if (json.contains("tip")) {
        auto tip = engine::content::ReadText(json, "tip", error);
        if (!tip) return std::nullopt;
        level.tip = *tip;
    }
    return level;
}

Level LoadLevel(int number) {
    std::string error;
    if (auto level = TryLoad(number, error)) return *level;
    int start = engine::Random::Range(0, LEVEL_COUNT);
    // Visits each number once, wrapping at the end: from 29 it goes 29, 30, 0, 1 and on to 28. The
    // wanted number is skipped because it has just failed; one out of range matches none, so all
    // are tried.
    for (int k = 0; k < LEVEL_COUNT; ++k) {
        int other = (start + k) % LEVEL_COUNT;
        if (other == number) continue;
        // A separate string, so that the log still gives the reason the wanted level failed.
        std::string ignored;
        if (auto level = TryLoad(other, ignored)) {
            engine::Log::Error("Levels/" + std::to_string(number) + ": " + error + "; playing Levels/" +
                               std::to_string(other) + " instead");
            return *level;
        }
    }
    engine::Log::Error("Levels/" + std::to_string(number) + ": " + error +
                       "; no level reads, playing a plain built-in level");
    return BuiltInLevel();
}

int LevelNumberForAnimal(int animalId) {
    if (animalId >= 0 && animalId < LEVEL_COUNT) return animalId;
    return engine::Random::Range(0, LEVEL_COUNT - 1);
}

} // namespace wildmend::match3
