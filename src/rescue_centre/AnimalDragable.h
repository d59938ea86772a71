#pragma once
// A draggable element that carries an animal and nothing more.
#include <memory>

#include "animals/records/AnimalData.h"
#include "rescue_centre/Dragable.h"

namespace wildmend {

class AnimalDragable : public Dragable {
public:
    const std::shared_ptr<AnimalData>& AnimalData() const { return _animalData; }
    void SetAnimalData(std::shared_ptr<wildmend::AnimalData> animal) { _animalData = std::move(animal); }

private:
    std::shared_ptr<wildmend::AnimalData> _animalData;
};

} // namespace wildmend
