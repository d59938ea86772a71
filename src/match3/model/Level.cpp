#include "match3/model/Level.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace wildmend::match3 {

namespace {

using Json = nlohmann::ordered_json;

constexpr int MAX_MOVES = 99;
constexpr int MAX_COUNT = 999;

// An integer field within [lo, hi]; fallback when absent. False on a wrong
// type or a number out of range.
bool ReadInt(const Json& object, const char* key, int lo, int hi, int fallback, int& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return true;
    }
    bool inRange = false;
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        inRange = v <= static_cast<uint64_t>(hi) && static_cast<int64_t>(v) >= lo;
        if (inRange) out = static_cast<int>(v);
    } else if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        inRange = v >= lo && v <= hi;
        if (inRange) out = static_cast<int>(v);
    }
    if (!inRange)
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
    return inRange;
}

std::optional<Goal> ReadGoal(const Json& entry, const Level& level, std::string& error) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        error = "a goal needs a \"type\" (Collect, Crate or Ice)";
        return std::nullopt;
    }
    Goal goal;
    auto type = entry["type"].get<std::string>();
    int onBoard = 0;
    if (type == "Collect") {
        goal.type = GoalType::Collect;
        auto kind = entry.find("kind");
        std::optional<TileKind> parsed;
        if (kind != entry.end() && kind->is_string()) parsed = ParseTileKind(kind->get<std::string>());
        if (!parsed || std::find(level.kinds.begin(), level.kinds.end(), *parsed) == level.kinds.end()) {
            error = "a Collect goal needs a \"kind\" among the level's kinds";
            return std::nullopt;
        }
        goal.kind = *parsed;
        if (!ReadInt(entry, "count", 1, MAX_COUNT, 10, goal.target, error)) return std::nullopt;
        return goal;
    }
    if (type == "Crate" || type == "Ice") {
        goal.type = type == "Crate" ? GoalType::Crate : GoalType::Ice;
        onBoard = level.board.Count(type == "Crate" ? Blocker::Crate : Blocker::Ice);
        if (onBoard == 0) {
            error = "a " + type + " goal needs " + type + " on the board";
            return std::nullopt;
        }
        if (!ReadInt(entry, "count", 1, onBoard, onBoard, goal.target, error)) return std::nullopt;
        return goal;
    }
    error = "unknown goal type \"" + type + "\"";
    return std::nullopt;
}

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
    if (!ReadInt(json, "moves", 1, MAX_MOVES, 20, level.moves, error)) return std::nullopt;

    auto kinds = json.find("kinds");
    if (kinds == json.end()) {
        level.kinds.assign(TILE_KINDS.begin(), TILE_KINDS.end());
    } else {
        if (!kinds->is_array()) {
            error = "\"kinds\" must be a list of tile kinds";
            return std::nullopt;
        }
        for (const auto& name : *kinds) {
            auto kind = name.is_string() ? ParseTileKind(name.get<std::string>()) : std::nullopt;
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
        if (board->is_array())
            for (const auto& row : *board)
                if (row.is_string()) rows.push_back(row.get<std::string>());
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
    if (cells < 9) {
        error = "the board needs at least nine cells for tiles";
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

    level.twoStarMoves = std::max(1, level.moves / 6);
    level.threeStarMoves = std::max(2, level.moves / 3);
    auto stars = json.find("stars");
    if (stars != json.end()) {
        if (!stars->is_object() || !ReadInt(*stars, "two", 0, level.moves, level.twoStarMoves, level.twoStarMoves, error) ||
            !ReadInt(*stars, "three", level.twoStarMoves, level.moves, std::max(level.twoStarMoves, level.threeStarMoves),
                     level.threeStarMoves, error)) {
            if (!stars->is_object()) error = "\"stars\" must be an object with \"two\" and \"three\"";
            return std::nullopt;
        }
    }

    auto tip = json.find("tip");
    if (tip != json.end()) {
        if (!tip->is_string()) {
            error = "\"tip\" must be a text";
            return std::nullopt;
        }
        level.tip = tip->get<std::string>();
    }
    return level;
}

Level LoadLevel(int number) {
    std::string error;
    if (auto level = TryLoad(number, error)) return *level;
    int start = engine::Random::Range(0, LEVEL_COUNT);
    for (int k = 0; k < LEVEL_COUNT; ++k) {
        int other = (start + k) % LEVEL_COUNT;
        if (other == number) continue;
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
