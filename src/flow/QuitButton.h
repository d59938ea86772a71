#pragma once
#include "engine/core/Component.h"

namespace wildmend {

// Quits the application when the button on the same object is clicked.
class QuitButton : public engine::Component {
public:
    void OnClick();

protected:
    void Start() override;
};

} // namespace wildmend
