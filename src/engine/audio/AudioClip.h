#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A decoded sound: 16-bit interleaved PCM, immutable once made. Shared by
// every source that plays it.
class AudioClip {
public:
    // assets/sounds/<name>.wav. Missing or unparsable: one warning per name and
    // nullptr, which every source plays as silence. Loaded clips are shared
    // while anyone holds them.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    // Parses a WAVE image; nullptr with the reason in error.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes, std::string& error);
    // A clip from samples (generated sounds, tests). Channels 1 or 2, frequency > 0.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<int16_t> samples);

    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    // Samples per channel.
    int64_t SampleFrames() const { return _channels > 0 ? static_cast<int64_t>(_samples.size()) / _channels : 0; }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(LengthSeconds()); }
    double LengthSeconds() const { return _frequency > 0 ? static_cast<double>(SampleFrames()) / _frequency : 0.0; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    // Unique for the process; backends key their buffers by it.
    uint64_t Id() const { return _id; }

private:
    std::string _name;
    int _channels;
    int _frequency;
    std::vector<int16_t> _samples;
    uint64_t _id;
};

} // namespace engine
