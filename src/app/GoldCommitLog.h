#pragma once
// `--gold-log FILE`: appends the stored gold to FILE around every commit that
// changes it, so a tool that kills the game can tell what the store must hold.
//
//   pending 1250   the next commit writes 1250 (the line is out before it commits)
//   gold 1250      that commit has returned: 1250 is kept
//
// After a kill the store holds the last "gold" value, or one "pending" after it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {
class Prefs;
}

namespace wildmend {

class GoldCommitLog {
public:
    // Listens to prefs' commits until destroyed; false, logging why, when the
    // file cannot be opened for appending.
    bool Open(engine::Prefs& prefs, const std::filesystem::path& file);
    ~GoldCommitLog();

private:
    std::optional<int32_t> StoredGold() const;
    void Write(const char* what, int32_t gold);

    engine::Prefs* _prefs = nullptr;
    std::ofstream _file;
    // The value the store kept at the last commit; unset while it has none.
    std::optional<int32_t> _committed;
};

} // namespace wildmend
