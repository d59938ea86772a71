#pragma once
// Asks the purchasing service for the store's currency code, and nothing else.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Purchasing.h"

namespace wildmend {

class MyIAPManager {
public:
    static constexpr std::string_view PRODUCT_ID = "fake_product";

    // A notification without arguments; handlers are removed by the id Add gave.
    class Notification {
    public:
        int Add(std::function<void()> handler);
        void Remove(int id);
        // Handlers added or removed by a handler take effect from the next raise.
        void Invoke() const;
        size_t Count() const { return _handlers.size(); }

    private:
        std::vector<std::pair<int, std::function<void()>>> _handlers;
        int _nextId = 1;
    };

    MyIAPManager() = default;
    MyIAPManager(const MyIAPManager&) = delete;
    MyIAPManager& operator=(const MyIAPManager&) = delete;

    // Raised once the service reports success, after the currency code is known.
    Notification IAPInitialized;

    // Starts the service with one consumable product, PRODUCT_ID.
    void Initialize();
    // Empty until the service has reported success.
    const std::string& CurrencyCode() const { return _currencyCode; }
    bool IsInitialized() const { return _initialized; }

    // The service's listener operations.
    void OnInitialized(const engine::PurchasingController& controller,
                       const engine::PurchasingExtensions& extensions);
    void OnInitializeFailed(const std::string& reason);
    // The game never starts a purchase; a purchase is reported complete.
    bool ProcessPurchase(const std::string& productId);
    void OnPurchaseFailed(const std::string& productId, const std::string& reason);

private:
    engine::PurchasingController _controller;
    engine::PurchasingExtensions _extensions;
    std::string _currencyCode;
    bool _initialized = false;
};

} // namespace wildmend
