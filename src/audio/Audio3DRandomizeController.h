#pragma once
// An ambient emitter: plays random clips from its pool at random intervals,
// with an optional random pitch, from the audio source on its object.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace wildmend {

class Audio3DRandomizeController : public engine::Component {
public:
    // Scene settings. An emitter that does not ignore the player's position
    // waits for PlayerInRange.
    bool IgnorePlayerPosition = false;
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;
    // Bounds of the pause between two clips, seconds; given the wrong way
    // round they are swapped.
    float MinFreq = 5;
    float MaxFreq = 10;
    // With UseRandomPitch every clip, the first included, plays at a pitch drawn
    // uniformly between these (swapped when given the wrong way round); without
    // it the source's pitch is left alone.
    float MinPitch = 1;
    float MaxPitch = 1;
    bool UseRandomPitch = false;

    // Starts the emitter unless it is already playing.
    void PlayerInRange();
    // The pause last drawn, seconds.
    float Interval() const { return _interval; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Randomize();
    // Plays a clip chosen uniformly from the pool, at its drawn pitch; false for an empty pool.
    bool PlayRandomClip();

    engine::Ref<engine::AudioSource> _thisAudioSource;
    engine::RoutineHandle _routine;
    float _interval = 0;
    bool _warnedEmpty = false;
};

} // namespace wildmend
