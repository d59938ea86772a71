/*
 * Turns SDL's locale list, most preferred first, into codes such as "en_US", or "en" without a
 * country; empty when SDL reports none.
 */
#include "engine/platform/PreferredLocales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> SystemPreferredLocales() {
    std::vector<std::string> codes;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return codes;
    // An entry with a null language ends the array.
    for (const SDL_Locale* locale = locales; locale->language; ++locale) {
        std::string code = locale->language;
        if (locale->country) code += std::string("_") + locale->country;
        codes.push_back(std::move(code));
    }
    SDL_free(locales);
    return codes;
}

} // namespace engine
