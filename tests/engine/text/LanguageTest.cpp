// The lookup and its fallbacks, the placeholders with their forms, plurals and
// numbers, read from small tables of the test's own (the shipped tables are
// checked by ShippedTablesTest).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/text/Language.h"
#include "support/GameFixture.h"

namespace engine::testing {
namespace {

// The strings in "number" and "plural" are rules, not words: groupFrom "4" means that 1000, with
// its four digits, is already written 1,000. The animal has no forms here, so a sentence that asks
// for one gets the plain name.
constexpr const char* ENGLISH = R"({
  "number": {"group": ",", "groupFrom": "4"},
  "plural": {"zeroIsOne": "0"},
  "animals": {"Raccoon": "Raccoon"},
  "t": {"both": "Both", "onlyEnglish": "Only English", "guide": "Tap the {0}.",
        "coins": {"one": "{0} coin for {1}", "other": "{0} coins for {1}"}}
})";
// Has gaps on purpose of the cases below: no t.onlyEnglish, so that key falls back to English, no
// "plural" section, and no Raccoon.dem. Raccoon.e is present but empty, which must be told apart
// from a form that is absent.
constexpr const char* GERMAN = R"({
  "number": {"group": ".", "groupFrom": "4"},
  "animals": {"Raccoon": "Waschbär", "Raccoon.den": "den Waschbären", "Raccoon.der": "der Waschbär",
              "Raccoon.er": "er", "Raccoon.e": "", "Raccoon.el": "él"},
  "t": {"both": "Beide", "guide": "Tippe auf {0:den}.",
        "coins": {"one": "{0} Münze für {1}", "other": "{0} Münzen für {1}"}}
})";
constexpr const char* FRENCH = R"({
  "number": {"group": "\u202f", "groupFrom": "5"},
  "plural": {"zeroIsOne": "1"},
  "t": {"coins": {"one": "{0} pièce", "other": "{0} pièces"}}
})";

class LanguageTest : public ::testing::Test {
protected:
    // Only the files are made here. No language is loaded until a test calls Speak or Use, so a
    // test may still replace a table with Write first.
    void SetUp() override {
        Assets::SetRoot(_assets.Path());
        std::filesystem::create_directories(_assets.Path() / "text");
        Write("en", ENGLISH);
        Write("de", GERMAN);
        Write("fr", FRENCH);
    }
    // The language is shared by the whole process, so it must not keep this test's tables. The
    // root goes back first because Use reads the tables from under it.
    void TearDown() override {
        Assets::SetRoot(_previousRoot);
        Language::Current().Use(Language::ENGLISH);
    }
    // Replaces any earlier table of that code. The stream is a temporary, so the file is flushed
    // and closed before the next statement can read it.
    void Write(const std::string& code, const std::string& text) {
        std::ofstream(_assets.Path() / "text" / (code + ".json")) << text;
    }
    // Returns the one shared object, not a copy: a later call also changes what a reference kept
    // from an earlier call says.
    Language& Speak(const std::string& code) {
        Language::Current().Use(code);
        return Language::Current();
    }

    // Taken while the fixture is constructed, before SetUp moves the root.
    std::filesystem::path _previousRoot = Assets::Root();
    wildmend::testing::TempDir _assets;
};

// The key t.nowhere is looked up under de and again under en, and each row expects its own
// warning. What has already been reported must therefore not silence the same key after a change
// of language.
TEST_F(LanguageTest, AKeyIsSaidInTheLanguageElseInEnglishElseAsItselfWithOneLineEach) {
    struct Case {
        const char* Code;
        const char* Key;
        const char* Said;
        const char* Warning; // empty: none
    };
    const Case cases[] = {
        {"de", "t.both", "Beide", ""},
        {"de", "t.onlyEnglish", "Only English", "The de table has no text \"t.onlyEnglish\""},
        {"de", "t.nowhere", "t.nowhere", "No text has the key \"t.nowhere\""},
        {"en", "t.both", "Both", ""},
        {"en", "t.nowhere", "t.nowhere", "No text has the key \"t.nowhere\""},
        // A section is not a text.
        {"de", "t", "t", "No text has the key \"t\""},
    };
    for (const Case& c : cases) {
        Language& language = Speak(c.Code);
        // Starts after Speak, so that only lines from the two lookups are counted, not those from
        // loading a table.
        LogCapture log;
        EXPECT_EQ(language.Text(c.Key), c.Said) << c.Code << " " << c.Key;
        // The repeat must give the same text without a second warning; the count below covers both
        // lookups.
        EXPECT_EQ(language.Text(c.Key), c.Said) << c.Code << " " << c.Key;
        const int warnings = static_cast<int>(log.Lines().size());
        if (*c.Warning) {
            EXPECT_EQ(warnings, 1) << c.Code << " " << c.Key << ": one line for two lookups";
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.Warning)) << c.Code << " " << c.Key;
        } else {
            EXPECT_EQ(warnings, 0) << c.Code << " " << c.Key;
        }
    }
}

