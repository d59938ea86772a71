#pragma once
#include "foundation/ComponentKOV.h"

namespace wildmend {

// The tile-matching screen's way back to the map or to the rescue centre.
class PanelMatch3 : public ComponentKOV {
public:
    void OnGoToMap();
    void OnGoToRC();
};

} // namespace wildmend
