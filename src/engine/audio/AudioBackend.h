#pragma once
// The sound output behind AudioSystem. Voices are the device's playing
// channels; the engine's sources borrow one while they are heard.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

enum class VoiceMode { Stopped, Waiting, Playing, Paused };

// What one source wants the device to do this frame.
struct VoiceState {
    const std::shared_ptr<AudioClip>* Clip = nullptr;
    VoiceMode Mode = VoiceMode::Stopped;
    float Gain = 1;
    float Pitch = 1;
    bool Loop = false;
    // Where playback is; applied when Generation changes (start or seek).
    double Position = 0;
    uint64_t Generation = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsSilent() const = 0;
    // A free voice, or -1 when the device has no more.
    virtual int AcquireVoice() = 0;
    virtual void ReleaseVoice(int voice) = 0;
    virtual void UpdateVoice(int voice, const VoiceState& state) = 0;
    virtual void SetListenerGain(float gain) = 0;
    // Once per frame after the voices were updated (buffer housekeeping).
    virtual void EndFrame() {}
    // The whole device stops mixing (the app is away) or goes on where it was.
    virtual void SetDevicePaused(bool paused) { (void)paused; }
};

// Keeps no device: every source still runs its state, nothing is heard.
class SilentAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    int AcquireVoice() override { return -1; }
    void ReleaseVoice(int) override {}
    void UpdateVoice(int, const VoiceState&) override {}
    void SetListenerGain(float) override {}
};

} // namespace engine