// Every row must end the same way: Use returns "en", exactly one warning says why, and lookups
// answer in English. The last two rows write a sound German table, so only the code itself can be
// the reason for the refusal.
TEST_F(LanguageTest, AMissingDamagedOrWrongTableLeavesEnglishWithOneLine) {
    struct Case {
        const char* Name;
        const char* Code;
        const char* Table; // written as de.json; null: no file
        const char* Line;
    };
    const Case cases[] = {
        {"no table", "it", nullptr, "text/it.json cannot be read"},
        {"broken JSON", "de", "{\"t\": {\"both\": \"Bei", "text/de.json does not parse"},
        {"a number for a text", "de", "{\"t\": {\"both\": 5}}", "\"t.both\" is not a text"},
        {"a list for a section", "de", "{\"t\": [\"Beide\"]}", "\"t\" is not a text"},
        {"not an object", "de", "[]", "the table is not an object"},
        {"an empty key", "de", "{\"t\": {\"\": \"x\"}}", "is not a key"},
        {"nested too deep", "de", R"({"a":{"b":{"c":{"d":{"e":{"f":{"g":{"h":{"i":{"j":"x"}}}}}}}}}})", "nests too deep"},
        {"a path for a code", "../text/de", GERMAN, "is not a language code"},
        {"a region in the code", "de-AT", GERMAN, "is not a language code"},
    };
    for (const Case& c : cases) {
        if (c.Table) Write("de", c.Table);
        LogCapture log;
        const std::string& spoken = Language::Current().Use(c.Code);
        EXPECT_EQ(spoken, "en") << c.Name;
        // Exactly one line also means that the English table loaded without a complaint of its
        // own.
        EXPECT_EQ(log.Lines().size(), 1u) << c.Name;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.Line)) << c.Name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].Text);
        EXPECT_EQ(Language::Current().Text("t.both"), "Both") << c.Name;
    }
    // English itself damaged: the keys stand for themselves, nothing worse.
    Write("en", "{\"t\": ");
    // The last rows of the loop left GERMAN in de.json, so from here only English is broken.
    LogCapture log;
    // A damaged fallback does not stop the chosen language from being used.
    EXPECT_EQ(Language::Current().Use("de"), "de");
    EXPECT_EQ(log.Count("text/en.json does not parse"), 1);
    EXPECT_EQ(Language::Current().Text("t.both"), "Beide");
    // German lacks this key and there is no English text left to fall back on, so the key itself
    // comes out.
    EXPECT_EQ(Language::Current().Text("t.onlyEnglish"), "t.onlyEnglish");
}

TEST_F(LanguageTest, PlaceholdersTakeTheirArgumentsAndTheFormsTheSentenceAsksFor) {
    struct Case {
        const char* Code;
        const char* Text;
        const char* Said;
    };
    // A form with a capital is found under its small letter and the result is then capitalised:
    // {0:Der} has no entry Raccoon.Der, takes "der Waschbär" from Raccoon.der and gives "Der
    // Waschbär".
    const Case cases[] = {
        {"de", "Tippe auf {0:den}.", "Tippe auf den Waschbären."},
        {"de", "{0:Der} ist da.", "Der Waschbär ist da."},
        {"de", "{0:Er} schläft.", "Er schläft."},
        // A capital form of a letter beyond ASCII.
        {"de", "{0:El}", "Él"},
        // An empty form (an agreement ending) is kept empty, capital or not.
        {"de", "list{0:e}|{0:E}", "list|"},
        // A form the language lacks: the plain name.
        {"de", "{0:dem}", "Waschbär"},
        {"en", "{0:den}", "Raccoon"},
        // Not placeholders of these arguments: kept as written, and one after a stray brace still filled.
        {"de", "{1} {x} {0", "{1} {x} {0"},
        {"de", "{a {0}}", "{a Waschbär}"},
        {"de", "{0}{0:den}", "Waschbärden Waschbären"},
        {"de", "", ""},
    };
    for (const Case& c : cases) {
        Language& language = Speak(c.Code);
        // Named carries a key, not a word. The name and its forms come from the language being
        // spoken, so the same argument gives Waschbär in German and Raccoon in English.
        EXPECT_EQ(language.FormatText(c.Text, {TextArg::Named("animals.Raccoon")}), c.Said) << c.Code << " " << c.Text;
    }
    // A plain argument has no forms: the form asks in vain.
    EXPECT_EQ(Speak("de").FormatText("{0:den}", {"Otter"}), "Otter");
    // Format takes a key where FormatText takes the text itself. Each language's sentence picks
    // its own form: German asks for den, English for the plain name.
    EXPECT_EQ(Speak("de").Format("t.guide", {TextArg::Named("animals.Raccoon")}), "Tippe auf den Waschbären.");
    EXPECT_EQ(Speak("en").Format("t.guide", {TextArg::Named("animals.Raccoon")}), "Tap the Raccoon.");
}

