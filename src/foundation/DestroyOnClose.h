#pragma once
#include "engine/core/Component.h"

namespace wildmend {

// Bound to a close button or the end of a closing animation in a scene.
class DestroyOnClose : public engine::Component {
public:
    // Destroys this component's object at the end of the frame.
    void OnClose();
};

} // namespace wildmend
