/*
 * Exercises a key-value store of ints, floats and texts, kept in a file or in memory. The fixture
 * opens a store on a file inside a temporary folder; several tests write through it, destroy it,
 * open the same path again and read, so what they check came from the file. Others hold a second
 * store open on that file to see what has been committed. The last two use stores in memory, for
 * the shared current store and for walks over a key prefix.
 */
#include "engine/prefs/Prefs.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::TempFolder;

class PrefsTest : public ::testing::Test {
protected:
    Prefs& Reopen() {
        // The old store goes first, so the path is not held open by two fixture stores at once.
        // References taken before this, also from an earlier Reopen, dangle afterwards.
        _prefs.reset();
        _prefs = Prefs::Open(_file);
        return *_prefs;
    }

    // Order matters: the path is built from the folder and the store from the path. Destruction
    // runs backwards, so the store is gone before its folder object.
    TempFolder _folder;
    std::filesystem::path _file = _folder / "save/slot/prefs.db";
    std::unique_ptr<Prefs> _prefs = Prefs::Open(_file);
};

TEST_F(PrefsTest, OpensQuietlyInAFolderItCreatesAndGivesDefaults) {
    // The fixture has already opened this file once; the capture covers its closing and second
    // opening.
    LogCapture log;
    Prefs& prefs = Reopen();
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_TRUE(std::filesystem::is_regular_file(_file));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE(prefs.HasKey("Sfx"));
    EXPECT_EQ(prefs.GetInt("Sfx"), 0);
    EXPECT_EQ(prefs.GetInt("Sfx", 1), 1);
    EXPECT_EQ(prefs.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("UserProgress"), "");
    EXPECT_EQ(prefs.GetString("UserProgress", "{}"), "{}");
}

TEST_F(PrefsTest, ValuesComeBackExactlyAfterReopening) {
    const int ints[] = {0, 1, -1, INT_MIN, INT_MAX};
    const float floats[] = {
        0.1f,  -0.0f, 1e-45f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
        -3.75f};
    // "5" and "3.5" must stay texts though they look like numbers. The explicit length 10 (3 + 1 +
    // 6) carries the text past its nul. The literal before "de" is split because a hex escape
    // would take in the d and e as further digits.
    const std::string texts[] = {
        "",
        "5",
        "3.5",
        R"({"coins":0,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":"","currentThemeId":""})",
        std::string("nul\0inside", 10),
        "line\nbreak\ttab",
        "\xc3\xbcnic\xc3\xb8"
        "de \xf0\x9f\xa6\x94",
        std::string(200000, 'x') + "end",
    };
    for (size_t i = 0; i < std::size(ints); ++i)
        _prefs->SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        _prefs->SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(texts); ++i)
        _prefs->SetString("text" + std::to_string(i), texts[i]);
    // Kept out of the table because NaN equals nothing, itself included, so EXPECT_EQ could not
    // check it.
    _prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    Prefs& prefs = Reopen();
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(prefs.GetInt("int" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // 42 is not among the stored values, so a lost key cannot pass for a kept one.
        float value = prefs.GetFloat("float" + std::to_string(i), 42.0f);
        EXPECT_EQ(value, floats[i]) << i;
        // -0.0f == 0.0f holds, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(value), std::signbit(floats[i])) << i;
    }
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(prefs.GetString("text" + std::to_string(i), "default"), texts[i]) << i;
    EXPECT_TRUE(prefs.HasKey("nan"));
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 1.0f)));
}

