/*
 * Forwards the static volume and pause settings to the AudioSystem of the current engine, and
 * registers each listener there when it wakes. With no current engine, the getters answer full
 * volume and not paused, and the setters do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
AudioSystem* System() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetOrAddSystem<AudioSystem>() : nullptr;
}
} // namespace

float AudioListener::Volume() {
    auto* system = System();
    return system ? system->ListenerVolume() : 1.0f;
}
void AudioListener::SetVolume(float volume) {
    if (auto* system = System()) system->SetListenerVolume(volume);
}
bool AudioListener::Paused() {
    auto* system = System();
    return system && system->ListenerPaused();
}
void AudioListener::SetPaused(bool paused) {
    if (auto* system = System()) system->SetListenerPaused(paused);
}

void AudioListener::Awake() {
    if (auto* system = System()) system->RegisterListener(this);
}

} // namespace engine
