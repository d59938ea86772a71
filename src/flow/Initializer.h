#pragma once
#include "engine/core/Component.h"

namespace wildmend {

// Starts the attribution service when the boot scene is built (its key is a
// setting and never leaves the service) and the analytics service on the
// first frame. The analytics events themselves come from the demo shop.
class Initializer : public engine::Component {
protected:
    void Awake() override;
    void Start() override;
};

} // namespace wildmend
