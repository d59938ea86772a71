#pragma once
#include <memory>
#include <string>

namespace engine {

// A named output with a volume (linear gain 0..1) that scales every source
// routed to it. Snapshots move the volume over time.
class AudioMixerGroup {
public:
    static std::shared_ptr<AudioMixerGroup> Create(std::string name, float volume = 1.0f);
    explicit AudioMixerGroup(std::string name, float volume = 1.0f);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& Name() const { return _name; }
    float Volume() const { return _volume; }
    // Sets the volume at once and ends a running transition.
    void SetVolume(float volume);
    bool InTransition() const { return _transitionDuration > 0; }

private:
    friend class AudioMixerSnapshot;
    friend class AudioSystem;
    void BeginTransition(float target, double seconds);
    // Advances a running transition; false once it has ended.
    bool AdvanceTransition(double seconds);

    std::string _name;
    float _volume;
    float _transitionFrom = 0;
    float _transitionTo = 0;
    double _transitionElapsed = 0;
    double _transitionDuration = 0;
};

} // namespace engine
