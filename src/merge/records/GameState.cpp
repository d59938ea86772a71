/*
 * Holds the merge game's progress and converts it to and from JSON. FromJson fills a fresh state
 * and returns it after the last check, so a failure gives no state and an error text instead of a
 * half-read one. The reward time is kept as UTC text; FormatDateTime and ParseDateTime translate
 * it through the two calendar helpers, which are inverses of each other. Changes are announced in
 * two ways: SetScore raises the state's own event, ResetState the shared PresetsReset.
 */
#include "merge/records/GameState.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "merge/records/StoredFields.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // An era is 400 years or 146097 days. Subtracting 399 first makes the division round down for
    // negative years: -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970 the year is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080
    // - 719468 gives day 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that 365 divides evenly. The last term matters on the era's final
    // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. With doy 306, mp is 1532 / 153 = 10 and the day 306 - 306 + 1
    // = 1, which the next lines turn into 1 January of the following year.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

} // namespace

// The top score is raised before the event, so listeners see both values up to date. The event
// comes even when the score has not changed.
void GameState::SetScore(int32_t value) {
    score = value;
    if (score > topScore) topScore = score;
    StateUpdate.Invoke();
}

void GameState::SetRewardTimer(double utcSeconds) { rewardDateTime = FormatDateTime(utcSeconds); }

// Without a stored time, or with one that cannot be parsed, the answer is the current time, so
// nothing is left to wait for.
double GameState::GetRewardTime() const {
    if (rewardDateTime)
        if (auto parsed = ParseDateTime(*rewardDateTime)) return *parsed;
    return engine::Time::UtcNow();
}

// Starts the game over but keeps topScore, levelMaxExpirience and rewardDateTime. The price list
// keeps its length with each entry at 0. The event comes last, when the fields are already reset;
// StateUpdate is not raised here.
void GameState::ResetState() {
    score = 0;
    bricksCount = 16;
    bricks.clear();
    for (auto& price : presetPrices)
        price = 0;
    maxOpenLevel = 0;
    expirience = 0;
    expirienceLevel = 0;
    prevLevelStats = 0;
    treatment.reset();
    PresetsReset().Invoke();
}

engine::UiEvent<>& GameState::PresetsReset() {
    // One event shared by all GameState objects, so a listener need not subscribe again when a
    // state is replaced.
    static engine::UiEvent<> reset;
    return reset;
}

std::string GameState::FormatDateTime(double utcSeconds) {
    // Converting NaN or infinity to an integer is undefined, so such a time becomes 0, the start
    // of 1970.
    if (!std::isfinite(utcSeconds)) utcSeconds = 0;
    const auto seconds = static_cast<int64_t>(std::floor(utcSeconds));
    // Rounds down for times before 1970: -1 second gives day -1 and rest 86399, printed as
    // 12/31/1969 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t rest = seconds - days * 86400;
    int64_t year;
    unsigned month, day;
    CivilFromDays(days, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%02u/%02u/%04lld %02lld:%02lld:%02lld", month, day,
                  static_cast<long long>(year), static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return text;
}

std::optional<double> GameState::ParseDateTime(std::string_view text) {
    unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int year = 0, used = 0;
    std::string copy(text);
    // %n stores how many characters were read and does not count among the six results; comparing
    // it with the length refuses trailing text.
    if (std::sscanf(copy.c_str(), "%2u/%2u/%4d %2u:%2u:%2u%n", &month, &day, &year, &hour, &minute, &second,
                    &used) != 6 ||
        used != static_cast<int>(copy.size()))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int64_t days = DaysFromCivil(year, month, day);
    // The range check above lets day 31 through for each month, so the date is converted back and
    // compared: 29 February 2023 returns as 1 March.
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    if (m != month || d != day) return std::nullopt; // 31 April and the like
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second);
}

