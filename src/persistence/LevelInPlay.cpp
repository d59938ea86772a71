/*
 * Turns a level in play into one JSON text in the preference store and back again. Save writes
 * what ToJson builds, and Read passes the stored text to FromJson, which gives either a whole
 * level or nothing plus a reason. Read files a bad text away with that reason and drops its key.
 */
#include "persistence/LevelInPlay.h"

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "merge/records/StoredFields.h"
#include "persistence/StoredText.h"

namespace wildmend {

namespace {
using Json = nlohmann::ordered_json;
} // namespace

void LevelInPlay::Save() const { engine::Prefs::Current()->SetString(KEY, ToJson()); }

void LevelInPlay::Clear() {
    engine::Prefs* prefs = engine::Prefs::Current();
    if (prefs->HasKey(KEY)) prefs->DeleteKey(KEY);
}

std::optional<LevelInPlay> LevelInPlay::Read() {
    engine::Prefs* prefs = engine::Prefs::Current();
    if (!prefs->HasKey(KEY)) return std::nullopt;
    const std::string text = prefs->GetString(KEY);
    std::string error;
    auto kept = FromJson(text, error);
    if (!kept) {
        // One batch covers the copy and the delete. The copy comes first because it is taken from
        // the stored key; with the key gone, the next Read gives nothing without a second error
        // line.
        engine::Prefs::Batch batch(prefs);
        StoredText::KeepAside("LevelInPlay", KEY, text, error);
        prefs->DeleteKey(KEY);
    }
    return kept;
}

std::string LevelInPlay::ToJson() const {
    Json j;
    j["Animal"] = Animal;
    j["Level"] = Level;
    j["Board"] = Board;
    j["MovesLeft"] = MovesLeft;
    j["Goals"] = Goals;
    j["Continued"] = Continued;
    j["Armed"] = Armed.empty() ? Json(nullptr) : Json(Armed);
    // Bytes that are not valid UTF-8 become the replacement character; with the default handler
    // dump would throw on them.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<LevelInPlay> LevelInPlay::FromJson(std::string_view text, std::string& error) {
    auto j = stored::ParseObject(text, error);
    if (!j) return std::nullopt;
    LevelInPlay kept;
    auto animal = engine::content::ReadInt(*j, "Animal", error);
    // Each read runs only when the one before it succeeded, so a non-null goals proves that
    // animal, level, moves and board are there too.
    auto level = animal ? engine::content::ReadInt(*j, "Level", error) : std::nullopt;
    auto moves = level ? engine::content::ReadInt(*j, "MovesLeft", error) : std::nullopt;
    const Json* board = moves ? engine::content::ReadArray(*j, "Board", error) : nullptr;
    const Json* goals = board ? engine::content::ReadArray(*j, "Goals", error) : nullptr;
    if (!goals) return std::nullopt;
    for (const Json& row : *board) {
        if (!row.is_string()) {
            error = "a board row is not a text";
            return std::nullopt;
        }
        kept.Board.push_back(row.get<std::string>());
    }
    for (const Json& goal : *goals) {
        auto count = stored::ToInt64(goal);
        // Checked in 64 bits before the cast: 2147483647 passes, while -1 or 2147483648 rejects
        // the whole text.
        if (!count || *count < 0 || *count > INT32_MAX) {
            error = "a goal's count is not a whole number from 0";
            return std::nullopt;
        }
        kept.Goals.push_back(static_cast<int32_t>(*count));
    }
    auto continued = j->find("Continued");
    if (continued != j->end() && !continued->is_boolean()) {
        error = "\"Continued\" is not true or false";
        return std::nullopt;
    }
    auto armed = j->find("Armed");
    // Missing and null both leave Armed empty, matching the null that ToJson writes for an empty
    // name.
    if (armed != j->end() && !armed->is_null() && !armed->is_string()) {
        error = "\"Armed\" is not a name";
        return std::nullopt;
    }
    kept.Animal = *animal;
    kept.Level = *level;
    kept.MovesLeft = *moves;
    kept.Continued = continued != j->end() && continued->get<bool>();
    if (armed != j->end() && armed->is_string()) kept.Armed = armed->get<std::string>();
    return kept;
}

} // namespace wildmend
