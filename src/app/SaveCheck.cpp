#include "app/SaveCheck.h"

#include <algorithm>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "persistence/DataManager.h"
#include "persistence/PlayerResources.h"
#include "persistence/StoredText.h"
#include "persistence/UserProgress.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// Keys whose record was kept aside by an earlier start; none of a clean save.
void NoteKeptAside(const engine::Prefs& prefs, std::string_view key, Json& keptAside) {
    std::string corrupt = StoredText::CorruptKey(key);
    if (prefs.HasKey(corrupt)) keptAside.push_back(corrupt);
}

Json ReadSave(engine::Prefs& prefs, Json& keptAside) {
    Json found;
    found["goldStored"] = prefs.HasKey(PlayerResources::GOLD_KEY);
    found["gold"] = PlayerResources().Gold();

    NoteKeptAside(prefs, DataManager::KEY, keptAside);
    DataManager::Load();
    const auto animals = DataManager::LoadAnimals();
    found["animals"] = animals->size();
    found["completed"] = std::count_if(animals->begin(), animals->end(), [](const auto& animal) {
        return animal && animal->Status == AnimalStatus::Completed;
    });

    NoteKeptAside(prefs, UserProgress::KEY, keptAside);
    UserProgress& progress = UserProgress::Current();
    found["mergeCoins"] = progress.Coins();
    const std::string& gameId = progress.CurrentGameId();
    found["board"] = gameId;
    if (!gameId.empty()) {
        NoteKeptAside(prefs, gameId, keptAside);
        const auto state = progress.GetGameState(gameId);
        found["bricks"] = state ? Json(state->bricks.size()) : Json(nullptr);
    }
    return found;
}

} // namespace

int CheckSave(const std::filesystem::path& dataDir, std::ostream& out) {
    const std::filesystem::path file = dataDir / "prefs.db";
    Json report;
    report["store"] = file.string();
    std::error_code ec;
    report["found"] = std::filesystem::exists(file, ec);
    Json keptAside = Json::array();
    Json errors = Json::array();
    if (report["found"]) {
        engine::LogCapture log;
        auto prefs = engine::Prefs::Open(file);
        engine::Prefs::SetCurrent(prefs.get());
        report.update(ReadSave(*prefs, keptAside));
        // What was read belongs to this check only.
        DataManager::Reset();
        UserProgress::ResetCurrent();
        engine::Prefs::SetCurrent(nullptr);
        for (const auto& line : log.Lines())
            if (line.Level == engine::LogLevel::Error) errors.push_back(line.Text);
    }
    const bool clean = keptAside.empty() && errors.empty();
    report["keptAside"] = std::move(keptAside);
    report["errors"] = std::move(errors);
    report["ok"] = clean;
    out << report.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    return clean ? 0 : 1;
}

} // namespace wildmend
