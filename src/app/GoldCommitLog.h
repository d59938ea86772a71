#pragma once
// `--gold-log FILE`: appends the stored gold to FILE around every commit that
// changes it, so a tool that kills the game can tell what the store must hold.
//
//   pending 1250   the next commit writes 1250 (the line is out before it commits)
//   gold 1250      that commit has returned: 1250 is kept
//
// After a kill the store holds the last "gold" value, or one "pending" after it.
//
// With a second file (`--kept-log FILE`) it does the same for every value the
// game keeps for the player: each text in the store, the whole numbers
// KEPT_NUMBERS and each level's best stars, as the JSON object of those that
// changed (null: deleted):
//
//   pending {"Water":49,"Animal.3":"{...}"}   the next commit writes these
//   kept {"Water":49,"Animal.3":"{...}"}      that commit has returned
//
// After a kill the store holds what the "kept" lines add up to, with at most
// the "pending" lines after them applied: a value that went back is a fault.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Prefs;
}

namespace wildmend {

class GoldCommitLog {
public:
    // Listens to prefs' commits until destroyed; false, logging why, when the
    // file cannot be opened for appending.
    bool Open(engine::Prefs& prefs, const std::filesystem::path& file);
    // The same, also writing the kept values to keptFile; either file may be empty (none).
    bool Open(engine::Prefs& prefs, const std::filesystem::path& file, const std::filesystem::path& keptFile);
    ~GoldCommitLog();

    // The whole numbers among the kept values (the texts are all kept).
    static constexpr std::string_view KEPT_NUMBERS[] = {"num_coins", "Water", "Food", "MergeLevel",
                                                        "VisitedRescueCentre", "OnboardingShown"};
    using Values = std::map<std::string, nlohmann::ordered_json, std::less<>>;
    static Values KeptValues(const engine::Prefs& prefs);

private:
    std::optional<int32_t> StoredGold() const;
    void Write(const char* what, int32_t gold);
    void OnCommit(bool pending);

    engine::Prefs* _prefs = nullptr;
    std::ofstream _file;
    // The value the store kept at the last commit; unset while it has none.
    std::optional<int32_t> _committed;
    int _keptFd = -1;
    Values _keptCommitted;
};

} // namespace wildmend
