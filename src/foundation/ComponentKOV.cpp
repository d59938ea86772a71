/*
 * Sends debug text to an optional label and, on request, to the log; without a label, logging
 * still works and reading gives empty text.
 */
#include "foundation/ComponentKOV.h"

#include "engine/core/Log.h"

namespace wildmend {

void ComponentKOV::DisplayOutput(std::string_view message, bool showInConsole) {
    if (message.empty()) return;
    if (_txtDebug) _txtDebug->SetText(std::string(message));
    if (showInConsole) engine::Log::Info("--- " + std::string(message));
}

std::string ComponentKOV::GetDisplayOutput() const {
    return _txtDebug ? std::string(_txtDebug->GetText()) : std::string();
}

} // namespace wildmend
