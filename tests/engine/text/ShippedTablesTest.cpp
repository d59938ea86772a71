// The shipped tables agree with English: every English key is in each
// language, a language holds no keys of its own but the forms of the animals'
// names and its plural and number rules, each translation keeps the English
// text's placeholders, and each form a translation asks for is there for every animal.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/text/Language.h"
#include "engine/text/TextTable.h"

namespace engine::testing {
namespace {

// Reads from InstalledRoot, so a root moved by SetRoot is not what decides the folder. A table
// that does not parse is reported here and an empty one returned, so the caller goes on; ASSERT is
// no choice in a function that returns a value.
TextTable ReadShipped(const std::string& code) {
    std::ifstream file(Assets::InstalledRoot() / "text" / (code + ".json"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::string error;
    auto table = TextTable::ParseText(bytes.str(), error);
    EXPECT_TRUE(table) << code << ".json: " << error;
    return table ? *table : TextTable();
}

// A section not yet filled holds only "_section".
bool Placeholder(const std::string& key) {
    // The dot in the second test keeps out a key whose last part merely ends in _section, such as
    // "t.my_section".
    return key == "_section" || key.ends_with("._section");
}

// The placeholders of a text by number, with the forms asked of each ("0" -> {"", "den"}).
std::map<std::string, std::set<std::string>> Placeholders(const std::string& text) {
    std::map<std::string, std::set<std::string>> found;
    // The search resumes just after the opening brace, not after the closing one. In "{a {0}}" the
    // first try reads "a {0" and is rejected, and the next still finds {0}.
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const std::string inside = text.substr(open + 1, close - open - 1);
        const size_t colon = inside.find(':');
        const std::string number = inside.substr(0, colon);
        // Only one or two digits count as a placeholder; something like {x} is ordinary text and
        // is skipped.
        if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos) continue;
        found[number].insert(colon == std::string::npos ? "" : inside.substr(colon + 1));
    }
    return found;
}

// The parameter is the code of the language under test. Both tables are read anew for each test,
// English as the reference.
class ShippedTablesTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        _english = ReadShipped(std::string(Language::ENGLISH));
        _table = ReadShipped(GetParam());
    }
    // "animals.Raccoon" for each animal the language names.
    std::set<std::string> Animals() const {
        std::set<std::string> animals;
        // The 8 is the length of "animals.", so the search looks for a further dot after it:
        // "animals.Raccoon" is kept, "animals.Raccoon.den" is a form and is left out.
        for (const auto& [key, text] : _table.All())
            if (key.starts_with("animals.") && key.find('.', 8) == std::string::npos && !Placeholder(key))
                animals.insert(key);
        return animals;
    }
    TextTable _english;
    TextTable _table;
};

TEST_P(ShippedTablesTest, NamesItselfAndHoldsOnlyEnglishKeysFormsAndItsRules) {
    // Must stop the test on failure, since the next line dereferences the result.
    ASSERT_NE(_table.Find("language.name"), nullptr);
    EXPECT_FALSE(_table.Find("language.name")->empty());
    std::string extra;
    const std::set<std::string> animals = Animals();
    for (const auto& [key, text] : _table.All()) {
        if (Placeholder(key) || _english.Find(key)) continue;
        const bool rule = key.starts_with("plural.") || key.starts_with("number.");
        const size_t dot = key.rfind('.');
        // Cutting at the last dot turns "animals.Raccoon.den" into "animals.Raccoon", which must
        // be an animal this table names. A key with no dot stays whole and counts as extra.
        const bool form = animals.count(key.substr(0, dot)) > 0;
        if (!rule && !form) extra += "\n  " + key;
    }
    EXPECT_TRUE(extra.empty()) << GetParam() << ".json has keys English lacks:" << extra;
}

TEST_P(ShippedTablesTest, HasEveryEnglishKey) {
    std::string missing;
    int count = 0;
    for (const auto& [key, text] : _english.All())
        if (!Placeholder(key) && !_table.Find(key)) {
            missing += "\n  " + key;
            ++count;
        }
    // The keys are gathered first, so one failure lists them all.
    EXPECT_EQ(count, 0) << GetParam() << ".json lacks " << count << " English keys (said in English):" << missing;
}

TEST_P(ShippedTablesTest, KeepsEveryPlaceholderOfEnglishAndHasEveryFormItAsksFor) {
    const std::set<std::string> animals = Animals();
    std::string faults;
    for (const auto& [key, text] : _table.All()) {
        const std::string* english = _english.Find(key);
        // Keys that English lacks have no text to compare with; the test of extra keys deals with
        // them.
        if (!english || Placeholder(key)) continue;
        const auto wanted = Placeholders(*english);
        const auto given = Placeholders(text);
        // Only the numbers are compared with English, in both directions. The forms may differ, as
        // each language asks for its own.
        for (const auto& [number, forms] : wanted)
            if (!given.count(number)) faults += "\n  " + key + ": {" + number + "} is missing";
        for (const auto& [number, forms] : given) {
            if (!wanted.count(number)) faults += "\n  " + key + ": {" + number + "} is not in English";
            for (const std::string& form : forms) {
                if (form.empty()) continue;
                std::string lower = form;
                // A capital form may be met by its small one, so {0:Der} is satisfied by
                // "animals.Raccoon.der". The cast is needed because tolower is undefined for
                // negative char values.
                lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
                // Find tells presence, not content, so a form that is present but empty passes.
                for (const std::string& animal : animals)
                    if (!_table.Find(animal + "." + form) && !_table.Find(animal + "." + lower))
                        faults += "\n  " + key + ": {" + number + ":" + form + "} but " + animal + " has no such form";
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << GetParam() << ".json:" << faults;
}

// English is left out because it is the reference. The code becomes the end of the test's name,
// where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedTablesTest, ::testing::Values("de", "es", "fr"),
                         [](const auto& info) { return info.param; });

// Goes by Language::Available and not by the fixed list above, so a language offered there without
// a file fails here.
TEST(ShippedTables, EveryLanguageHasATableThatParses) {
    for (const std::string& code : Language::Available()) {
        EXPECT_TRUE(std::filesystem::exists(Assets::InstalledRoot() / "text" / (code + ".json"))) << code;
        // Also fails for the empty table that ReadShipped returns when parsing fails.
        EXPECT_GT(ReadShipped(code).Size(), 0u) << code;
    }
}

} // namespace
} // namespace engine::testing