std::string GameState::ToJson() const {
    Json j = Json::object();
    j["score"] = score;
    j["topScore"] = topScore;
    j["bricksCount"] = bricksCount;
    Json field = Json::array();
    for (const auto& b : bricks)
        field.push_back(Json{{"level", b.level}, {"open", b.open}, {"type", b.type}});
    j["bricks"] = std::move(field);
    j["presetPrices"] = presetPrices;
    j["maxOpenLevel"] = maxOpenLevel;
    j["expirience"] = expirience;
    j["expirienceLevel"] = expirienceLevel;
    j["levelMaxExpirience"] = levelMaxExpirience;
    j["prevLevelStats"] = prevLevelStats;
    j["rewardDateTime"] = rewardDateTime ? Json(*rewardDateTime) : Json(nullptr);
    if (treatment) {
        // Stored as pairs because JSON object keys are text: 2 bricks of level 3 become [3, 2].
        Json collected = Json::array();
        for (const auto& [level, count] : treatment->collected) collected.push_back(Json::array({level, count}));
        j["treatment"] = Json{{"goalSet", treatment->goalSet},
                              {"mergesRemaining", treatment->mergesRemaining},
                              {"collected", std::move(collected)}};
    }
    // With the replace handler, invalid UTF-8 in a string is substituted; the default handler
    // would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<GameState> GameState::FromJson(std::string_view text, std::string& error) {
    auto j = stored::ParseObject(text, error);
    if (!j) return std::nullopt;
    GameState state;
    for (auto [key, field] : {std::pair{"bricksCount", &state.bricksCount}, {"maxOpenLevel", &state.maxOpenLevel}})
        if (!stored::ReadInt(*j, key, *field, error)) return std::nullopt;
    // Points the game adds to: a stored one near the 32-bit limit would overflow.
    for (auto [key, field] : {std::pair{"score", &state.score}, {"topScore", &state.topScore},
                              {"expirience", &state.expirience}, {"expirienceLevel", &state.expirienceLevel},
                              {"levelMaxExpirience", &state.levelMaxExpirience},
                              {"prevLevelStats", &state.prevLevelStats}})
        if (!stored::ReadInt(*j, key, *field, error, -MAX_STORED_POINTS, MAX_STORED_POINTS)) return std::nullopt;
    const Json* bricks = nullptr;
    if (!stored::ReadArray(*j, "bricks", bricks, error)) return std::nullopt;
    // The read can succeed without finding an array; the board then stays empty.
    if (bricks)
        for (const auto& cell : *bricks) {
            // Each read runs only if the one before succeeded, so error keeps the first failure
            // and testing type covers all three.
            auto level = engine::content::ReadInt(cell, "level", error);
            auto open = level ? engine::content::ReadInt(cell, "open", error) : std::nullopt;
            auto type = open ? engine::content::ReadInt(cell, "type", error) : std::nullopt;
            if (!type) {
                error = "a brick: " + error;
                return std::nullopt;
            }
            // The fields are copied one by one because the three-argument constructor takes a
            // bool: a stored open of 1, a closed box, would turn into 0.
            BrickState b(-1);
            b.level = *level;
            b.open = *open;
            b.type = *type;
            state.bricks.push_back(b);
        }
    const Json* prices = nullptr;
    if (!stored::ReadArray(*j, "presetPrices", prices, error)) return std::nullopt;
    if (prices)
        for (const auto& price : *prices) {
            auto value = stored::ToInt64(price);
            if (!value) {
                error = "a preset price is not a whole number";
                return std::nullopt;
            }
            state.presetPrices.push_back(*value);
        }
    std::string reward;
    if (!stored::ReadText(*j, "rewardDateTime", reward, error)) return std::nullopt;
    // A missing or null entry leaves the optional empty. The text is not parsed here;
    // GetRewardTime deals with an unreadable one.
    if (j->contains("rewardDateTime") && !(*j)["rewardDateTime"].is_null()) state.rewardDateTime = reward;
    if (auto found = j->find("treatment"); found != j->end() && !found->is_null()) {
        Treatment treatment;
        auto goalSet = engine::content::ReadInt(*found, "goalSet", error);
        auto merges = goalSet ? engine::content::ReadInt(*found, "mergesRemaining", error) : std::nullopt;
        const Json* collected = merges ? engine::content::ReadArray(*found, "collected", error) : nullptr;
        if (!collected) {
            error = "the treatment: " + error;
            return std::nullopt;
        }
        for (const auto& entry : *collected) {
            auto level = entry.is_array() && entry.size() == 2 ? stored::ToInt64(entry[0]) : std::nullopt;
            auto count = level ? stored::ToInt64(entry[1]) : std::nullopt;
            // Both numbers are read as 64-bit, so the range is checked before they are narrowed
            // below.
            if (!count || *level < 0 || *level > INT32_MAX || *count < 0 || *count > INT32_MAX) {
                error = "the treatment: a collected count is not two whole numbers";
                return std::nullopt;
            }
            // If a level appears twice, the later count replaces the earlier one.
            treatment.collected[static_cast<int32_t>(*level)] = static_cast<int32_t>(*count);
        }
        treatment.goalSet = *goalSet;
        treatment.mergesRemaining = *merges;
        state.treatment = std::move(treatment);
    }
    return state;
}

} // namespace wildmend
