#pragma once
// One language's texts by key. A table file is a JSON object whose values are
// texts or objects of texts: {"map": {"welcome": "…"}} holds "map.welcome"
// (a key may hold dots itself: "Raccoon.den" is the key "animals.Raccoon.den").
// Every value is read through the checked content readers: a wrong type or a
// runaway text is refused with the field named, never thrown.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class TextTable {
public:
    // The table, or nothing with the reason in error.
    static std::optional<TextTable> Parse(const nlohmann::ordered_json& document, std::string& error);
    static std::optional<TextTable> ParseText(std::string_view text, std::string& error);

    const std::string* Find(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& All() const { return _texts; }
    size_t Size() const { return _texts.size(); }

private:
    std::map<std::string, std::string, std::less<>> _texts;
};

} // namespace engine
