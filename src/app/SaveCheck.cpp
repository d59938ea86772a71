/*
 * Runs the game's own readers over one save folder and reports as a JSON line what they found and
 * which records they could not use. CheckSave makes the folder's store the current one and clears
 * cached data before and after. ReadSave calls the readers in turn, wrapping most of them in
 * AsideKeys, which tells corrupt copies that were there before a read from those that appeared
 * during it. The exit code is 0 only when both lists and the captured errors are empty.
 */
#include "app/SaveCheck.h"

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <vector>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "persistence/BoosterStock.h"
#include "persistence/DataManager.h"
#include "persistence/LevelInPlay.h"
#include "persistence/PlayerResources.h"
#include "persistence/StoredText.h"
#include "persistence/UserProgress.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// Each record's "<key>.corrupt": kept aside by an earlier start (none in a
// clean save), or set aside now by the game's own reader.
class AsideKeys {
public:
    explicit AsideKeys(const engine::Prefs& prefs) : _prefs(prefs) {}
    template <typename Read>
    void Around(std::string_view key, Read read) {
        // The braces make a list of one key, so this goes to the overload below and not back to
        // itself.
        Around({key}, read);
    }
    // One read of several keys (a record's fields kept apart).
    template <typename Read>
    void Around(std::initializer_list<std::string_view> keys, Read read) {
        // Must be noted before read() runs, because the read itself may create a corrupt key. The
        // flags are in the order of keys, which the second loop walks again with i.
        std::vector<bool> before;
        for (std::string_view key : keys) {
            const std::string corrupt = StoredText::CorruptKey(key);
            before.push_back(_prefs.HasKey(corrupt));
            if (before.back()) KeptAside.push_back(corrupt);
        }
        read();
        size_t i = 0;
        for (std::string_view key : keys) {
            const std::string corrupt = StoredText::CorruptKey(key);
            // before[i++] stands on the left of &&, so the index moves on for each key even when
            // the second test is skipped. A copy that was there already is listed in KeptAside
            // only, not in both lists.
            if (!before[i++] && _prefs.HasKey(corrupt)) SetAside.push_back(corrupt);
        }
    }
    // The same for records kept one to a key, under prefix.
    template <typename Read>
    void AroundAll(std::string_view prefix, Read read) {
        // The record keys under a prefix are not known beforehand, so whole sets are compared:
        // with one corrupt key before and two after, the old one goes to KeptAside and the new one
        // to SetAside.
        const auto before = CorruptUnder(prefix);
        for (const auto& key : before) KeptAside.push_back(key);
        read();
        for (const auto& key : CorruptUnder(prefix))
            if (!before.contains(key)) SetAside.push_back(key);
    }
    Json KeptAside = Json::array();
    Json SetAside = Json::array();

private:
    std::set<std::string> CorruptUnder(std::string_view prefix) const {
        std::set<std::string> keys;
        const std::string suffix = StoredText::CorruptKey("");
        _prefs.ForEachText(prefix, [&](std::string_view key, std::string_view) {
            if (key.ends_with(suffix)) keys.emplace(key);
        });
        return keys;
    }

    const engine::Prefs& _prefs;
};

