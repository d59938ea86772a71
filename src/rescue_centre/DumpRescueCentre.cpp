/*
 * Takes a snapshot of the rescue centre scene as one JSON object, built afresh on each call. The
 * panel is looked up first, and its card map drives both the card list and the figure list, while
 * the rooms are gathered from the scene tree around it. Truck, speech bubble and hand are found on
 * their own, so any of them may be absent without affecting the rest. Keys keep their insertion
 * order because the JSON type is the ordered one.
 */
#include "rescue_centre/DumpRescueCentre.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "rescue_centre/Animal3DController.h"
#include "rescue_centre/AnimalButtonDragable.h"
#include "rescue_centre/Dropable.h"
#include "rescue_centre/FTUEHand.h"
#include "rescue_centre/PanelRescueCentre.h"
#include "rescue_centre/PanelRescueCentreMeeple.h"
#include "rescue_centre/RCTruckController.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// Null becomes a JSON null instead of a name, so a script can test for "no room" without comparing
// strings.
Json LocationName(AnimalLocation location) {
    if (location == AnimalLocation::Null) return nullptr;
    return std::string(ToString(location));
}

} // namespace

Json DumpRescueCentre() {
    Json centre = Json::object();
    PanelRescueCentre* panel = engine::FindObjectOfType<PanelRescueCentre>();
    centre["loaded"] = panel != nullptr;
    // Returning here leaves "loaded" as the sole key, so scripts must check it before reading any
    // other.
    if (!panel) return centre;

    Json cards = Json::array();
    for (const auto& [id, ref] : panel->Cards()) {
        AnimalButtonDragable* card = ref.Get();
        // A map entry can outlive its card object, and a card can exist before it has been given
        // its animal; both are passed over because the fields below read through the two pointers.
        if (!card || !card->Animal()) continue;
        const AnimalData& animal = *card->Animal();
        cards.push_back({{"name", card->GetSceneObject().Name},
                         {"animal", animal.Id},
                         {"type", std::string(ToString(animal.Type))},
                         {"room", LocationName(card->GetLocationFromStatus())},
                         {"state", static_cast<int>(card->State())},
                         {"timerLeft", card->TimerLeft()},
                         {"skipShown", card->IsSkipShown()}});
    }
    centre["cards"] = std::move(cards);

    Json rooms = Json::array();
    // The rooms are the panel's siblings on the centre's canvas.
    std::vector<Dropable*> zones;
    // A panel without a parent leaves the list empty, and "rooms" is then written as an empty
    // array.
    if (engine::SceneObject* parent = panel->GetSceneObject().Parent()) parent->GetComponentsInChildren(zones);
    for (Dropable* zone : zones)
        if (zone->Location() != AnimalLocation::Null)
            rooms.push_back({{"name", zone->GetSceneObject().Name},
                             {"location", LocationName(zone->Location())},
                             {"caption", PanelRescueCentre::GetLocationText(zone->Location())}});
    centre["rooms"] = std::move(rooms);
    centre["nextDrop"] = LocationName(panel->NextDropLocation());
    centre["dragLabel"] = panel->LocationLabel();

    Json figures = Json::array();
    // Figures are looked up by the ids of the card map, so a figure whose animal has no card entry
    // is not listed.
    for (const auto& [id, ref] : panel->Cards()) {
        Animal3DController* figure = panel->Figure(id);
        if (!figure) continue;
        engine::Vector3 p = figure->Position();
        figures.push_back({{"animal", id},
                           {"type", figure->GetSceneObject().Name},
                           {"hanging", figure->IsHanging()},
                           {"position", Json::array({p.x, p.y, p.z})}});
    }
    centre["figures"] = std::move(figures);

    // Stays a JSON null when there is no truck controller, which differs from a truck that is
    // present but away.
    Json truck = nullptr;
    if (auto* controller = engine::FindObjectOfType<RCTruckController>()) {
        truck = Json::object();
        truck["state"] = RCTruckController::StateName(controller->State());
        truck["badgeShown"] = controller->IsBadgeShown();
        truck["badgePicture"] = controller->IsBadgePictureShown();
        truck["badgeText"] = controller->BadgeText();
    }
    centre["truck"] = std::move(truck);

    Json bubble = Json::object();
    auto* meeple = engine::FindObjectOfType<PanelRescueCentreMeeple>();
    // A missing bubble component is treated like a silent one: "speaker" is null and "text" is
    // empty.
    auto speaker = meeple ? meeple->Speaker() : PanelRescueCentreMeeple::RcMeepleType::Null;
    bubble["speaker"] = speaker == PanelRescueCentreMeeple::RcMeepleType::Null
                            ? Json(nullptr)
                            : Json(std::string(PanelRescueCentreMeeple::MeepleName(speaker)));
    bubble["text"] = meeple ? meeple->Line() : std::string();
    centre["bubble"] = std::move(bubble);

    auto* hand = engine::FindObjectOfType<FTUEHand>();
    centre["handShown"] = hand && hand->IsShowing();
    return centre;
}

} // namespace wildmend
