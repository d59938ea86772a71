#pragma once
#include "engine/core/Component.h"

namespace wildmend {

// Keeps its object last among its parent's children, so it is drawn above
// its siblings whatever is added after it.
class SetAsLastSibling : public engine::Component {
protected:
    void Update() override;
};

} // namespace wildmend
