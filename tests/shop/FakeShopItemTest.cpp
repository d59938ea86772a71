/*
 * Checks that shop items load from JSON one entry at a time: a bad entry is logged and skipped, an
 * unreadable file gives an empty list. The texts shown for an item come from language tables by
 * id, with the content's own words as the fallback. The last two tests cover the purchase
 * manager's notification list and its logging callbacks. Each LogCapture is created before the
 * call it watches, so that call's lines are counted.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/Language.h"
#include "shop/FakeShopItem.h"
#include "shop/MyIAPManager.h"
#include "support/ContentProbe.h"

namespace wildmend {
namespace {

using Json = nlohmann::ordered_json;

TEST(FakeShopItem, ContentHasThreeRowsAndTheOffer) {
    engine::LogCapture log;
    auto items = FakeShopItem::LoadAll();
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i].id, i);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "FakeShopItems"));
}

// The tables know the content's items by id; an item they do not know keeps
// the content's words in every language.
TEST(FakeShopItem, TitlesAndDescriptionsAreInThePlayersLanguageWhereTheTablesKnowTheItem) {
    auto items = FakeShopItem::LoadAll();
    ASSERT_EQ(items.size(), 4u);
    // Keeps item 0's texts under id 99, so a lookup that matched by text instead of id would be
    // caught.
    FakeShopItem unknown = items[0];
    unknown.id = 99;
    // "en" comes last, which leaves the language in English when the loop ends.
    for (const char* code : {"de", "es", "fr", "en"}) {
        engine::Language::Current().Use(code);
        const bool english = code == engine::Language::ENGLISH;
        for (const FakeShopItem& item : items) {
            // Works both ways: in English the texts must equal the content's, in the other
            // languages they must differ.
            EXPECT_EQ(FakeShopItem::Title(item) == item.title, english) << code << " " << item.id;
            EXPECT_EQ(FakeShopItem::Description(item) == item.description, english) << code << " " << item.id;
        }
        EXPECT_EQ(FakeShopItem::Title(unknown), unknown.title) << code;
        EXPECT_EQ(FakeShopItem::Description(unknown), unknown.description) << code;
    }
}

TEST(FakeShopItem, BadEntriesAreSkippedAndBadContentGivesNone) {
    Json good{{"id", 0},
              {"title", "a"},
              {"description", "b"},
              {"fakePriceUSD", "$1"},
              {"fakePriceEUR", "1"},
              {"fakePricePLN", "4"},
              {"fakePriceDKK", "7"}};
    Json noPrice = good;
    noPrice.erase("fakePriceDKK");
    Json textId = good;
    textId["id"] = "zero";
    engine::LogCapture log;
    // Of five entries the price-less one, the bare 3 and the text id are dropped. Both copies of
    // good stay, so a repeated id is no error.
    EXPECT_EQ(FakeShopItem::FromJson(Json{{"fakeShopItems", {good, noPrice, 3, textId, good}}}).size(), 2u);
    EXPECT_EQ(log.Count("FakeShopItems: entry"), 3);
    EXPECT_TRUE(FakeShopItem::FromJson(Json::array()).empty());
    EXPECT_TRUE(FakeShopItem::LoadAll("content/NoSuchShop").empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FakeShopItems: content/NoSuchShop could not be read"));
}

TEST(FakeShopItem, HostileValuesSkipTheEntryAndUnreadableFilesGiveNone) {
    Json good{{"id", 0},           {"title", "a"},        {"description", "b"}, {"fakePriceUSD", "$1"},
              {"fakePriceEUR", "1"}, {"fakePricePLN", "4"}, {"fakePriceDKK", "7"}};
    for (const auto& value : test::HostileValues()) {
        for (const auto& field : good.items()) {
            // A quoted number is a fine price or title.
            if (field.key() != "id" && value.Text.front() == '"') continue;
            SCOPED_TRACE(std::string(value.Name) + " in " + field.key());
            // Changes a copy, because good is being iterated and also serves as the intact second
            // entry.
            Json bad = good;
            bad[field.key()] = Json::parse(value.Text);
            engine::LogCapture log;
            EXPECT_EQ(FakeShopItem::FromJson(Json{{"fakeShopItems", {bad, good}}}).size(), 1u);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FakeShopItems: entry 0"));
        }
    }
    test::TempContentRoot root;
    for (const auto& c : test::UnreadableContent()) {
        SCOPED_TRACE(c.Name);
        auto name = root.Write(std::string("content/") + c.Name, c.Text);
        engine::LogCapture log;
        EXPECT_TRUE(FakeShopItem::LoadAll(name).empty());
        // Exactly one line per file: neither silence nor a repeated error passes.
        EXPECT_EQ(log.Count("FakeShopItems: " + name + " could not be read"), 1);
    }
}

TEST(MyIAPManager, NotificationHandlersAddedOrRemovedDuringARaiseWaitForTheNext) {
    MyIAPManager::Notification notification;
    std::vector<std::string> calls;
    // Captured by reference, since the id exists only after the second Add below.
    int second = 0;
    notification.Add([&] {
        calls.push_back("first");
        notification.Remove(second);
        notification.Add([&] { calls.push_back("late"); });
    });
    second = notification.Add([&] { calls.push_back("second"); });
    notification.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Here first removes an id that is already gone and adds another late, which again has to
    // wait, so late appears once.
    notification.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(MyIAPManager, PurchaseCallbacksOnlyLog) {
    engine::LogCapture log;
    MyIAPManager iap;
    EXPECT_TRUE(iap.ProcessPurchase("fake_product"));
    iap.OnPurchaseFailed("fake_product", "cancelled");
    EXPECT_TRUE(log.Contains("<color=green> ProcessPurchase </color>"));
    EXPECT_TRUE(log.Contains("<color=green> OnPurchaseFailed </color>"));
}

} // namespace
} // namespace wildmend
