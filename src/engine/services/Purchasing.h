#pragma once
// The purchasing service, used only to learn the store's currency code. The
// store is the device's setting: WILDMEND_CURRENCY (three letters) when set,
// else the monetary locale (LC_ALL, LC_MONETARY, LANG, the first one set):
// Danish territory gives DKK, Polish PLN, a euro-zone territory (or an
// "@euro" locale) EUR, anything else USD.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PurchasingProduct {
    std::string Id;
    bool AvailableToPurchase = true;
    std::string IsoCurrencyCode;
};

// What a successful initialisation hands its listener.
struct PurchasingController {
    std::vector<PurchasingProduct> Products;
};
struct PurchasingExtensions {
    std::string StoreName;
};

class Purchasing {
public:
    static constexpr std::string_view CURRENCY_VARIABLE = "WILDMEND_CURRENCY";

    using InitializedCallback = std::function<void(const PurchasingController&, const PurchasingExtensions&)>;
    using FailedCallback = std::function<void(const std::string& reason)>;

    // Connects to the store with these consumable products and reports the
    // outcome before returning.
    static void Initialize(const std::vector<std::string>& productIds,
                           const InitializedCallback& onInitialized, const FailedCallback& onFailed);

    // The store's currency code from the settings above.
    static std::string StoreCurrencyCode();
    // "da_DK.UTF-8" gives "DKK"; see above.
    static std::string CurrencyFromLocale(std::string_view locale);

    // With false, Initialize fails as on a device with no store (tests).
    static void SetStoreAvailable(bool available);
};

} // namespace engine
