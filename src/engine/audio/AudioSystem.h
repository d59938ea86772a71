#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioDevice;
class AudioListener;
class AudioMixerGroup;
class AudioSource;

// Runs the sound of the engine: advances every playing source and mixer
// transition at the start of each frame with that frame's real (unscaled)
// delta, and hands the result to the device at the end of the frame.
// Reached with Engine::GetOrAddSystem<AudioSystem>(); sources, listeners and
// snapshots install it on first use.
//
// Device: OpenAL when a device opens (OpenAL Soft's null output with
// ALSOFT_DRIVERS=null), else a silent backend of ours, announced with one
// info line. UseSilentBackend() picks the silent one outright (headless runs
// and tests that want no device at all); state advances the same either way.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // For systems made from now on, and for the running engine's at once.
    static void UseSilentBackend(bool silent = true);
    static bool SilentBackendChosen();

    bool IsSilent() const;
    const char* BackendName() const;
    // Sources holding a device voice now.
    int VoicesInUse() const;
    // True while an active and enabled listener exists.
    bool HasListener() const;

    float ListenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return _listenerPaused; }
    void SetListenerPaused(bool paused) { _listenerPaused = paused; }

    // Paused while the app is away: the device mixes nothing until it is back.
    bool DevicePaused() const { return _devicePaused; }

    void OnFrameBegin() override;
    void OnFrameEnd() override;
    void OnShutdown() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    friend class AudioMixerSnapshot;
    void Track(AudioSource* source);
    void RegisterListener(AudioListener* listener);
    void TrackTransition(const std::shared_ptr<AudioMixerGroup>& group);
    void OpenDevice(bool silent);
    void CloseDevice();

    std::shared_ptr<AudioDevice> _device;
    std::vector<Ref<AudioSource>> _sources;
    std::vector<Ref<AudioListener>> _listeners;
    std::vector<std::weak_ptr<AudioMixerGroup>> _transitions;
    float _listenerVolume = 1.0f;
    bool _listenerPaused = false;
    bool _devicePaused = false;
};

} // namespace engine