// The count itself fills {0}, so the arguments passed after it start at {1}.
TEST_F(LanguageTest, PluralsFollowTheLanguagesRuleForOneAndZero) {
    struct Case {
        const char* Code;
        int64_t Count;
        const char* Said;
    };
    // Zero is the case that differs: zeroIsOne "1" makes French say "0 pièce", while English with
    // "0" and German with no rule use the other form. The count is also grouped like any number,
    // so 1500 becomes 1,500 or 1.500.
    const Case cases[] = {
        {"en", 0, "0 coins for Raccoon"},   {"en", 1, "1 coin for Raccoon"},
        {"en", 2, "2 coins for Raccoon"},   {"en", 1500, "1,500 coins for Raccoon"},
        {"de", 1, "1 Münze für Waschbär"},  {"de", 0, "0 Münzen für Waschbär"},
        {"de", 1500, "1.500 Münzen für Waschbär"},
        {"fr", 0, "0 pièce"},               {"fr", 1, "1 pièce"},
        {"fr", 2, "2 pièces"},              {"fr", -3, "-3 pièces"},
    };
    for (const Case& c : cases) {
        Language& language = Speak(c.Code);
        EXPECT_EQ(language.Plural("t.coins", c.Count, {TextArg::Named("animals.Raccoon")}), c.Said)
            << c.Code << " " << c.Count;
    }
}

TEST_F(LanguageTest, NumbersAreGroupedAsTheLanguageWritesThem) {
    struct Case {
        const char* Code;
        int64_t Value;
        const char* Written;
    };
    // groupFrom counts digits without the sign: -9500 has four, enough for English but one short
    // for French. The smallest int64_t is here because its positive counterpart does not fit the
    // type, so simply negating the value would overflow.
    const Case cases[] = {
        {"en", 0, "0"},
        {"en", 999, "999"},
        {"en", 1000, "1,000"},
        {"en", -9500, "-9,500"},
        {"en", 1234567, "1,234,567"},
        {"en", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
        {"de", 9500, "9.500"},
        {"de", -100000, "-100.000"},
        // French groups from five digits on, with a narrow no-break space.
        {"fr", 9500, "9500"},
        {"fr", 12345, "12\u202f345"},
        {"fr", -1234567, "-1\u202f234\u202f567"},
    };
    for (const Case& c : cases) {
        Language& language = Speak(c.Code);
        EXPECT_EQ(language.Number(c.Value), c.Written) << c.Code << " " << c.Value;
        // A number given as an argument must be written just as Number writes it.
        EXPECT_EQ(language.FormatText("{0}", {c.Value}), c.Written) << c.Code << " " << c.Value;
    }
}

TEST_F(LanguageTest, ThePreferredLanguagesChooseTheFirstWithATable) {
    struct Case {
        std::vector<std::string> Preferred;
        const char* Chosen;
    };
    // Case, region and encoding are dropped before comparing, so fr_FR.UTF-8 finds fr, although
    // Use refuses a code with a region. The ES row expects es while SetUp writes no es.json, so
    // the choice must not depend on the files in the test's folder. With no match, or nothing
    // preferred, the answer is en.
    const Case cases[] = {
        {{"de_AT", "en"}, "de"},
        {{"pt_BR", "fr-CA", "de"}, "fr"},
        {{"ES"}, "es"},
        {{"fr_FR.UTF-8"}, "fr"},
        {{"ja_JP", "zh"}, "en"},
        {{""}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(Language::Choose(c.Preferred), c.Chosen) << c.Preferred.size();
    // A code without a known name stands for itself.
    EXPECT_EQ(Speak("en").NameOf("it"), "it");
}

} // namespace
} // namespace engine::testing
