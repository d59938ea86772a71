/*
 * Sets a freshly drawn pitch before each playback, on enabling or on request; bounds of 1.2 and
 * 0.8 are drawn as 0.8 to 1.2.
 */
#include "audio/PlaySfx.h"

#include <utility>

#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace wildmend {

void PlaySfx::OnEnable() {
    if (playOnAwake) Play();
}

void PlaySfx::Play() {
    if (AudioManager::Exists() && !AudioManager::Instance()->IsSoundEnabled()) return;
    if (!source) return;
    float low = minPitch, high = maxPitch;
    if (low > high) std::swap(low, high);
    source->SetPitch(engine::Random::Range(low, high));
    source->Play();
}

} // namespace wildmend
