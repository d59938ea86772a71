#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimTrack.h"

namespace engine {

class Animator;

// A state of an animator: property animations that start when it is entered,
// and actions run on entry.
struct AnimatorState {
    std::string Name;
    int Hash = 0;
    std::vector<AnimTrack> Tracks;
    // Plays its animations again and again instead of holding the last keys.
    bool Loop = false;
    // A loop played this many times, then held where a cycle ends (0: for ever):
    // a cue that stops moving once it has been seen lets a still screen rest.
    int LoopTimes = 0;
    // Multiplies the state's time.
    float Speed = 1;
    std::vector<std::function<void(Animator&)>> OnEnter;

    AnimatorState& Add(AnimTrack track) {
        Tracks.push_back(std::move(track));
        return *this;
    }
    AnimatorState& SetLoop(bool loop = true, int times = 0) {
        Loop = loop;
        LoopTimes = times > 0 ? times : 0;
        return *this;
    }
    AnimatorState& SetSpeed(float speed) {
        Speed = speed;
        return *this;
    }
    AnimatorState& WhenEntered(std::function<void(Animator&)> action) {
        OnEnter.push_back(std::move(action));
        return *this;
    }
    // How long its animations take: the latest key of its tracks.
    float Length() const;
};

} // namespace engine
