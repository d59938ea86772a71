/*
 * Flattens a JSON document of nested sections into one map from dotted keys to texts, then answers
 * lookups from it. Raw text is parsed to JSON first, and both ways in end in the same recursive
 * walk. The first bad entry refuses the whole document, so a caller never gets a half-filled
 * table.
 */
#include "engine/text/TextTable.h"

#include "engine/assets/ContentFields.h"
#include "engine/assets/JsonText.h"

namespace engine {

namespace {

// Nested sections are few and shallow; anything deeper is not a table.
constexpr int MAX_SECTION_DEPTH = 8;

bool ReadSection(const nlohmann::ordered_json& object, const std::string& prefix, int depth,
                 std::map<std::string, std::string, std::less<>>& out, std::string& error) {
    // The document itself is depth 0, so eight nested sections pass and a ninth is refused.
    if (depth > MAX_SECTION_DEPTH) {
        error = "\"" + prefix + "\" nests too deep";
        return false;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        // A dot in a key is allowed: "Raccoon.den" beside "Raccoon" names a form of it.
        if (it.key().empty()) {
            error = "\"" + key + "\" is not a key (empty)";
            return false;
        }
        if (it->is_object()) {
            if (!ReadSection(*it, key, depth + 1, out, error)) return false;
            continue;
        }
        std::string why;
        auto text = content::ReadText(object, it.key(), why);
        if (!text) {
            error = "\"" + key + "\" is not a text";
            return false;
        }
        // A nested "b" inside "a" and a plain "a.b" meet in one key; the later in document order
        // wins.
        out[key] = std::move(*text);
    }
    return true;
}

} // namespace

std::optional<TextTable> TextTable::Parse(const nlohmann::ordered_json& document, std::string& error) {
    if (!document.is_object()) {
        error = "the table is not an object";
        return std::nullopt;
    }
    TextTable table;
    if (!ReadSection(document, "", 0, table._texts, error)) return std::nullopt;
    return table;
}

std::optional<TextTable> TextTable::ParseText(std::string_view text, std::string& error) {
    auto document = ParseJson(text, error);
    if (!document) return std::nullopt;
    return Parse(*document, error);
}

// The pointer leads into this table's own map, so it must not outlive the table.
const std::string* TextTable::Find(std::string_view key) const {
    auto it = _texts.find(key);
    return it == _texts.end() ? nullptr : &it->second;
}

} // namespace engine
