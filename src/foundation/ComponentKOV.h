#pragma once
// Base of scene components that want an optional on-screen debug label and
// to know when the application quits (to skip their event-bus clean-up).
// Subclasses overriding OnApplicationQuit call ComponentKOV::OnApplicationQuit().
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace wildmend {

class ComponentKOV : public engine::Component {
public:
    // The optional on-screen debug label, set by the scene.
    void SetDebugLabel(engine::Ref<engine::Text> label) { _txtDebug = std::move(label); }

protected:
    void OnApplicationQuit() override { _isAppQuiting = true; }

    // Shows message on the debug label and, when showInConsole, logs it
    // after "--- "; an empty message does nothing.
    void DisplayOutput(std::string_view message, bool showInConsole);
    // The debug label's text, or empty without a label.
    std::string GetDisplayOutput() const;

    engine::Ref<engine::Text> _txtDebug;
    bool _isAppQuiting = false;
};

} // namespace wildmend
