/*
 * Answers a purchasing start-up from local settings: it finds one currency code, puts it on every
 * requested product and calls the matching callback before returning. The code comes from the
 * override variable, or else from the first locale variable that is not empty. The availability
 * flag is shared by all callers and read at each Initialize; it has no effect on the currency
 * lookups.
 */
#include "engine/services/Purchasing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool g_storeAvailable = true;

// Territories whose currency is the euro.
constexpr std::array<std::string_view, 20> EURO_TERRITORIES = {"AT", "BE", "CY", "DE", "EE", "ES", "FI",
                                                               "FR", "GR", "HR", "IE", "IT", "LT", "LU",
                                                               "LV", "MT", "NL", "PT", "SI", "SK"};

// Unset and empty variables look the same to the callers.
std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Checks the shape only: any three letters pass, whether or not such a currency exists.
bool IsCurrencyCode(std::string_view code) {
    return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) {
               return std::isalpha(static_cast<unsigned char>(c));
           });
}

} // namespace

// Cuts the locale down to its territory: "pt_PT.UTF-8" loses the codeset, leaves "PT" and gives
// EUR. A name without a territory, such as "C", gives USD.
std::string Purchasing::CurrencyFromLocale(std::string_view locale) {
    // language[_TERRITORY][.codeset][@modifier]
    auto at = locale.find('@');
    if (at != std::string_view::npos) {
        // The modifier is tested before the territory and overrides it, so "da_DK@euro" gives EUR
        // and not DKK.
        if (locale.substr(at + 1) == "euro") return "EUR";
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    auto underscore = locale.find('_');
    if (underscore == std::string_view::npos) return "USD";
    std::string territory(locale.substr(underscore + 1));
    for (char& c : territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (territory == "DK") return "DKK";
    if (territory == "PL") return "PLN";
    if (std::find(EURO_TERRITORIES.begin(), EURO_TERRITORIES.end(), territory) != EURO_TERRITORIES.end())
        return "EUR";
    return "USD";
}

std::string Purchasing::StoreCurrencyCode() {
    std::string setting = Getenv(std::string(CURRENCY_VARIABLE).c_str());
    if (!setting.empty()) {
        // Lower case is accepted and raised, so "dkk" returns "DKK". A malformed setting is not
        // fatal: it logs a warning at each call and falls through to the locale.
        if (IsCurrencyCode(setting)) {
            for (char& c : setting)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return setting;
        }
        Log::Warning("Purchasing: " + std::string(CURRENCY_VARIABLE) +
                     " is not a three-letter currency code; using the locale");
    }
    // The first variable with text decides alone, even if it only leads to the default: LC_ALL=C
    // gives USD although LANG may be da_DK.
    for (const char* name : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        std::string locale = Getenv(name);
        if (!locale.empty()) return CurrencyFromLocale(locale);
    }
    return "USD";
}

void Purchasing::Initialize(const std::vector<std::string>& productIds,
                            const InitializedCallback& onInitialized, const FailedCallback& onFailed) {
    if (!g_storeAvailable) {
        if (onFailed) onFailed("no store on this device");
        return;
    }
    // The controller lives only for this call, so a listener must copy what it wants to keep.
    PurchasingController controller;
    std::string currency = StoreCurrencyCode();
    for (const auto& id : productIds)
        controller.Products.push_back(PurchasingProduct{id, true, currency});
    if (onInitialized) onInitialized(controller, PurchasingExtensions{"device settings"});
}

void Purchasing::SetStoreAvailable(bool available) {
    g_storeAvailable = available;
}

} // namespace engine
