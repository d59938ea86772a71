/*
 * Ties the global time scale to this component's enabled state.
 */
#include "flow/Pause.h"

#include "engine/core/Time.h"

namespace wildmend {

void Pause::OnEnable() {
    engine::Time::SetTimeScale(0);
}

void Pause::OnDisable() {
    engine::Time::SetTimeScale(1);
}

} // namespace wildmend
