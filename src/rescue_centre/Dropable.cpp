/*
 * Answers a release over a room's area by logging it and raising RcDroppedAnimalEvent with the
 * card's animal and the room.
 */
#include "rescue_centre/Dropable.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "rescue_centre/AnimalButtonDragable.h"

namespace wildmend {

void Dropable::OnDrop(engine::PointerEventData& eventData) {
    engine::SceneObject* dragged = eventData.PointerDrag.Get();
    if (!dragged) return;
    engine::Log::Info("Dropped object @ " + std::string(ToString(_location)) + ": " + dragged->Name);
    // Objects without the card component are logged but raise no event.
    if (auto* card = dragged->GetComponent<AnimalButtonDragable>())
        Events::Instance().Raise(std::make_shared<RcDroppedAnimalEvent>(card->Animal(), _location));
}

} // namespace wildmend
