#pragma once
// A self-contained sound player for the merge bricks' sounds: plays its
// source at a random pitch between two bounds, unless effects are switched off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace wildmend {

class PlaySfx : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    float minPitch = 1;
    float maxPitch = 1;
    bool playOnAwake = true;

    // With no sound manager, or one whose effects are on. Bounds given the
    // wrong way round are swapped rather than drawn from an empty range.
    void Play();

protected:
    void OnEnable() override;
};

} // namespace wildmend
