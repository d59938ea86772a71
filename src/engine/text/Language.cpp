/*
 * Turns text keys into strings in the chosen language, falling back to English and then to the key
 * itself, and fills numbers and named things into them. Use loads the English table and, when
 * another language is wanted, its table beside it; the lookups share both, and those that need the
 * tables call Use themselves if nothing has been loaded yet. Plural picks a key by count, gets its
 * template through Text and hands it to FormatText, which takes word forms from the tables through
 * Lookup. Numbers are grouped by rules that are table entries themselves.
 */
#include "engine/text/Language.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The text with its first letter a capital: ASCII, and the accented letters
// of the Latin-1 range ("él" → "Él"), which is all the tables' languages need.
std::string Capitalised(std::string text) {
    if (text.empty()) return text;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 'a' && first <= 'z') {
        text[0] = static_cast<char>(first - 'a' + 'A');
    } else if (first == 0xC3 && text.size() > 1) {
        const auto second = static_cast<unsigned char>(text[1]);
        // In UTF-8 these capitals sit 0x20 below their small letters: é is C3 A9 and É is C3 89.
        // B7 is the division sign, which has no capital, and the range stops before BF (ÿ), whose
        // capital lies outside this block.
        if (second >= 0xA0 && second <= 0xBE && second != 0xB7) text[1] = static_cast<char>(second - 0x20);
    }
    return text;
}

} // namespace

// The number is written out here, in the language current at construction; a later change of
// language does not rewrite it.
TextArg::TextArg(int64_t number) : Value(Language::Current().Number(number)) {}

// Value holds the plain text of the key, while Key is kept so that a placeholder such as "{0:der}"
// can look up the entry key + ".der".
TextArg TextArg::Named(std::string key) {
    TextArg arg(Language::Current().Text(key));
    arg.Key = std::move(key);
    return arg;
}

// Use does not consult this list: a letters-only code outside it works as long as its table loads.
const std::vector<std::string>& Language::Available() {
    static const std::vector<std::string> codes{"en", "de", "es", "fr"};
    return codes;
}

Language& Language::Current() {
    static Language language;
    return language;
}

// On failure into is left untouched, so a caller that needs an empty table has to reset it.
bool Language::LoadTable(std::string_view code, TextTable& into) {
    const std::string name = "text/" + std::string(code) + ".json";
    std::string why;
    auto bytes = Assets::ReadBytes(name, &why);
    if (!bytes) {
        Log::Warning("The text table " + name + " cannot be read (" + why + "): texts are in English");
        return false;
    }
    auto table = TextTable::ParseText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), why);
    if (!table) {
        Log::Warning("The text table " + name + " does not parse (" + why + "): texts are in English");
        return false;
    }
    into = std::move(*table);
    return true;
}

const std::string& Language::Use(std::string_view code) {
    // A code names a file: only letters, as the shipped tables are named.
    std::string wanted;
    for (char c : code) wanted += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "DE" has become "de" and passes; "en-US" is refused for its hyphen. Dots and slashes
    // therefore never reach the file name built in LoadTable.
    const bool plain = !wanted.empty() && wanted.size() <= 8 &&
                       std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // English is read again on every choice, so a test's or a new start's table is the one on disk.
    _tried = true;
    // _tried is already set, so a failed read is not repeated at every lookup. With English empty,
    // a key the chosen table lacks comes back as itself.
    if (!LoadTable(ENGLISH, _english)) _english = TextTable();
    _table = TextTable();
    // The lazy callers pass _code itself as the argument, so wanted had to be copied from it
    // before this assignment. English stays the code unless the wanted table loads below.
    _code = std::string(ENGLISH);
    if (!wanted.empty() && !plain) Log::Warning("\"" + std::string(code) + "\" is not a language code: texts are in English");
    if (plain && wanted != ENGLISH && LoadTable(wanted, _table)) _code = wanted;
    // Both depend on the tables just replaced: a gap is reported afresh for the new language, and
    // names are looked up again.
    _warned.clear();
    _names.clear();
    return _code;
}

std::string Language::NameOf(std::string_view code) {
    if (!_tried) Use(_code);
    auto known = _names.find(code);
    if (known != _names.end()) return known->second;
    const TextTable* table = code == ENGLISH ? &_english : code == _code ? &_table : nullptr;
    TextTable other;
    if (!table && LoadTable(code, other)) table = &other;
    const std::string* name = table ? table->Find("language.name") : nullptr;
    // The name is copied into the cache because it may point into the local table. A failed load
    // is cached too, as the code itself, so the file is not tried again until the next Use.
    return _names.emplace(std::string(code), name && !name->empty() ? *name : std::string(code)).first->second;
}

void Language::WarnOnce(std::string_view key, const std::string& line) {
    if (_warned.emplace(key).second) Log::Warning(line);
}

// English decides which keys exist; one found only in another table does not count.
bool Language::Has(std::string_view key) {
    if (!_tried) Use(_code);
    return _english.Find(key) != nullptr;
}

// The reference may point into a loaded table, so copy the text if it must outlive the next Use.
const std::string& Language::Text(std::string_view key) {
    if (!_tried) Use(_code);
    if (_code != ENGLISH)
        if (const std::string* text = _table.Find(key)) return *text;
    if (const std::string* text = _english.Find(key)) {
        if (_code != ENGLISH)
            WarnOnce(key, "The " + _code + " table has no text \"" + std::string(key) + "\": it is said in English");
        return *text;
    }
    WarnOnce(key, "No text has the key \"" + std::string(key) + "\"");
    // The key stands in for its text; kept so the reference stays valid.
    static std::map<std::string, std::string, std::less<>> missing;
    // Map nodes do not move, so references handed out earlier survive later insertions, and Use
    // does not clear this map.
    auto it = missing.find(key);
    if (it == missing.end()) it = missing.emplace(std::string(key), std::string(key)).first;
    return it->second;
}

