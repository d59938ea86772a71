/*
 * Drives sound once per frame in two steps around the game's own update. OnFrameBegin advances
 * mixer transitions and tracked sources, dropping the finished ones; OnFrameEnd turns what is left
 * into voice states and hands them to the backend. Sources enter the list through Track and leave
 * it when they are gone or Advance returns false. The device can be replaced while sources live
 * on, so a voice index counts only together with the device it came from.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
bool g_silentChosen = false;
} // namespace

AudioSystem::AudioSystem() { OpenDevice(g_silentChosen); }

AudioSystem::~AudioSystem() { CloseDevice(); }

void AudioSystem::UseSilentBackend(bool silent) {
    g_silentChosen = silent;
    // The comparison is with the backend in use, not the last choice: asking for sound on a system
    // that fell back to silence tries the device again.
    if (Engine* engine = Engine::Current())
        if (auto* system = engine->GetSystem<AudioSystem>(); system && system->IsSilent() != silent)
            system->OpenDevice(silent);
}

bool AudioSystem::SilentBackendChosen() { return g_silentChosen; }

void AudioSystem::OpenDevice(bool silent) {
    // The old device is let go before the next is opened. Whatever happens below, a backend exists
    // afterwards, since a failed open falls through to the silent one.
    CloseDevice();
    std::unique_ptr<AudioBackend> backend;
    if (!silent) {
        backend = OpenOpenAlBackend();
        if (!backend) Log::Info("Audio: no sound device could be opened; sound is silent");
    }
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    _device = std::make_shared<AudioDevice>(std::move(backend));
}

void AudioSystem::CloseDevice() {
    // Sources keep their state; they take new voices from the next device.
    _device.reset();
}

bool AudioSystem::IsSilent() const { return !_device || _device->IsSilent(); }
const char* AudioSystem::BackendName() const { return _device ? _device->Backend().Name() : "none"; }
int AudioSystem::VoicesInUse() const { return _device ? _device->VoicesInUse() : 0; }

bool AudioSystem::HasListener() const {
    return std::any_of(_listeners.begin(), _listeners.end(), [](const Ref<AudioListener>& listener) {
        return listener && listener->IsActiveAndEnabled();
    });
}

void AudioSystem::SetListenerVolume(float volume) { _listenerVolume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::Track(AudioSource* source) {
    source->_tracked = true;
    _sources.emplace_back(source);
}

void AudioSystem::RegisterListener(AudioListener* listener) {
    // Dead references are pruned only here, so HasListener has to skip them itself.
    std::erase_if(_listeners, [](const Ref<AudioListener>& l) { return !l; });
    _listeners.emplace_back(listener);
}

void AudioSystem::TrackTransition(const std::shared_ptr<AudioMixerGroup>& group) {
    for (auto& weak : _transitions)
        if (weak.lock() == group) return;
    _transitions.push_back(group);
}

void AudioSystem::OnFrameBegin() {
    double delta = Time::UnscaledDeltaTime();
    std::erase_if(_transitions, [delta](const std::weak_ptr<AudioMixerGroup>& weak) {
        auto group = weak.lock();
        return !group || !group->AdvanceTransition(delta);
    });
    bool listenerPaused = _listenerPaused;
    std::erase_if(_sources, [delta, listenerPaused](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.Get();
        if (!source) return true;
        if (source->Advance(delta, listenerPaused)) return false;
        // Clears the flag that Track set, so it agrees with the source having left the list.
        source->_tracked = false;
        return true;
    });
}

void AudioSystem::OnFrameEnd() {
    if (!_device) return;
    AudioBackend& backend = _device->Backend();
    // Without an active listener the gain is 0, yet sources keep advancing and holding voices.
    backend.SetListenerGain(HasListener() ? _listenerVolume : 0.0f);
    if (_device->IsSilent()) return;
    for (auto& ref : _sources) {
        AudioSource* source = ref.Get();
        if (!source) continue;
        // An index from an earlier device means nothing to this one, so it is forgotten, not
        // released: releasing it could stop another source's voice.
        if (source->_voice >= 0 && source->_device.lock() != _device) source->_voice = -1;
        VoiceMode mode = VoiceMode::Stopped;
        if (source->_playing) {
            // Pause wins over delay: a paused source with 0.5 s of delay left is Paused, not
            // Waiting.
            if (source->_paused || (_listenerPaused && !source->_ignoreListenerPause))
                mode = VoiceMode::Paused;
            else if (source->_delay > 0)
                mode = VoiceMode::Waiting;
            else
                mode = VoiceMode::Playing;
        }
        if (mode == VoiceMode::Stopped) {
            source->ReleaseVoice();
            continue;
        }
        // Only a source that should sound now takes a voice; paused and waiting ones keep a voice
        // they already hold. When Acquire yields none, the index stays negative and the next frame
        // tries again.
        if (source->_voice < 0 && mode == VoiceMode::Playing) {
            source->_voice = _device->Acquire(source);
            if (source->_voice >= 0) source->_device = _device;
        }
        if (source->_voice < 0) continue;
        VoiceState state;
        state.Clip = &source->_clip;
        state.Mode = mode;
        state.Gain = source->EffectiveVolume();
        state.Pitch = source->_pitch;
        state.Loop = source->_loop;
        state.Position = source->_position;
        state.Generation = source->_generation;
        backend.UpdateVoice(source->_voice, state);
    }
    backend.EndFrame();
}

void AudioSystem::OnApplicationPause(bool paused) {
    _devicePaused = paused;
    if (_device) _device->Backend().SetDevicePaused(paused);
}

void AudioSystem::OnShutdown() {
    CloseDevice();
    _sources.clear();
    _listeners.clear();
    _transitions.clear();
}

} // namespace engine
