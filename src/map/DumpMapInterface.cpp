/*
 * Writes the state of the map's interface into the JSON object it is given, by searching the
 * running engine for each kind of component. All markers and animal popups are listed, while the
 * centre's button, the map panel, the level path and the bubble are each taken from the first
 * object found. A missing object becomes null, an empty list or false, so the keys written here
 * are present in every dump. The JSON type keeps insertion order, so the order of the assignments
 * is also the order of the output.
 */
#include "map/DumpMapInterface.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Transform.h"
#include "engine/ui/UiGroup.h"
#include "map/AnimalButton.h"
#include "map/MapController.h"
#include "map/PanelMap.h"
#include "map/PanelMapMeeple.h"
#include "map/PopupLevelPath.h"
#include "map/PopupMapRescue.h"
#include "map/PopupMapRewards.h"
#include "map/RescueCentreButton.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

const char* MarkerState(AnimalButton::ButtonState state) {
    switch (state) {
    case AnimalButton::ButtonState::WaitingRescue: return "WaitingRescue";
    case AnimalButton::ButtonState::WaitingArrival: return "WaitingArrival";
    case AnimalButton::ButtonState::ReadyForRescue: return "ReadyForRescue";
    }
    return "";
}

// Without a running engine the result is empty, so each section below takes its path for a missing
// object.
template <class T> std::vector<T*> All() {
    auto* engine = engine::Engine::Current();
    return engine ? engine->FindObjectsOfType<T>() : std::vector<T*>{};
}

// Takes the base type so that rescue and reward popups share one format. A popup opened without an
// animal is still listed, with a null animal.
void AddPopup(Json& popups, const MapAnimalPopup* popup) {
    if (!popup || !popup->IsOpen()) return;
    popups.push_back({{"name", popup->GetSceneObject().Name},
                      {"animal", popup->Animal() ? Json(popup->Animal()->Id) : Json(nullptr)},
                      {"buttons", popup->ButtonNames}});
}

} // namespace

void DumpMapInterface(Json& map) {
    Json markers = Json::array();
    for (const AnimalButton* marker : All<AnimalButton>()) {
        const auto& animal = marker->Animal();
        // The status comes from the animal's record and the state from the marker itself, so a
        // script can compare the two.
        markers.push_back({{"name", marker->GetSceneObject().Name},
                           {"animal", animal ? Json(animal->Id) : Json(nullptr)},
                           {"status", animal ? Json(std::string(ToString(animal->Status))) : Json(nullptr)},
                           {"state", MarkerState(marker->State())},
                           {"progress", marker->Progress()},
                           {"onEdge", marker->IsOnEdge()}});
    }
    map["markers"] = std::move(markers);

    const auto centres = All<RescueCentreButton>();
    map["rescueCentreMarker"] =
        centres.empty() ? Json(nullptr)
                        : Json{{"name", centres.front()->GetSceneObject().Name},
                               {"state", centres.front()->State() == RescueCentreButton::ButtonState::Highlighted
                                             ? "Highlighted"
                                             : "Idle"}};

    Json popups = Json::array();
    for (const auto* popup : All<PopupMapRescue>()) AddPopup(popups, popup);
    for (const auto* popup : All<PopupMapRewards>()) AddPopup(popups, popup);
    // The buy-coins popup is a plain scene object here, with no IsOpen to ask, so its own active
    // flag decides whether it is listed.
    const auto panels = All<PanelMap>();
    if (!panels.empty())
        if (const engine::SceneObject* shop = panels.front()->BuyCoinsPopup(); shop && shop->ActiveSelf())
            popups.push_back({{"name", shop->Name}, {"animal", nullptr}, {"buttons", PanelMap::BUY_COINS_BUTTONS}});
    const auto paths = All<PopupLevelPath>();
    if (!paths.empty() && paths.front()->IsOpen())
        popups.push_back({{"name", paths.front()->GetSceneObject().Name},
                          {"animal", nullptr},
                          {"buttons", {"LevelPathPlay", "LevelPathClose"}}});
    map["popups"] = std::move(popups);
    // Written whether or not the path is open; only the entry in the popups list depends on
    // IsOpen.
    map["levelPath"] = paths.empty() ? Json(nullptr) : paths.front()->Dump();

    const auto meeples = All<PanelMapMeeple>();
    if (meeples.empty()) {
        map["bubble"] = nullptr;
    } else {
        const PanelMapMeeple* meeple = meeples.front();
        const auto speaker = meeple->Speaker();
        // Both the Null speaker and an empty request become JSON null, so scripts need not test
        // for special names or empty strings.
        map["bubble"] = {{"speaker", speaker == PanelMapMeeple::RcMeepleType::Null
                                         ? Json(nullptr)
                                         : Json(std::string(PanelMapMeeple::MeepleName(speaker)))},
                         {"text", meeple->Line()},
                         {"shown", meeple->Shown()},
                         {"asks", meeple->Asks().empty() ? Json(nullptr) : Json(meeple->Asks())}};
    }

    map["goldCounter"] = panels.empty() ? Json(nullptr) : Json(panels.front()->ShownGold());
    // Stays a boolean even without a panel or icon, unlike the gold counter, which becomes null.
    map["rescueCentreBadge"] = !panels.empty() && panels.front()->RescueCentreButtonNotificationIcon &&
                               panels.front()->RescueCentreButtonNotificationIcon->ActiveSelf();
}

} // namespace wildmend
