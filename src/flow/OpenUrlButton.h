#pragma once
#include <string>

#include "engine/core/Component.h"

namespace wildmend {

// Opens its address in the device's browser when the button on the same
// object is clicked. Only http and https addresses are opened.
class OpenUrlButton : public engine::Component {
public:
    // Scene setting.
    std::string url;

    void OnClick();

protected:
    void Start() override;
};

} // namespace wildmend
