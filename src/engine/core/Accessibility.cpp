/*
 * Returns a reference to the current engine's own settings, or to one constant shared fallback.
 */
#include "engine/core/Accessibility.h"

#include "engine/core/Engine.h"

namespace engine {

const Accessibility& Accessibility::Current() {
    static const Accessibility defaults;
    Engine* engine = Engine::Current();
    return engine ? engine->GetAccessibility() : defaults;
}

} // namespace engine
