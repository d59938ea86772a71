/*
 * Plays voices through OpenAL and holds the device, context, sources and clip buffers until
 * destruction. A voice is an index into a list that only grows; it is taken with AcquireVoice, fed
 * by UpdateVoice and returned with ReleaseVoice. UpdateVoice compares the wanted state with what
 * the source is doing and issues play, pause or stop only where they differ. Buffers are made on a
 * clip's first use, shared by its voices, and swept in EndFrame once the clip is gone. Methods
 * that touch sources, buffers or the listener first make this context current.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define WILDMEND_AL_EXTENSIONS 1
#endif
// ALSA only where it is the sound system: Linux desktops.
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define WILDMEND_ALSA 1
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// OpenAL Soft offers 255 mono sources by default; never ask for more than this.
constexpr int MAX_VOICES = 256;

class OpenAlAudioBackend final : public AudioBackend {
public:
    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        ALCint mono = 0;
        alcGetIntegerv(_device, ALC_MONO_SOURCES, 1, &mono);
        // A device reporting 255 mono sources gives a limit of 255, one reporting 1024 gives 256,
        // and one reporting 0 is taken as unknown and also gives 256.
        _limit = mono > 0 ? std::min(static_cast<int>(mono), MAX_VOICES) : MAX_VOICES;
    }

    ~OpenAlAudioBackend() override {
        MakeCurrent();
        // Order matters here: OpenAL refuses to delete a buffer still attached to a source, so
        // sources are stopped, detached and deleted first. The context must then stop being
        // current before it is destroyed, and the device closes last.
        for (auto& voice : _voices) {
            alSourceStop(voice.Source);
            alSourcei(voice.Source, AL_BUFFER, 0);
            alDeleteSources(1, &voice.Source);
        }
        for (auto& [id, buffer] : _buffers)
            if (buffer.Id) alDeleteBuffers(1, &buffer.Id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    const char* Name() const override { return "OpenAL"; }

    void SetDevicePaused(bool paused) override {
        // A paused device mixes nothing and holds no output stream; without the
        // extension every playing voice is paused instead.
#ifdef WILDMEND_AL_EXTENSIONS
        if (alcIsExtensionPresent(_device, "ALC_SOFT_pause_device")) {
            auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(_device, "alcDevicePauseSOFT"));
            auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(_device, "alcDeviceResumeSOFT"));
            // Both entry points are needed; with only one, a device could be paused and not
            // resumed, so the per-voice way is used instead.
            if (pause && resume) {
                paused ? pause(_device) : resume(_device);
                return;
            }
        }
#endif
        MakeCurrent();
        for (auto& voice : _voices) {
            ALint state = 0;
            alGetSourcei(voice.Source, AL_SOURCE_STATE, &state);
            // Only voices that were sounding are marked. On return just those are played again,
            // and a voice the game itself had paused stays paused.
            if (paused && state == AL_PLAYING) {
                alSourcePause(voice.Source);
                voice.PausedAway = true;
            } else if (!paused && voice.PausedAway) {
                alSourcePlay(voice.Source);
                voice.PausedAway = false;
            }
        }
    }
    bool IsSilent() const override { return false; }

    int AcquireVoice() override {
        MakeCurrent();
        // Released slots are reused before new sources are made. Slots are not erased, so an index
        // handed out stays valid while the list grows.
        for (size_t i = 0; i < _voices.size(); ++i) {
            if (!_voices[i].InUse) {
                _voices[i].InUse = true;
                return static_cast<int>(i);
            }
        }
        if (static_cast<int>(_voices.size()) >= _limit) return -1;
        // Clears any older error, so that the check after alGenSources sees only its own.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            // The device has fewer sources than it said; this is its limit.
            _limit = static_cast<int>(_voices.size());
            return -1;
        }
        // Relative to the listener at distance zero, so the listener's position neither pans nor
        // attenuates the sound.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        Voice voice;
        voice.Source = source;
        voice.InUse = true;
        _voices.push_back(std::move(voice));
        return static_cast<int>(_voices.size() - 1);
    }

    void ReleaseVoice(int index) override {
        Voice* voice = VoiceAt(index);
        if (!voice) return;
        MakeCurrent();
        alSourceStop(voice->Source);
        // Detaching the buffer and dropping Bound lets the sweep in EndFrame delete the buffer
        // once the clip has no other holder.
        alSourcei(voice->Source, AL_BUFFER, 0);
        voice->Bound.reset();
        voice->HasBuffer = false;
        voice->Started = false;
        voice->InUse = false;
    }

    void UpdateVoice(int index, const VoiceState& state) override {
        Voice* voice = VoiceAt(index);
        if (!voice || !state.Clip) return;
        MakeCurrent();
        const std::shared_ptr<AudioClip>& clip = *state.Clip;
        // OpenAL does not accept a new buffer on a playing or paused source, hence the stop first.
        // Clearing Started makes the Playing case below start the new clip at the state's
        // position. A null clip detaches the buffer and leaves the voice with nothing to play.
        if (clip != voice->Bound) {
            alSourceStop(voice->Source);
            ALuint buffer = clip ? BufferFor(clip) : 0;
            alSourcei(voice->Source, AL_BUFFER, static_cast<ALint>(buffer));
            voice->Bound = clip;
            voice->HasBuffer = buffer != 0;
            voice->Started = false;
        }
        alSourcef(voice->Source, AL_GAIN, state.Gain);
        alSourcei(voice->Source, AL_LOOPING, state.Loop ? AL_TRUE : AL_FALSE);
        // AL_PITCH must be above zero, so a pitch of 0 or less is not passed on; it turns Playing
        // into Paused below. Higher pitches are capped: 4.0 is sent as 3.0.
        bool frozen = state.Pitch <= 0.0f;
        if (!frozen) alSourcef(voice->Source, AL_PITCH, std::min(state.Pitch, 3.0f));

        ALint alState = AL_INITIAL;
        alGetSourcei(voice->Source, AL_SOURCE_STATE, &alState);
        VoiceMode mode = state.Mode;
        if (mode == VoiceMode::Playing && frozen) mode = VoiceMode::Paused;
        switch (mode) {
        case VoiceMode::Playing:
            if (!voice->HasBuffer) break;
            // The position is applied only on a fresh start or when Generation changes; otherwise
            // the device runs on by itself. With Generation 4 stored and 5 arriving, the source is
            // rewound, moved to Position and played. Seeking on each frame would interrupt the
            // sound.
            if (!voice->Started || voice->Generation != state.Generation) {
                // Rewound, not only stopped: the browser's OpenAL cannot seek a stopped source.
                alSourceRewind(voice->Source);
                alSourcef(voice->Source, AL_SEC_OFFSET, static_cast<float>(state.Position));
                alSourcePlay(voice->Source);
                voice->Started = true;
                voice->Generation = state.Generation;
            } else if (alState == AL_PAUSED) {
                alSourcePlay(voice->Source);
            }
            break;
        case VoiceMode::Paused:
            if (alState == AL_PLAYING) alSourcePause(voice->Source);
            break;
        case VoiceMode::Stopped:
        case VoiceMode::Waiting:
            if (alState == AL_PLAYING || alState == AL_PAUSED) alSourceStop(voice->Source);
            // With Started cleared, the next Playing state seeks to its position instead of
            // resuming.
            voice->Started = false;
            break;
        }
    }

    void SetListenerGain(float gain) override {
        // The cached value starts at 1, OpenAL's own default, so a first call with 1 needs no
        // device call.
        if (gain == _listenerGain) return;
        MakeCurrent();
        alListenerf(AL_GAIN, gain);
        _listenerGain = gain;
    }

    void EndFrame() override {
        // The first 59 calls only count; the 60th sweeps and starts the count again.
        if (++_framesSinceSweep < 60) return;
        _framesSinceSweep = 0;
        // Buffers of clips nobody holds any more; a bound clip is held by its voice.
        MakeCurrent();
        for (auto it = _buffers.begin(); it != _buffers.end();) {
            if (it->second.Clip.expired()) {
                if (it->second.Id) alDeleteBuffers(1, &it->second.Id);
                it = _buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Voice {
        ALuint Source = 0;
        std::shared_ptr<AudioClip> Bound;
        uint64_t Generation = 0;
        bool HasBuffer = false;
        bool Started = false;
        bool InUse = false;
        bool PausedAway = false;
    };
    struct ClipBuffer {
        std::weak_ptr<AudioClip> Clip;
        ALuint Id = 0; // 0: the device refused it
    };

    Voice* VoiceAt(int index) {
        // Released slots yield null like indices out of range, so updating or releasing a voice
        // that is not in use does nothing.
        if (index < 0 || index >= static_cast<int>(_voices.size()) || !_voices[index].InUse) return nullptr;
        return &_voices[index];
    }

    // Several engines (tests) may each hold a device; calls go to ours.
    void MakeCurrent() {
        // The current context is shared by the process, so another backend may have switched it
        // since the last call.
        if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
    }

    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        // A refused clip is found here too, with id 0, so it is neither uploaded nor warned about
        // again until the sweep drops its entry.
        if (auto it = _buffers.find(clip->Id()); it != _buffers.end()) return it->second.Id;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) buffer = 0;
        if (buffer) {
            ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
            const auto& samples = clip->Samples();
            // The size is in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes.
            alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                         clip->Frequency());
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &buffer);
                buffer = 0;
            }
        }
        if (!buffer) Log::Warning("Audio: the device refused the clip " + clip->Name() + "; it plays silently");
        _buffers[clip->Id()] = ClipBuffer{clip, buffer};
        return buffer;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    int _limit = MAX_VOICES;
    std::vector<Voice> _voices;
    std::unordered_map<uint64_t, ClipBuffer> _buffers;
    float _listenerGain = 1.0f;
    int _framesSinceSweep = 0;
};

} // namespace

#ifdef WILDMEND_ALSA
namespace {

// Swallows ALSA's messages; installed only while the device is being opened.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace
#endif

std::unique_ptr<AudioBackend> OpenOpenAlBackend() {
    // Without a sound card the sound libraries print their own errors while
    // probing, a dozen lines before our one line that sound is silent. OpenAL
    // reads its log level once, on first use; a level set by the user wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef WILDMEND_ALSA
    snd_lib_error_set_handler(IgnoreAlsaError);
#endif
    ALCdevice* device = alcOpenDevice(nullptr);
#ifdef WILDMEND_ALSA
    // A null handler puts ALSA's default one back, so later errors are printed again.
    snd_lib_error_set_handler(nullptr);
#endif
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    alcMakeContextCurrent(context);
    // From here the backend owns both device and context, and its destructor frees them; the
    // failure paths above must clean up themselves.
    return std::make_unique<OpenAlAudioBackend>(device, context);
}

} // namespace engine
