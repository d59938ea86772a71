#pragma once
// Removes a particle effect once it and its children have nothing alive.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace wildmend {

class AutoDestructVFX : public engine::Component {
public:
    static constexpr float CHECK_SECONDS = 0.5f;
    // Deactivate instead of destroying.
    bool OnlyDeactivate = false;

protected:
    void OnEnable() override;

private:
    engine::Routine CheckIfAlive();
};

} // namespace wildmend
