/*
 * Wraps the purchasing service so the shop can learn which currency to show prices in.
 * Initialize() hands the service two callbacks, and success stores its objects and the currency
 * code before IAPInitialized is raised. Failure only logs, leaving the code empty and
 * IsInitialized() false.
 */
#include "shop/MyIAPManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace wildmend {

int MyIAPManager::Notification::Add(std::function<void()> handler) {
    int id = _nextId++;
    _handlers.emplace_back(id, std::move(handler));
    return id;
}

void MyIAPManager::Notification::Remove(int id) {
    std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
}

void MyIAPManager::Notification::Invoke() const {
    // Iterating over a copy keeps the loop valid when a handler calls Add or Remove. A handler
    // removed during this raise still runs if its turn had not come.
    auto handlers = _handlers;
    for (const auto& [id, handler] : handlers)
        if (handler) handler();
}

void MyIAPManager::Initialize() {
    // The callbacks capture this, so the manager must outlive any report from the service.
    engine::Purchasing::Initialize(
        {std::string(PRODUCT_ID)},
        [this](const engine::PurchasingController& controller,
               const engine::PurchasingExtensions& extensions) { OnInitialized(controller, extensions); },
        [this](const std::string& reason) { OnInitializeFailed(reason); });
}

void MyIAPManager::OnInitialized(const engine::PurchasingController& controller,
                                 const engine::PurchasingExtensions& extensions) {
    _controller = controller;
    _extensions = extensions;
    // The last available product decides the code; if none is available it stays as it was.
    for (const auto& product : _controller.Products)
        if (product.AvailableToPurchase) _currencyCode = product.IsoCurrencyCode;
    _initialized = true;
    IAPInitialized.Invoke();
}

void MyIAPManager::OnInitializeFailed(const std::string& reason) {
    (void)reason;
    engine::Log::Info("<color=green> OnInitializeFailed </color>");
}

bool MyIAPManager::ProcessPurchase(const std::string& productId) {
    (void)productId;
    engine::Log::Info("<color=green> ProcessPurchase </color>");
    return true;
}

void MyIAPManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    (void)productId;
    (void)reason;
    engine::Log::Info("<color=green> OnPurchaseFailed </color>");
}

} // namespace wildmend
