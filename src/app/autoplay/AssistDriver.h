#pragma once
// The assist: the automatic player's next step, offered to a person. After the
// player has been idle for IDLE_SECONDS the guide hand shows that step on the
// map, in the rescue centre and in the treatment (the level's board has its
// own hint). With the options' "Assist" switch on, a tap anywhere plays the
// step instead of pressing what lies under the finger, for players who cannot
// drag or aim; the controls that lead to the settings, and the settings'
// windows, still take their taps, so the switch can be turned off again.
#include <optional>
#include <set>
#include <string>

#include "app/autoplay/AutoAction.h"
#include "app/autoplay/AutoPlayView.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace engine {
class Engine;
class Input;
} // namespace engine

namespace wildmend {

class GuideHand;

class AssistDriver : public engine::EngineSystem {
public:
    // As long as the level waits before its hint.
    static constexpr double IDLE_SECONDS = 5.0;
    // While the hand shows, a new look this often follows the game (a drive
    // ends, a timer runs out).
    static constexpr double LOOK_EVERY = 1.0;
    static constexpr double DRAG_SECONDS = 0.4;
    // The hand shows its step this many times, then rests on it until a touch:
    // a hand pressing on forever would keep a still screen drawing.
    static constexpr int GESTURES = 3;

    explicit AssistDriver(engine::Engine& engine);

    // The step the hand shows and a tap plays now; nothing when the game waits
    // for nobody (a drive, a change of screen).
    std::optional<AutoAction> Suggestion() const;
    // The screen points of an action's gesture: from and to (equal for a tap).
    static std::optional<std::pair<engine::Vector2, engine::Vector2>> GesturePoints(const AutoPlayView& view,
                                                                                  const AutoAction& action);

    void OnFrameBegin() override;
    void OnFrameEnd() override;
    void OnShutdown() override;

private:
    AutoPlayView Look() const;
    std::optional<AutoAction> Choose(const AutoPlayView& view) const;
    // Decides each raw touch event: the player's taps become steps while the switch is on.
    bool Filter(int fingerId, engine::Vector2 point, engine::TouchPhase phase);
    // A settings control or window lies under the point.
    bool KeepsItsTap(engine::Vector2 point) const;
    void UpdateHand();
    void FollowTargets();
    void HideHand();
    GuideHand* Hand();

    engine::ScriptRunner& _game;
    // Plays the assist's steps; its touches pass the filter.
    engine::ScriptRunner _player;
    engine::Input* _input = nullptr;
    bool _playing = false;
    // The player's fingers whose touches became a step (or came while one played).
    std::set<int> _taken;
    std::optional<AutoAction> _pending;
    double _idleSeconds = 0;
    double _sinceLook = 0;
    // The step the hand shows, as text; empty while hidden.
    std::string _shown;
    std::optional<AutoAction> _shownAction;
    engine::Ref<GuideHand> _hand;
};

} // namespace wildmend
