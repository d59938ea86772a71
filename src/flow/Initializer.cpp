/*
 * Starts two services in a fixed order: Awake runs before Start, so attribution precedes
 * analytics.
 */
#include "flow/Initializer.h"

#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"

namespace wildmend {

void Initializer::Awake() {
    engine::Attribution::InitializeFromSettings();
}

void Initializer::Start() {
    engine::Analytics::Initialize();
}

} // namespace wildmend
