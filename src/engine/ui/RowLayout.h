#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children left to right.
class RowLayout : public LayoutGroup {
protected:
    bool IsHorizontal() const override { return true; }
};

} // namespace engine
