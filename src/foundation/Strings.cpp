/*
 * Fills the marker into a text and picks room captions by number. Only Format builds a new string;
 * a caption is a view of a constant.
 */
#include "foundation/Strings.h"

namespace wildmend {

std::string Strings::Format(std::string_view text, std::string_view value) {
    constexpr std::string_view marker = "{0}";
    std::string result;
    result.reserve(text.size() + value.size());
    size_t from = 0;
    // The search goes on in text, not in result, so a value that itself holds "{0}" is not
    // replaced again and cannot loop.
    for (size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, from)) {
        result.append(text, from, at - from);
        result.append(value);
        from = at + marker.size();
    }
    result.append(text, from);
    return result;
}

std::string_view Strings::Game::RescueCentreLocations::Caption(int32_t location) {
    // The values of AnimalLocation; the four rooms share their numbers with the statuses.
    switch (location) {
    case 2:
        return RescueVehicleRC();
    case 3:
        return Reception();
    case 4:
        return Examination();
    case 5:
        return Surgery();
    case 6:
        return Recovery();
    default:
        return {};
    }
}

} // namespace wildmend