std::string Language::FormatText(std::string_view text, std::initializer_list<TextArg> args) {
    return FormatText(text, std::vector<TextArg>(args));
}

std::string Language::FormatText(std::string_view text, const std::vector<TextArg>& args) {
    if (!_tried) Use(_code);
    std::string result;
    result.reserve(text.size() + 16);
    size_t from = 0;
    while (from < text.size()) {
        const size_t open = text.find('{', from);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        // "0:Der" splits into number "0" and form "Der"; a bare "0" leaves the form empty.
        const std::string_view number = inside.substr(0, inside.find(':'));
        const std::string_view form = number.size() < inside.size() ? inside.substr(number.size() + 1) : "";
        // Two digits at most keep stoul from throwing; anything else gets the index args.size(),
        // which the next check treats as no placeholder.
        const bool digits = !number.empty() && number.size() <= 2 &&
                            std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        const size_t index = digits ? std::stoul(std::string(number)) : args.size();
        if (index >= args.size()) {
            // Not a placeholder of these arguments: the brace is kept as written,
            // and a placeholder may still follow inside ("{a {0}").
            result.append(text, from, open + 1 - from);
            from = open + 1;
            continue;
        }
        result.append(text, from, open - from);
        const TextArg& arg = args[index];
        if (!form.empty() && !arg.Key.empty()) {
            // "{0:Der}" at a sentence's start is the "der" form with a capital.
            const std::string* formed = Lookup(arg.Key + "." + std::string(form));
            // Declared outside the inner block because formed may point at it until the append.
            std::string capital;
            if (!formed && form[0] >= 'A' && form[0] <= 'Z') {
                std::string lower(form);
                lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
                if ((formed = Lookup(arg.Key + "." + lower)) && !formed->empty()) {
                    capital = Capitalised(*formed);
                    formed = &capital;
                }
            }
            // A form that exists but is empty inserts nothing; only a missing form falls back to
            // the plain Value.
            result.append(formed ? *formed : arg.Value);
        } else {
            result.append(arg.Value);
        }
        from = close + 1;
    }
    // Copies what follows the last placeholder, including an opening brace that is never closed.
    result.append(text, std::min(from, text.size()));
    return result;
}

// Unlike Text it gives no warning and loads nothing: callers make sure of the tables first, and
// null means neither has the key.
const std::string* Language::Lookup(std::string_view key) const {
    const std::string* text = _code != ENGLISH ? _table.Find(key) : nullptr;
    return text ? text : _english.Find(key);
}

std::string Language::Plural(std::string_view key, int64_t count, std::initializer_list<TextArg> more) {
    if (!_tried) Use(_code);
    const std::string* zeroIsOne = Lookup("plural.zeroIsOne");
    const bool one = count == 1 || (count == 0 && zeroIsOne && *zeroIsOne == "1");
    const std::string& text = Text(std::string(key) + (one ? ".one" : ".other"));
    // The count is always {0}, so the extra arguments start at {1}. The tables are loaded by now,
    // so formatting the count cannot trigger a Use that would invalidate text.
    std::vector<TextArg> args{TextArg(count)};
    args.insert(args.end(), more.begin(), more.end());
    return FormatText(text, args);
}

// The result can be the fallback itself, so a temporary passed there must not be outlived by the
// reference.
const std::string& Language::TextOr(std::string_view key, const std::string& fallback) {
    if (!_tried) Use(_code);
    if (!_english.Find(key)) return fallback;
    return Text(key);
}

std::string Language::Format(std::string_view key, std::initializer_list<TextArg> args) {
    return FormatText(Text(key), args);
}

std::string Language::Number(int64_t value) {
    if (!_tried) Use(_code);
    const bool negative = value < 0;
    // Written from the unsigned magnitude, so the smallest value has its digits too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const std::string* group = Lookup("number.group");
    const std::string* fromText = Lookup("number.groupFrom");
    // Fewest digits that get separators, unless the table gives its own number. With 5, 1234 stays
    // whole and 12345 is grouped; the sign is not counted.
    size_t groupFrom = 4;
    if (fromText && !fromText->empty() && fromText->size() <= 2 &&
        std::all_of(fromText->begin(), fromText->end(), [](char c) { return c >= '0' && c <= '9'; }))
        groupFrom = std::stoul(*fromText);
    if (group && !group->empty() && digits.size() >= groupFrom) {
        std::string grouped;
        // The first group takes the odd digits: 1234567 has a head of 1, then 234 and 567, while
        // 123456 starts with a full 123.
        const size_t head = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
        grouped.append(digits, 0, head);
        for (size_t at = head; at < digits.size(); at += 3) grouped.append(*group).append(digits, at, 3);
        digits = std::move(grouped);
    }
    return negative ? "-" + digits : digits;
}

// The order of preferred decides. "de_DE.UTF-8" is cut to "de" before the comparison, and English
// is returned when nothing matches, even if available does not list it.
std::string Language::Choose(const std::vector<std::string>& preferred, const std::vector<std::string>& available) {
    for (const std::string& code : preferred) {
        std::string language;
        for (char c : code) {
            if (c == '-' || c == '_' || c == '.' || c == '@') break;
            language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (std::find(available.begin(), available.end(), language) != available.end()) return language;
    }
    return std::string(ENGLISH);
}

} // namespace engine