TEST_F(PrefsTest, AGetterOfAnotherTypeGivesItsDefault) {
    _prefs->SetInt("int", 5);
    _prefs->SetFloat("float", 1.5f);
    _prefs->SetString("text", "5");
    _prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    Prefs& prefs = Reopen();
    // The keys are all present, so the defaults below come from the type not matching, not from a
    // missing key.
    for (const char* key : {"int", "float", "text", "nan"})
        EXPECT_TRUE(prefs.HasKey(key)) << key;
    EXPECT_EQ(prefs.GetFloat("int", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("int", "d"), "d");
    EXPECT_EQ(prefs.GetInt("float", 9), 9);
    EXPECT_EQ(prefs.GetString("float", "d"), "d");
    // The text "5" is not parsed into the number 5.
    EXPECT_EQ(prefs.GetInt("text", 9), 9);
    EXPECT_EQ(prefs.GetFloat("text", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetInt("nan", 9), 9);
    EXPECT_EQ(prefs.GetString("nan", "d"), "d");

    // A later write of another type replaces the type too.
    prefs.SetString("int", "now text");
    EXPECT_EQ(prefs.GetInt("int", 9), 9);
    EXPECT_EQ(prefs.GetString("int"), "now text");
}

TEST_F(PrefsTest, AwkwardKeysAreKeptApart) {
    const std::string keys[] = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
        "\xf0\x9f\xa6\x94 hedgehog",
        "",
        "a",
        std::string("a\0b", 3),
        "A",
        "a ",
        "%",
        "?1",
    };
    // Each key's value is its index plus 100, so two keys falling together show as a wrong number:
    // "a" holds 107, and "a\0b", cut at its nul, would overwrite it with 108.
    for (size_t i = 0; i < std::size(keys); ++i)
        _prefs->SetInt(keys[i], static_cast<int>(i) + 100);

    LogCapture log;
    Prefs& prefs = Reopen();
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(prefs.GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
    prefs.DeleteKey("'); DROP TABLE prefs; --");
    EXPECT_FALSE(prefs.HasKey("'); DROP TABLE prefs; --"));
    EXPECT_EQ(prefs.GetInt("it's"), 100);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTest, DeletesLastAcrossReopening) {
    _prefs->SetInt("a", 1);
    _prefs->SetString("b", "two");
    _prefs->SetFloat("c", 3.0f);
    _prefs->DeleteKey("a");
    _prefs->DeleteKey("never there");
    EXPECT_FALSE(_prefs->HasKey("a"));

    Prefs& prefs = Reopen();
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", 7), 7);
    EXPECT_EQ(prefs.GetString("b"), "two");

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    prefs.SetInt("after", 1);
    // This destroys the store behind prefs, so the checks go on through again.
    Prefs& again = Reopen();
    EXPECT_FALSE(again.HasKey("b"));
    EXPECT_FALSE(again.HasKey("c"));
    EXPECT_EQ(again.GetInt("after"), 1);
}

TEST_F(PrefsTest, AWriteIsCommittedWhenItReturns) {
    // A second connection sees each write at once, without Save.
    auto reader = Prefs::Open(_file);
    _prefs->SetInt("num_coins", 120);
    EXPECT_EQ(reader->GetInt("num_coins"), 120);
    _prefs->SetString("UserProgress", "{}");
    EXPECT_EQ(reader->GetString("UserProgress", "missing"), "{}");
    _prefs->DeleteKey("num_coins");
    EXPECT_FALSE(reader->HasKey("num_coins"));
}

TEST_F(PrefsTest, ACommitListenerHearsOfEachCommitJustBeforeAndOnceItIsKept) {
    // What the writer and a second connection see at each call: the writer
    // its own writes, the other connection only what is committed.
    auto reader = Prefs::Open(_file);
    std::vector<std::string> heard;
    // Runs inside the write itself. It refers to heard and reader, locals that die before the
    // fixture's store, so it is taken off again below.
    _prefs->SetCommitListener([&](Prefs::CommitPhase phase) {
        // Reads as phase, writer's value, reader's value, with -1 for no such key: "pending 10/-1"
        // is 10 written but not yet visible to the reader.
        heard.push_back(std::string(phase == Prefs::CommitPhase::Pending ? "pending" : "committed") + " " +
                        std::to_string(_prefs->GetInt("gold", -1)) + "/" + std::to_string(reader->GetInt("gold", -1)));
    });
    _prefs->SetInt("gold", 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"pending 10/-1", "committed 10/10"})) << "a write on its own";

    heard.clear();
    {
        Prefs::Batch outer(_prefs.get());
        _prefs->SetInt("gold", 20);
        {
            // Closing the inner batch commits nothing; the outer one alone does, so the reader
            // goes from 10 to 30 and never sees 20.
            Prefs::Batch inner(_prefs.get());
            _prefs->SetString("GameData", "{}");
        }
        _prefs->SetInt("gold", 30);
        EXPECT_TRUE(heard.empty()) << "nothing is committed inside a batch";
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"pending 30/10", "committed 30/30"})) << "a batch, once";

    heard.clear();
    _prefs->DeleteKey("gold");
    _prefs->DeleteAll();
    // DeleteAll reports a commit of its own even though "gold" is already gone by then.
    EXPECT_EQ(heard, (std::vector<std::string>{"pending -1/30", "committed -1/-1", "pending -1/-1",
                                               "committed -1/-1"}));
    EXPECT_FALSE(reader->HasKey("GameData"));

    _prefs->SetCommitListener(nullptr);
    _prefs->SetInt("gold", 40);
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(reader->GetInt("gold"), 40) << "committed as ever without a listener";
}

TEST(PrefsCurrent, IsNeverNullAndForgetsADestroyedStore) {
    Prefs::SetCurrent(nullptr);
    Prefs* fallback = Prefs::Current();
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(fallback->IsPersistent());
    EXPECT_EQ(fallback->GetInt("Sfx", 1), 1);

    {
        auto store = Prefs::OpenInMemory();
        Prefs::SetCurrent(store.get());
        EXPECT_EQ(Prefs::Current(), store.get());
        // 0 differs from the default of 1 asked for next, so reading 0 proves the write reached
        // the store.
        Prefs::Current()->SetInt("Theme", 0);
        EXPECT_EQ(store->GetInt("Theme", 1), 0);
    }
    EXPECT_EQ(Prefs::Current(), fallback);
    // The default comes back because "Theme" went to the destroyed store, not to the fallback.
    EXPECT_EQ(Prefs::Current()->GetInt("Theme", 1), 1);
}

TEST(Prefs, ForEachTextVisitsTheTextsUnderAPrefixInKeyOrder) {
    auto prefs = engine::Prefs::OpenInMemory();
    prefs->SetString("Animal.10", "ten");
    prefs->SetString("Animal.2", "two");
    prefs->SetString("Animal", "no dot");
    // '/' is the byte right after '.', so this key sorts just beyond the last one that can begin
    // with "Animal.".
    prefs->SetString("Animal/", "past the range");
    prefs->SetInt("Animal.3", 3);
    prefs->SetString("Animals", "another prefix");
    prefs->SetString("\xFF\xFF", "top");
    std::vector<std::string> seen;
    prefs->ForEachText("Animal.", [&](std::string_view key, std::string_view value) {
        seen.push_back(std::string(key) + "=" + std::string(value));
        prefs->SetString(key, "rewritten"); // a visitor may write
    });
    // Order is by bytes, not by number: '1' sorts before '2', so "Animal.10" precedes "Animal.2".
    EXPECT_EQ(seen, (std::vector<std::string>{"Animal.10=ten", "Animal.2=two"})) << "texts only, in key order";
    EXPECT_EQ(prefs->GetString("Animal.2"), "rewritten");
    seen.clear();
    prefs->ForEachText("\xFF", [&](std::string_view key, std::string_view) { seen.emplace_back(key); });
    EXPECT_EQ(seen, (std::vector<std::string>{"\xFF\xFF"})) << "a prefix with no key after it";
}

} // namespace
} // namespace engine
