#include "app/autoplay/Choosers.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

std::string MarkerOf(const Json& animal) { return "AnimalMarker" + std::to_string(IntField(animal, "Id", -1)); }

// An animal whose drive is over (its timer has run out), waiting for a tap on its marker.
bool Arrived(const Json& animal) { return !BoolField(animal, "StatusTimerActive"); }

} // namespace

std::optional<AutoAction> ChooseOnMap(const AutoPlayView& view, AutoPlayContext& context) {
    // Popups first: they hold the next step of the animal they show.
    if (auto tap = TapFirstShown(view, {"RescueButton", "RewardsCollectButton"}, "take the popup's step"))
        return tap;
    for (const char* status : {"WaitingRescue", "ReturningToNature"})
        for (const Json* animal : view.AnimalsWithStatus(status))
            if (Arrived(*animal) && view.Shows(MarkerOf(*animal)))
                return AutoAction::Tap(MarkerOf(*animal), std::string("open the popup of an animal ") +
                                                              (*status == 'W' ? "to rescue" : "back home"));
    const Json& vehicle = view.Section("map").is_object() ? view.Section("map")["vehicle"] : Json();
    if (BoolField(vehicle, "free")) {
        std::vector<std::string> waiting;
        for (const Json* animal : view.AnimalsWithStatus("Idle"))
            if (view.Shows(MarkerOf(*animal))) waiting.push_back(MarkerOf(*animal));
        if (!waiting.empty())
            return AutoAction::Tap(waiting[context.Pick(waiting.size())], "send the vehicle to an animal");
    }
    for (const char* status : {"InReception", "InExamination", "InSurgery", "InRecovery", "InShelter"})
        if (!view.AnimalsWithStatus(status).empty())
            return TapFirstShown(view, {"RescueCentreButton"}, "go to the animals in the rescue centre");
    return std::nullopt;
}

} // namespace wildmend