Json ReadSave(engine::Prefs& prefs, AsideKeys& aside) {
    Json found;
    // Asked of the store itself before the readers run, since the number under "gold" does not
    // show whether one was stored.
    found["goldStored"] = prefs.HasKey(PlayerResources::GOLD_KEY);
    // One PlayerResources object supplies all these values, so the four keys are watched together
    // around its whole life.
    aside.Around({PlayerResources::GOLD_KEY, PlayerResources::FOOD_KEY, PlayerResources::WATER_KEY,
                  PlayerResources::MERGE_LEVEL_KEY},
                 [&] {
                     const PlayerResources resources;
                     found["gold"] = resources.Gold();
                     found["water"] = resources.Water();
                     found["food"] = resources.Food();
                     found["mergeLevel"] = resources.MergeLevel();
                     found["visitedRescueCentre"] = resources.HasPlayerVisitedRescueCentre();
                 });

    for (CommodityType kind : BoosterStock::KINDS) {
        const std::string key = BoosterStock::Key(kind);
        aside.Around(key, [&] { found["boosters"][std::string(ToString(kind))] = BoosterStock::Count(kind); });
    }

    // A single Load() sits inside both watches, so corrupt copies of the animal records and of the
    // record under KEY are both noticed from the same call.
    aside.AroundAll(DataManager::ANIMAL_KEY_PREFIX,
                    [&] { aside.Around(DataManager::KEY, [] { DataManager::Load(); }); });
    const auto animals = DataManager::LoadAnimals();
    found["animals"] = animals->size();
    // A null entry counts in "animals" but is passed over here.
    found["completed"] = std::count_if(animals->begin(), animals->end(), [](const auto& animal) {
        return animal && animal->Status == AnimalStatus::Completed;
    });

    // The result is dropped: the call is made here so that a read it sets off falls inside the
    // watch. CheckSave has reset the cached progress before this.
    aside.Around(UserProgress::KEY, [] { UserProgress::Current(); });
    UserProgress& progress = UserProgress::Current();
    found["mergeCoins"] = progress.Coins();
    const std::string gameId = progress.CurrentGameId();
    found["board"] = gameId;
    // Without a current board, "bricks" and "mergesLeft" are left out. With a board whose state
    // cannot be had both are null, and with a state but no treatment only "mergesLeft" is null.
    if (!gameId.empty()) {
        std::shared_ptr<GameState> state;
        aside.Around(gameId, [&] { state = progress.GetGameState(gameId); });
        found["bricks"] = state ? Json(state->bricks.size()) : Json(nullptr);
        found["mergesLeft"] = state && state->treatment ? Json(state->treatment->mergesRemaining) : Json(nullptr);
    }
    aside.Around(LevelInPlay::KEY, [&] {
        auto level = LevelInPlay::Read();
        found["levelInPlay"] = level ? Json(level->Level) : Json(nullptr);
    });
    return found;
}

} // namespace

int CheckSave(const std::filesystem::path& dataDir, std::ostream& out) {
    const std::filesystem::path file = dataDir / "prefs.db";
    Json report;
    report["store"] = file.string();
    std::error_code ec;
    report["found"] = std::filesystem::exists(file, ec);
    Json keptAside = Json::array(), setAside = Json::array(), errors = Json::array();
    // A missing store is not opened, so the three lists stay empty and the result is ok with exit
    // code 0.
    if (report["found"]) {
        // Capturing starts before the store is opened, so errors logged while opening it count
        // too.
        engine::LogCapture log;
        // Only this folder counts: nothing a game of this process left cached.
        DataManager::Reset();
        UserProgress::ResetCurrent();
        auto prefs = engine::Prefs::Open(file);
        // DataManager::Load and UserProgress::Current are given no store, so this one has to be
        // current before ReadSave calls them.
        engine::Prefs::SetCurrent(prefs.get());
        AsideKeys aside(*prefs);
        report.update(ReadSave(*prefs, aside));
        keptAside = std::move(aside.KeptAside);
        setAside = std::move(aside.SetAside);
        // What was read belongs to this check only.
        DataManager::Reset();
        UserProgress::ResetCurrent();
        // prefs is destroyed at the end of this block, and the current store must not point to it
        // after that.
        engine::Prefs::SetCurrent(nullptr);
        // Warnings and lesser lines do not spoil the result; only errors do.
        for (const auto& line : log.Lines())
            if (line.Level == engine::LogLevel::Error) errors.push_back(line.Text);
    }
    // Worked out before the arrays are moved into the report, which leaves them without their
    // contents.
    const bool clean = keptAside.empty() && setAside.empty() && errors.empty();
    report["keptAside"] = std::move(keptAside);
    report["setAside"] = std::move(setAside);
    report["errors"] = std::move(errors);
    report["ok"] = clean;
    // Bytes that are not valid UTF-8 are replaced in the output; by default dump would throw on
    // them.
    out << report.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    return clean ? 0 : 1;
}

} // namespace wildmend
