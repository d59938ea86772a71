#pragma once
// A level: its board, tile kinds, move limit, goals and star thresholds, read
// from "Levels/" + number.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match3/model/Board.h"

namespace wildmend::match3 {

inline constexpr int LEVEL_COUNT = 31;
inline constexpr int MAX_GOALS = 3;

enum class GoalType { Collect, Crate, Ice };

struct Goal {
    GoalType type = GoalType::Collect;
    TileKind kind = TileKind::None; // the kind to collect
    int target = 0;
    int count = 0; // collected or broken so far

    int Remaining() const { return count >= target ? 0 : target - count; }
    bool Met() const { return count >= target; }
    bool operator==(const Goal&) const = default;
};

struct Level {
    int number = -1;
    Board board; // holes, blockers and fixed tiles; a tile of kind None is drawn at random
    std::vector<TileKind> kinds; // the kinds that are drawn
    int moves = 20;
    std::vector<Goal> goals; // one to three
    int twoStarMoves = 0;    // moves left at the win for two stars
    int threeStarMoves = 0;  // and for three
    std::string tip;         // shown at the start, may be empty
};

// Reads a level from its JSON. Gives nothing and the reason on a bad file.
std::optional<Level> ParseLevel(const nlohmann::ordered_json& json, std::string& error);
// Loads "Levels/" + number. A missing or bad file logs an error and loads a
// random level that reads; if none does, a plain built-in level. Never fails.
Level LoadLevel(int number);
// The level played for an animal: its Id from 0 to 30, else a random one from 0 to 29.
int LevelNumberForAnimal(int animalId);

} // namespace wildmend::match3
