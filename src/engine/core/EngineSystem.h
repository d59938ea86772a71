#pragma once

namespace engine {

// A piece of the engine that takes part in every frame (input, UI events,
// tweens, animators, audio, rendering). Hooks run in this order within a frame:
//   OnFrameBegin  before anything else (poll input)
//   OnUiEvents    after input, before Start/Update
//   OnAnimate     after Update and routines, before LateUpdate (tweens, animators)
//   OnRender      after LateUpdate
//   OnFrameEnd    after end-of-frame routines, before deferred destruction
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}
    virtual void OnUiEvents() {}
    virtual void OnAnimate() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    // Before the engine destroys its scenes.
    virtual void OnShutdown() {}
};

} // namespace engine
