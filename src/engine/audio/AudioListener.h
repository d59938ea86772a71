#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene. Output is heard only while at least one listener is
// active and enabled; without one every source keeps its state silently.
class AudioListener : public Component {
public:
    // Master volume of everything heard (0..1), for the running engine.
    static float Volume();
    static void SetVolume(float volume);
    // Pauses every source except those that ignore the listener pause; their
    // playback position stands still and IsPlaying stays true.
    static bool Paused();
    static void SetPaused(bool paused);

protected:
    void Awake() override;
};

} // namespace engine
