/*
 * Stores a level for each listed mixer group and applies them together. TransitionTo starts a fade
 * in each group and hands the group to the AudioSystem, since a group does not advance by itself;
 * without an engine or a positive duration it sets the levels at once.
 */
#include "engine/audio/AudioMixerSnapshot.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

std::shared_ptr<AudioMixerSnapshot> AudioMixerSnapshot::Create(std::string name) {
    return std::make_shared<AudioMixerSnapshot>(std::move(name));
}

AudioMixerSnapshot& AudioMixerSnapshot::SetVolume(const std::shared_ptr<AudioMixerGroup>& group, float volume) {
    // Null groups are dropped here, so TransitionTo can dereference its entries unchecked.
    if (!group) return *this;
    for (auto& [existing, level] : _volumes) {
        if (existing == group) {
            level = volume;
            return *this;
        }
    }
    // The level is stored as given; the group clamps it when it is applied.
    _volumes.emplace_back(group, volume);
    return *this;
}

float AudioMixerSnapshot::VolumeOf(const AudioMixerGroup& group) const {
    for (auto& [existing, level] : _volumes)
        if (existing.get() == &group) return level;
    return -1.0f;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    Engine* engine = Engine::Current();
    AudioSystem* system = engine && seconds > 0 ? &engine->GetOrAddSystem<AudioSystem>() : nullptr;
    for (auto& [group, level] : _volumes) {
        if (!system) {
            group->SetVolume(level);
            continue;
        }
        group->BeginTransition(level, seconds);
        system->TrackTransition(group);
    }
}

} // namespace engine
