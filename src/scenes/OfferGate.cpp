#include "scenes/OfferGate.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "flow/GameManager.h"
#include "flow/MeeplePanel.h"
#include "map/MapAnimalPopup.h"
#include "map/PanelMap.h"
#include "map/PopupLevelPath.h"

namespace wildmend {

namespace {

template <class T, class Pred> bool Any(const engine::Engine& engine, Pred shown) {
    for (const T* object : engine.FindObjectsOfType<T>())
        if (shown(*object)) return true;
    return false;
}

} // namespace

bool PlayerIsReading() {
    const engine::Engine* engine = engine::Engine::Current();
    if (!engine) return false;
    if (GameManager::Exists() && GameManager::Instance()->IsChangingState()) return true;
    // A guide's line is read while it comes in and for the time it is held;
    // a bubble left standing after that is read already.
    auto reading = [](const MeeplePanel& p) {
        return p.Shown() && (p.IsFadingInOut() || p.TextState() == MeeplePanel::MeepleTextState::Playing);
    };
    return Any<MeeplePanel>(*engine, reading) ||
           Any<MapAnimalPopup>(*engine, [](const MapAnimalPopup& p) { return p.IsOpen(); }) ||
           Any<PopupLevelPath>(*engine, [](const PopupLevelPath& p) { return p.IsOpen(); }) ||
           Any<PanelMap>(*engine, [](const PanelMap& p) { return p.BuyCoinsPopup() && p.BuyCoinsPopup()->ActiveSelf(); });
}

} // namespace wildmend
