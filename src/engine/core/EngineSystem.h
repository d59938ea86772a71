#pragma once

namespace engine {

// A piece of the engine that takes part in every frame (input, UI events,
// tweens, animators, audio, rendering). Hooks run in this order within a frame:
//   OnPumpEvents  first, also while the application is away (platform events)
//   OnFrameBegin  before anything else in a frame (poll input)
//   OnUiEvents    after input, before Start/Update
//   OnAnimate     after Update and routines, before LateUpdate (tweens, animators)
//   OnRender      after LateUpdate
//   OnFrameEnd    after end-of-frame routines, before deferred destruction
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnPumpEvents() {}
    virtual void OnFrameBegin() {}
    virtual void OnUiEvents() {}
    virtual void OnAnimate() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    // Before the engine destroys its scenes.
    virtual void OnShutdown() {}
    // The application went to the background (true: commit what is pending,
    // fall silent; the process may be killed without another word) or came
    // back (false). No frame runs in between.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // The platform is short of memory: let go of whatever can be made again.
    virtual void OnLowMemory() {}
};

} // namespace engine
