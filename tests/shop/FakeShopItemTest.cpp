#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "shop/FakeShopItem.h"
#include "shop/MyIAPManager.h"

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
    EXPECT_EQ(FakeShopItem::FromJson(Json{{"fakeShopItems", {good, noPrice, 3, textId, good}}}).size(), 2u);
    EXPECT_EQ(log.Count("FakeShopItems: entry"), 3);
    EXPECT_TRUE(FakeShopItem::FromJson(Json::array()).empty());
    EXPECT_TRUE(FakeShopItem::LoadAll("content/NoSuchShop").empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FakeShopItems: content/NoSuchShop could not be read"));
}

TEST(MyIAPManager, NotificationHandlersAddedOrRemovedDuringARaiseWaitForTheNext) {
    MyIAPManager::Notification notification;
    std::vector<std::string> calls;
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
