/*
 * Hands out backend voices to sources and records each holder in _owners, indexed by voice number.
 * When the backend runs out, Acquire takes a voice from a less important source and asks the
 * backend again.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioSource.h"

namespace engine {

AudioDevice::~AudioDevice() {
    for (AudioSource* owner : _owners)
        if (owner) owner->_voice = -1;
}

int AudioDevice::Acquire(AudioSource* source) {
    int voice = _backend->AcquireVoice();
    if (voice < 0) {
        // Out of voices: take the one of the least important source, if it is less important.
        int victim = -1;
        // If priorities 128, 200 and 256 hold the voices and 128 asks, the 256 holder loses its
        // voice. An equal priority is never displaced, and among equal victims the lowest voice
        // number is taken.
        for (size_t i = 0; i < _owners.size(); ++i) {
            AudioSource* owner = _owners[i];
            if (!owner || owner->_priority <= source->_priority) continue;
            if (victim < 0 || owner->_priority > _owners[victim]->_priority) victim = static_cast<int>(i);
        }
        if (victim < 0) return -1;
        // Only the victim's voice and device handle are cleared; its playing state and position
        // stay.
        _owners[victim]->_voice = -1;
        _owners[victim]->_device.reset();
        _owners[victim] = nullptr;
        _backend->ReleaseVoice(victim);
        voice = _backend->AcquireVoice();
        if (voice < 0) return -1;
    }
    if (static_cast<size_t>(voice) >= _owners.size()) _owners.resize(voice + 1, nullptr);
    _owners[voice] = source;
    return voice;
}

// Leaves the source's own _voice alone; AudioSource::ReleaseVoice clears that after this call.
void AudioDevice::Release(int voice) {
    if (voice < 0 || static_cast<size_t>(voice) >= _owners.size()) return;
    _owners[voice] = nullptr;
    _backend->ReleaseVoice(voice);
}

int AudioDevice::VoicesInUse() const {
    int count = 0;
    for (AudioSource* owner : _owners)
        if (owner) ++count;
    return count;
}

} // namespace engine
