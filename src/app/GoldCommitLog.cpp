/*
 * Compares the store with the values of the last finished commit whenever the store reports a
 * commit phase, and appends the differences to one or two logs. Open takes the baseline and then
 * starts listening; OnCommit runs for the pending phase and again for the finished one, and only
 * the finished one moves the baseline on.
 */
#include "app/GoldCommitLog.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "match3/model/Level.h"
#include "persistence/LevelStars.h"
#include "persistence/PlayerResources.h"

namespace wildmend {

bool GoldCommitLog::Open(engine::Prefs& prefs, const std::filesystem::path& file) { return Open(prefs, file, {}); }

bool GoldCommitLog::Open(engine::Prefs& prefs, const std::filesystem::path& file,
                         const std::filesystem::path& keptFile) {
    if (!file.empty()) {
        _file.open(file, std::ios::app);
        if (!_file) {
            engine::Log::Error("Gold log: cannot append to '" + file.string() + "'");
            return false;
        }
    }
    if (!keptFile.empty()) {
        _keptFd = ::open(keptFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (_keptFd < 0) {
            engine::Log::Error("Gold log: cannot append to '" + keptFile.string() + "'");
            return false;
        }
    }
    _prefs = &prefs;
    // Both baselines are read before the listener is set, so what the store already holds is not
    // logged as a change.
    _committed = StoredGold();
    if (_keptFd >= 0) _keptCommitted = KeptValues(prefs);
    prefs.SetCommitListener(
        [this](engine::Prefs::CommitPhase phase) { OnCommit(phase == engine::Prefs::CommitPhase::Pending); });
    return true;
}

void GoldCommitLog::OnCommit(bool pending) {
    if (_file.is_open()) {
        const auto gold = StoredGold();
        // Missing gold writes no line. With 1000 committed and 1250 now stored, the pending phase
        // writes "pending 1250" and keeps 1000 as the baseline, so the finished phase still sees
        // the difference and writes "gold 1250".
        if (gold && gold != _committed) {
            Write(pending ? "pending" : "gold", *gold);
            if (!pending) _committed = gold;
        }
    }
    if (_keptFd < 0) return;
    Values now = KeptValues(*_prefs);
    nlohmann::ordered_json changed = nlohmann::ordered_json::object();
    for (const auto& [key, value] : now)
        if (auto it = _keptCommitted.find(key); it == _keptCommitted.end() || it->second != value) changed[key] = value;
    // A deleted key is no longer in now, so it can be found only by walking the old values.
    for (const auto& [key, value] : _keptCommitted)
        if (!now.contains(key)) changed[key] = nullptr;
    // A commit that touches none of the kept values adds no line.
    if (changed.empty()) return;
    // One write a line: a kill never leaves half a line for the next start to append to.
    const std::string line = std::string(pending ? "pending " : "kept ") +
                             changed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (::write(_keptFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        engine::Log::Warning("Gold log: a line of the kept values was not written whole");
    if (!pending) _keptCommitted = std::move(now);
}

GoldCommitLog::Values GoldCommitLog::KeptValues(const engine::Prefs& prefs) {
    Values values;
    prefs.ForEachText("", [&](std::string_view key, std::string_view value) { values.emplace(key, value); });
    for (std::string_view key : KEPT_NUMBERS)
        if (prefs.HasKey(key)) values[std::string(key)] = prefs.GetInt(key);
    // Each level's best stars.
    for (int level = 0; level < match3::LEVEL_COUNT; ++level)
        if (const std::string key = LevelStars::KeyOf(level); prefs.HasKey(key)) values[key] = prefs.GetInt(key);
    return values;
}

GoldCommitLog::~GoldCommitLog() {
    // The listener holds this object's address, so it is taken off before the object goes, and the
    // store must still be alive here. _prefs is null when Open failed or was not called.
    if (_prefs) _prefs->SetCommitListener(nullptr);
    if (_keptFd >= 0) ::close(_keptFd);
}

std::optional<int32_t> GoldCommitLog::StoredGold() const {
    // Unset is kept apart from a stored 0.
    if (!_prefs->HasKey(PlayerResources::GOLD_KEY)) return std::nullopt;
    return _prefs->GetInt(PlayerResources::GOLD_KEY);
}

void GoldCommitLog::Write(const char* what, int32_t gold) {
    // Flushed at once: a line handed to the system outlives a kill of the process.
    _file << what << ' ' << gold << std::endl;
}

} // namespace wildmend
