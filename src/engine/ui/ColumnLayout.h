#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children top to bottom.
class ColumnLayout : public LayoutGroup {
protected:
    bool IsHorizontal() const override { return false; }
};

} // namespace engine
