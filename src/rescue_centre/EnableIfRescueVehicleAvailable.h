#pragma once
// Keeps its scene object visible only while the rescue vehicle is free: no
// animal waits for it, rides in it or is being taken home, and it is not on
// its way back.
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"

namespace wildmend {

class EnableIfRescueVehicleAvailable : public ComponentKOV {
public:
    static constexpr float FIRST_CHECK_DELAY = 0.1f;

    void OnAnimalStatusUpdated(const AnimalStatusUpdated& e);
    static bool IsVehicleAvailable();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Evaluate();
};

} // namespace wildmend
