#pragma once
// The drop area of one room: a card released over it is reported with the room.
#include "animals/records/AnimalLocation.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace wildmend {

class Dropable : public engine::Component, public engine::IDropHandler {
public:
    // Scene setting: the room this area stands for.
    AnimalLocation _location = AnimalLocation::Null;

    AnimalLocation Location() const { return _location; }

    void OnDrop(engine::PointerEventData& eventData) override;
};

} // namespace wildmend
