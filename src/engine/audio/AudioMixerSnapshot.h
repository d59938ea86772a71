#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioMixerGroup;

// A named set of group volumes. TransitionTo moves each listed group from its
// current volume to the snapshot's, linearly, over real (unscaled) seconds, so
// a pause snapshot still settles while the game's time scale is 0. Groups the
// snapshot does not list keep their volume.
class AudioMixerSnapshot {
public:
    static std::shared_ptr<AudioMixerSnapshot> Create(std::string name);
    explicit AudioMixerSnapshot(std::string name) : _name(std::move(name)) {}
    AudioMixerSnapshot(const AudioMixerSnapshot&) = delete;
    AudioMixerSnapshot& operator=(const AudioMixerSnapshot&) = delete;

    const std::string& Name() const { return _name; }
    // Adds the group or changes its level in this snapshot.
    AudioMixerSnapshot& SetVolume(const std::shared_ptr<AudioMixerGroup>& group, float volume);
    // The snapshot's level for the group, or -1 when it does not list it.
    float VolumeOf(const AudioMixerGroup& group) const;

    // Seconds <= 0 applies the volumes at once. A later transition of the same
    // group replaces a running one, starting from the volume reached.
    void TransitionTo(float seconds) const;

private:
    std::string _name;
    std::vector<std::pair<std::shared_ptr<AudioMixerGroup>, float>> _volumes;
};

} // namespace engine
