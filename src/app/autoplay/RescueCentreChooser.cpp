/*
 * Moves animals through the rescue centre by dragging a card onto the room that the dump names for
 * the next drop, and leaves for the map when no drag can be made and something there waits.
 * NameWhere links the dump's lists, turning a location or an animal's id into the name of the
 * element to drag.
 */
#include "app/autoplay/Choosers.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

bool InCentre(const std::string& status) {
    return status == "InReception" || status == "InExamination" || status == "InSurgery" ||
           status == "InRecovery" || status == "InShelter";
}

// The first match wins; an empty result means there is nothing to drag or drop on.
std::string NameWhere(const Json& list, std::string_view key, const Json& value) {
    if (list.is_array())
        for (const Json& entry : list)
            if (entry.is_object() && entry.contains(key) && entry[std::string(key)] == value)
                return TextField(entry, "name");
    return {};
}

} // namespace

std::optional<AutoAction> ChooseInRescueCentre(const AutoPlayView& view, AutoPlayContext&) {
    const Json& centre = view.Section("rescueCentre");
    if (!BoolField(centre, "loaded")) return std::nullopt;
    // The room that takes the next drop is for the first animal (in the game's
    // order) whose room timer is not running.
    std::string next = TextField(centre, "nextDrop");
    if (!next.empty()) {
        std::string room = NameWhere(centre["rooms"], "location", next);
        const Json& animals = view.Section("animals");
        if (animals.is_array())
            for (const Json& animal : animals) {
                if (!InCentre(TextField(animal, "Status")) || BoolField(animal, "StatusTimerActive")) continue;
                std::string card = NameWhere(centre["cards"], "animal", Json(IntField(animal, "Id", -1)));
                if (!card.empty() && !room.empty() && view.Shows(card) && view.Shows(room))
                    return AutoAction::Drag(card, room, "take the animal to " + next);
                // Only the first ready animal counts, even if its card is not shown. With 3 still
                // on its timer and 5 and 7 ready, 5 is tried and 7 is not.
                break;
            }
    }
    if (MapNeedsThePlayer(view)) return TapFirstShown(view, {"MapButton"}, "an animal on the map waits");
    return std::nullopt;
}

} // namespace wildmend
