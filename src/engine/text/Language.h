#pragma once
// The language the game speaks: the chosen language's table with English
// beneath it. A key the chosen table lacks is said in English, with one
// warning line per key; a missing or damaged table leaves English alone, with
// one line. Tables live in assets/text/<code>.json.
//
// Placeholders: "{0}", "{1}" … stand for the arguments. An argument made from
// a key (TextArg::Named) may be asked for in one of its forms, "{0:den}",
// which is the text at "<key>.den" when the language has one (a noun with
// the article the sentence needs), else the plain text.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextTable.h"

namespace engine {

struct TextArg {
    TextArg(std::string value) : Value(std::move(value)) {}
    TextArg(std::string_view value) : Value(value) {}
    TextArg(const char* value) : Value(value) {}
    TextArg(int64_t number);
    TextArg(int number) : TextArg(static_cast<int64_t>(number)) {}
    // The text at key, whose forms a placeholder may ask for.
    static TextArg Named(std::string key);

    std::string Value;
    std::string Key;
};

class Language {
public:
    static constexpr std::string_view ENGLISH = "en";
    // The codes of the shipped tables, English first: a new language is a
    // table in assets/text and its code here.
    static const std::vector<std::string>& Available();

    static Language& Current();

    // Speaks the language of that code from now on; English for an empty code,
    // one it has no table for, or a damaged table. Returns the code spoken.
    const std::string& Use(std::string_view code);
    const std::string& Code() const { return _code; }

    // The text at key; English when the language lacks it, the key itself
    // when English lacks it too (each said once).
    const std::string& Text(std::string_view key);
    // The text at key with its placeholders filled.
    std::string Format(std::string_view key, std::initializer_list<TextArg> args);
    // True when English has a text at key (every key is English's first).
    bool Has(std::string_view key);
    // Placeholders of any text filled (a text already looked up).
    std::string FormatText(std::string_view text, std::initializer_list<TextArg> args);
    std::string FormatText(std::string_view text, const std::vector<TextArg>& args);
    // The text at "<key>.one" or "<key>.other" as count asks in this language
    // ("plural.zeroIsOne": "1" where none takes the singular, as in French),
    // with "{0}" the count and the further arguments from "{1}" on.
    std::string Plural(std::string_view key, int64_t count, std::initializer_list<TextArg> more = {});
    // A content text by key when the tables have one (an item's title), else
    // the content's own text, unsaid: content may hold entries the tables do not know.
    const std::string& TextOr(std::string_view key, const std::string& fallback);
    // A whole number as the language writes it ("number.group" between groups
    // of three digits, from "number.groupFrom" digits on).
    std::string Number(int64_t value);

    // The first of the preferred codes ("de-AT", "fr_CA", "es") whose language is
    // among the available ones, compared by language alone; English otherwise.
    static std::string Choose(const std::vector<std::string>& preferred,
                              const std::vector<std::string>& available = Available());

    // A language's own name ("Deutsch"), read from its table; the code itself
    // when the table cannot be read.
    std::string NameOf(std::string_view code);

    const TextTable& English() const { return _english; }
    // The chosen language's own table (empty for English).
    const TextTable& Table() const { return _table; }

private:
    // The language's own text at key, else English's; nothing when neither has it (unsaid).
    const std::string* Lookup(std::string_view key) const;
    bool LoadTable(std::string_view code, TextTable& into);
    void WarnOnce(std::string_view key, const std::string& line);

    std::string _code = std::string(ENGLISH);
    bool _tried = false;
    std::set<std::string, std::less<>> _warned;
    std::map<std::string, std::string, std::less<>> _names;
    TextTable _english;
    TextTable _table;
};

// Shorthands for the current language.
inline const std::string& Tr(std::string_view key) { return Language::Current().Text(key); }
inline std::string TrFormat(std::string_view key, std::initializer_list<TextArg> args) {
    return Language::Current().Format(key, args);
}

} // namespace engine
