#pragma once
#include "engine/core/Component.h"

namespace wildmend {

// Stops game time while enabled: scaled time, and with it every fade and
// scaled wait, stands still. Disabling it sets the time scale back to 1,
// whatever else had set it meanwhile.
class Pause : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace wildmend
