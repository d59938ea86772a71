#include "app/GoldCommitLog.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "match3/model/Level.h"
#include "persistence/LevelStars.h"
#include "persistence/PlayerResources.h"

namespace wildmend {

bool GoldCommitLog::Open(engine::Prefs& prefs, const std::filesystem::path& file) { return Open(prefs, file, {}); }

bool GoldCommitLog::Open(engine::Prefs& prefs, const std::filesystem::path& file,
                         const std::filesystem::path& keptFile) {
    for (auto [path, stream] : {std::pair{&file, &_file}, {&keptFile, &_kept}}) {
        if (path->empty()) continue;
        stream->open(*path, std::ios::app);
        if (!*stream) {
            engine::Log::Error("Gold log: cannot append to '" + path->string() + "'");
            return false;
        }
    }
    _prefs = &prefs;
    _committed = StoredGold();
    if (_kept.is_open()) _keptCommitted = KeptValues(prefs);
    prefs.SetCommitListener(
        [this](engine::Prefs::CommitPhase phase) { OnCommit(phase == engine::Prefs::CommitPhase::Pending); });
    return true;
}

void GoldCommitLog::OnCommit(bool pending) {
    if (_file.is_open()) {
        const auto gold = StoredGold();
        if (gold && gold != _committed) {
            Write(pending ? "pending" : "gold", *gold);
            if (!pending) _committed = gold;
        }
    }
    if (!_kept.is_open()) return;
    Values now = KeptValues(*_prefs);
    nlohmann::ordered_json changed = nlohmann::ordered_json::object();
    for (const auto& [key, value] : now)
        if (auto it = _keptCommitted.find(key); it == _keptCommitted.end() || it->second != value) changed[key] = value;
    for (const auto& [key, value] : _keptCommitted)
        if (!now.contains(key)) changed[key] = nullptr;
    if (changed.empty()) return;
    _kept << (pending ? "pending " : "kept ") << changed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
          << std::endl;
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
    if (_prefs) _prefs->SetCommitListener(nullptr);
}

std::optional<int32_t> GoldCommitLog::StoredGold() const {
    if (!_prefs->HasKey(PlayerResources::GOLD_KEY)) return std::nullopt;
    return _prefs->GetInt(PlayerResources::GOLD_KEY);
}

void GoldCommitLog::Write(const char* what, int32_t gold) {
    // Flushed at once: a line handed to the system outlives a kill of the process.
    _file << what << ' ' << gold << std::endl;
}

} // namespace wildmend
