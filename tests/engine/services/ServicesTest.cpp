/*
 * Checks the analytics, attribution and purchasing services through their static entry points.
 * What they do depends on process-wide state: the current preference store, environment variables
 * and what has already been started. The tests therefore set that state up with scoped helpers and
 * reset it before leaving, so that one test does not leak into the next. Results are read back
 * from the event file, the captured log or the callbacks.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ScopedEnv.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Purchasing.h"
#include "engine/services/TempSaveFolder.h"

namespace engine {
namespace {

using test::ScopedEnv;

// A save folder with its preference store as the current one.
class SaveFolder {
public:
    // The store is opened inside the temporary folder, so _dir must be declared before _prefs:
    // members are built in declaration order.
    SaveFolder() : _prefs(Prefs::Open(_dir.Path() / "prefs.db")) { Prefs::SetCurrent(_prefs.get()); }
    // The current store is a raw pointer, so it is cleared before _prefs frees the object. Members
    // then go in reverse order, which drops the store before its folder is deleted.
    ~SaveFolder() { Prefs::SetCurrent(nullptr); }
    const std::filesystem::path& Path() const { return _dir.Path(); }

private:
    engine::test::TempSaveFolder _dir;
    std::unique_ptr<Prefs> _prefs;
};

// Parses each line as a JSON document of its own. A malformed or blank line throws and fails the
// test; a missing file gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(Analytics, DesignEventsAreAppendedAsJsonLinesInTheSaveFolder) {
    SaveFolder folder;
    Engine engine;
    // The clock starts at 2027-01-01T00:00:00Z and moves with the engine's steps, so 30 frames of
    // 1/60 s put the second event exactly 500 ms after the first.
    engine.SetClock(std::make_unique<SteppedWallClock>(1798761600.0));
    Analytics::Initialize();
    Analytics::NewDesignEvent("ShopOpenedByPlayer");
    engine.StepFrames(30, 1.0 / 60.0);
    // The quotes and the newline must be escaped in the file; a raw newline would split the event
    // over two lines and break the reader.
    Analytics::NewDesignEvent("ShopItem1Purchased",
                              Analytics::Fields{{"Scene", "Map"}, {"Extra", "\"quoted\"\n"}});

    EXPECT_EQ(Analytics::EventFile(), folder.Path() / "analytics.jsonl");
    auto lines = ReadLines(folder.Path() / "analytics.jsonl");
    // This has to stop the test, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "ShopOpenedByPlayer");
    // An event made without fields leaves the key out instead of writing an empty object.
    EXPECT_FALSE(lines[0].contains("fields"));
    EXPECT_EQ(lines[0]["time"], "2027-01-01T00:00:00.000Z");
    EXPECT_EQ(lines[1]["event"], "ShopItem1Purchased");
    EXPECT_EQ(lines[1]["fields"]["Scene"], "Map");
    EXPECT_EQ(lines[1]["fields"]["Extra"], "\"quoted\"\n");
    EXPECT_EQ(lines[1]["time"], "2027-01-01T00:00:00.500Z");
}

TEST(Analytics, WithoutASaveFolderNothingIsWrittenAndNothingFails) {
    // The event file is placed relative to the current store, so with none set its path is empty.
    Prefs::SetCurrent(nullptr);
    EXPECT_TRUE(Analytics::EventFile().empty());
    Analytics::NewDesignEvent("ShopOpenedByPlayer");
}

TEST(Analytics, AnEventThatCannotBeWrittenIsAnErrorNotASilentSuccess) {
    // In place of the file: a folder (it cannot be opened), a full disk (the
    // line only fails when the stream lets go of it).
    const bool fullDisk = std::filesystem::exists("/dev/full");
    for (bool diskFull : {false, true}) {
        // The full-disk pass needs the /dev/full device, which not every platform has.
        if (diskFull && !fullDisk) continue;
        SaveFolder folder;
        auto file = folder.Path() / "analytics.jsonl";
        if (diskFull)
            std::filesystem::create_symlink("/dev/full", file);
        else
            std::filesystem::create_directory(file);
        LogCapture log;
        Analytics::NewDesignEvent("ShopItem0Purchased");
        // Two failed writes to the same path must give one error line. The next pass has a new
        // folder, hence a new path, and is reported again.
        Analytics::NewDesignEvent("ShopItem1Purchased");
        const std::string error = "Analytics: cannot write " + file.string();
        EXPECT_TRUE(log.Contains(LogLevel::Error, error)) << (diskFull ? "full disk" : "folder");
        EXPECT_EQ(log.Count(error), 1) << "one line per path";
    }
}

TEST(Attribution, StartsWithAValidKeyAndNeverLogsIt) {
    const std::string key = "Ab3dE6gH9jK2mN5pQ8sT1v";
    ASSERT_TRUE(Attribution::IsValidKey(key));
    // The first bad key is one character short at 21; the second has the right length of 22 but
    // ends in a hyphen.
    EXPECT_FALSE(Attribution::IsValidKey("Ab3dE6gH9jK2mN5pQ8sT1"));
    EXPECT_FALSE(Attribution::IsValidKey("Ab3dE6gH9jK2mN5pQ8sT1-"));

    SaveFolder folder;
    ScopedEnv env;
    LogCapture log;

    env.Set("WILDMEND_ATTRIBUTION_KEY", key);
    // Starting happens once per process, so the state must be forgotten before each new source of
    // the key is tried.
    Attribution::ResetForTests();
    Attribution::InitializeFromSettings();
    EXPECT_TRUE(Attribution::IsStarted());
    Attribution::InitializeFromSettings(); // once only
    EXPECT_EQ(log.Count("Attribution: started"), 1);

    // From the file in the save folder when the variable is not set.
    env.Set("WILDMEND_ATTRIBUTION_KEY", std::nullopt);
    // The spaces and newline around the key check that the file's content is trimmed. The
    // temporary stream closes at the end of this statement, so the key is on disk before it is
    // read.
    std::ofstream(folder.Path() / "attribution.key") << "  " << key << "\n";
    Attribution::ResetForTests();
    Attribution::InitializeFromSettings();
    EXPECT_TRUE(Attribution::IsStarted());

    // A malformed key is refused, and not shown either.
    const std::string badKey = "secret-but-wrong-length";
    // The key file from the step above is still there and valid, so this also shows that a
    // malformed variable does not fall back to the file.
    env.Set("WILDMEND_ATTRIBUTION_KEY", badKey);
    Attribution::ResetForTests();
    Attribution::InitializeFromSettings();
    EXPECT_FALSE(Attribution::IsStarted());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Attribution: the developer key is not 22 letters and digits"));

    // The capture covers all three starts, so neither key may appear in anything logged for
    // success or refusal.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.Text.find(key), std::string::npos) << line.Text;
        EXPECT_EQ(line.Text.find(badKey), std::string::npos) << line.Text;
    }
    Attribution::ResetForTests();
}

TEST(Attribution, NoKeyGivesOneInfoLineAndIsSkipped) {
    SaveFolder folder;
    ScopedEnv env;
    env.Set("WILDMEND_ATTRIBUTION_KEY", std::nullopt);
    LogCapture log;
    Attribution::ResetForTests();
    Attribution::InitializeFromSettings();
    Attribution::InitializeFromSettings();
    EXPECT_FALSE(Attribution::IsStarted());
    // This counts all captured lines, so the second call must stay silent and the first may not
    // add a warning.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Attribution: no developer key set"));
    Attribution::ResetForTests();
}

TEST(Purchasing, CurrencyFromLocale) {
    // The region after the underscore decides, not the language: en_IE gives EUR and en_US gives
    // USD. Encodings and @ suffixes are ignored, and a locale with no region or an unlisted one
    // falls back to USD.
    const std::pair<const char*, const char*> cases[] = {
        {"da_DK.UTF-8", "DKK"}, {"da_DK", "DKK"},       {"pl_PL.UTF-8", "PLN"},
        {"de_DE.UTF-8", "EUR"}, {"fr_FR@euro", "EUR"},  {"en_IE.UTF-8", "EUR"},
        {"nl_NL", "EUR"},       {"fi_FI.UTF-8", "EUR"}, {"en_GB.UTF-8", "USD"},
        {"en_US.UTF-8", "USD"}, {"sv_SE", "USD"},       {"C", "USD"},
        {"C.UTF-8", "USD"},     {"POSIX", "USD"},       {"", "USD"},
        {"de", "USD"},
    };
    for (auto [locale, code] : cases)
        EXPECT_EQ(Purchasing::CurrencyFromLocale(locale), code) << locale;
}

TEST(Purchasing, SettingWinsOverLocaleAndLocaleVariablesGoInOrder) {
    ScopedEnv env;
    env.Set("WILDMEND_CURRENCY", std::nullopt);
    env.Set("LC_ALL", std::nullopt);
    env.Set("LC_MONETARY", std::nullopt);
    // Variables are added from weakest to strongest, LANG, LC_MONETARY, LC_ALL and then the
    // explicit setting, so each new one must override those already set.
    env.Set("LANG", "pl_PL.UTF-8");
    EXPECT_EQ(Purchasing::StoreCurrencyCode(), "PLN");
    env.Set("LC_MONETARY", "da_DK.UTF-8");
    EXPECT_EQ(Purchasing::StoreCurrencyCode(), "DKK");
    env.Set("LC_ALL", "de_AT.UTF-8");
    EXPECT_EQ(Purchasing::StoreCurrencyCode(), "EUR");
    // Lower case is accepted and turned into upper case.
    env.Set("WILDMEND_CURRENCY", "gbp");
    EXPECT_EQ(Purchasing::StoreCurrencyCode(), "GBP");

    LogCapture log;
    env.Set("WILDMEND_CURRENCY", "euro");
    // LC_ALL still holds de_AT here, which is where EUR comes from.
    EXPECT_EQ(Purchasing::StoreCurrencyCode(), "EUR") << "a bad setting falls back to the locale";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "WILDMEND_CURRENCY is not a three-letter currency code"));

    env.Set("WILDMEND_CURRENCY", std::nullopt);
    env.Set("LC_ALL", std::nullopt);
    env.Set("LC_MONETARY", std::nullopt);
    env.Set("LANG", std::nullopt);
    EXPECT_EQ(Purchasing::StoreCurrencyCode(), "USD");
}

TEST(Purchasing, InitializeReportsProductsInTheStoreCurrencyOrFails) {
    ScopedEnv env;
    env.Set("WILDMEND_CURRENCY", "DKK");
    std::vector<PurchasingProduct> products;
    std::string failure;
    auto onInit = [&](const PurchasingController& c, const PurchasingExtensions&) { products = c.Products; };
    auto onFail = [&](const std::string& reason) { failure = reason; };
    // The callbacks run before Initialize returns, so the results can be checked straight after
    // it.
    Purchasing::Initialize({"fake_product"}, onInit, onFail);
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].Id, "fake_product");
    EXPECT_TRUE(products[0].AvailableToPurchase);
    EXPECT_EQ(products[0].IsoCurrencyCode, "DKK");
    EXPECT_TRUE(failure.empty());

    // Emptied so that a leftover product from the first call cannot be taken for a success of the
    // second.
    products.clear();
    Purchasing::SetStoreAvailable(false);
    Purchasing::Initialize({"fake_product"}, onInit, onFail);
    // Availability is shared by the whole process, so it is restored at once for later tests.
    Purchasing::SetStoreAvailable(true);
    EXPECT_TRUE(products.empty());
    EXPECT_FALSE(failure.empty());
}

} // namespace
} // namespace engine
