#pragma once
// The open backend and who holds each of its voices. Sources keep a weak
// handle, so a voice is never released into a device that has gone.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;

class AudioDevice {
public:
    explicit AudioDevice(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioBackend& Backend() { return *_backend; }
    bool IsSilent() const { return _backend->IsSilent(); }

    // A voice for the source: a free one, else one taken from a source of lower
    // priority (a larger Priority number); -1 when neither exists.
    int Acquire(AudioSource* source);
    void Release(int voice);
    int VoicesInUse() const;

private:
    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _owners;
};

} // namespace engine
