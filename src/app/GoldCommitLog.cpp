/*
 * Watches the store's commits and writes a line when the stored gold differs from the last value
 * known to be committed. Open takes that starting value before it registers the listener. The
 * listener captures this object, so the destructor removes it, and the store has to outlive the
 * log.
 */
#include "app/GoldCommitLog.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "persistence/PlayerResources.h"

namespace wildmend {

bool GoldCommitLog::Open(engine::Prefs& prefs, const std::filesystem::path& file) {
    _file.open(file, std::ios::app);
    if (!_file) {
        engine::Log::Error("Gold log: cannot append to '" + file.string() + "'");
        return false;
    }
    _prefs = &prefs;
    _committed = StoredGold();
    prefs.SetCommitListener([this](engine::Prefs::CommitPhase phase) {
        const auto gold = StoredGold();
        // With 1200 committed and 1250 set, the pending call leaves _committed at 1200, so the
        // call after the commit still sees a difference and writes its own line.
        if (!gold || gold == _committed) return;
        if (phase == engine::Prefs::CommitPhase::Pending) {
            Write("pending", *gold);
        } else {
            Write("gold", *gold);
            _committed = gold;
        }
    });
    return true;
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
