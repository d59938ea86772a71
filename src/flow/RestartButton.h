#pragma once
// Starts the current merge game again: its saved board is reset, then the
// screen is loaded anew.
#include "engine/core/Component.h"

namespace wildmend {

class RestartButton : public engine::Component {
public:
    void OnClick();

protected:
    void Start() override;
};

} // namespace wildmend
