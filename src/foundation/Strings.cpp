#include "foundation/Strings.h"

namespace wildmend {

std::string Strings::Format(std::string_view line, std::string_view animal) {
    engine::Language& language = engine::Language::Current();
    std::string key = "animals." + std::string(animal);
    // A name the tables do not know (a test's, a future animal's) is said as given.
    if (!language.Has(key)) key.clear();
    return language.FormatText(line, {key.empty() ? engine::TextArg(animal) : engine::TextArg::Named(key)});
}

const std::string& Strings::AnimalName(std::string_view animal) { return Text("animals." + std::string(animal)); }

const std::string& Strings::Game::RescueCentreLocations::Caption(int32_t location) {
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
    default: {
        static const std::string none;
        return none;
    }
    }
}

} // namespace wildmend
