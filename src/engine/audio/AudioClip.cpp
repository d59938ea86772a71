/*
 * Builds sound clips from samples, WAVE bytes or named asset files. Loading by name goes through a
 * process-wide cache of weak pointers, then the asset reader, then the decoder, and each failure
 * on the way ends in a warning and a null clip. Every construction takes a fresh id from an atomic
 * counter.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/audio/WavDecoder.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_nextClipId{1};

std::unordered_map<std::string, std::weak_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}

} // namespace

// Out-of-range values are replaced, not refused: a channel count other than 2 becomes 1, and a
// frequency of 0 or less becomes 1, which keeps the length division valid. Five stereo samples are
// cut to four, giving two frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : _name(std::move(name)), _channels(channels == 2 ? 2 : 1), _frequency(frequency > 0 ? frequency : 1),
      _samples(std::move(samples)), _id(g_nextClipId++) {
    // A stereo clip with an odd sample count would read past its end.
    if (_channels == 2 && (_samples.size() & 1)) _samples.pop_back();
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes, std::string& error) {
    auto pcm = WavDecoder::Decode(bytes, error);
    if (!pcm) return nullptr;
    return Create(std::move(name), pcm->Channels, pcm->Frequency, std::move(pcm->Samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    std::string key(name);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        // The entry outlives its clip; once the last holder lets go, lock gives null and the file
        // is loaded again.
        if (auto clip = it->second.lock()) return clip;
    }
    std::string relative = "sounds/" + key + ".wav";
    auto path = Assets::Resolve(relative);
    if (!path) {
        Assets::WarnOnce("clip:" + key, "Sound clip name refused: " + key);
        return nullptr;
    }
    std::string error;
    auto bytes = Assets::ReadBytes(relative, &error);
    if (!bytes) {
        Assets::WarnOnce("clip:" + key, error == "not found"
                                            ? "Sound clip not found: " + path->string() + " (playing silence)"
                                            : "Sound clip " + path->string() + " " + error + " (playing silence)");
        return nullptr;
    }
    auto clip = FromWav(key, *bytes, error);
    if (!clip) {
        Assets::WarnOnce("clip:" + key,
                         "Sound clip " + path->string() + " does not parse: " + error + " (playing silence)");
        return nullptr;
    }
    // Only a successful load is stored, so a missing or broken file is tried again on each call,
    // while WarnOnce keeps the log to one line per name.
    cache[key] = clip;
    return clip;
}

} // namespace engine
