#pragma once
// The guide hand's steps in a player's first treatment: once the goals popup
// is gone it taps on a closed box until two open items of one level lie on
// the board, then drags one onto the other, until the first merge. After that
// first merge it never shows again (kept in the preference store). The hand
// itself is the game's one guide hand, which the scene wires in.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"

namespace wildmend {

class GameController;
class PanelMergeGame;

class MergeGuideHand : public ComponentKOV {
public:
    static constexpr const char* DONE_KEY = "TreatmentGuideDone";

    enum class Step { None, OpenBox, Merge };

    // Scene settings.
    engine::Ref<GameController> Game;
    engine::Ref<PanelMergeGame> Panel;
    // Shows the gesture between screen points (equal for a tap), moves the
    // one on show to new points, and stops it.
    std::function<void(engine::Vector2 from, engine::Vector2 to)> ShowGesture;
    std::function<void(engine::Vector2 from, engine::Vector2 to)> MoveGesture;
    std::function<void()> StopGesture;

    Step CurrentStep() const { return _step; }
    // The bricks the hand points at (from and, for a merge, onto).
    const std::string& From() const { return _from; }
    const std::string& To() const { return _to; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnMergeBrick(const MergeBrickEvent& e);
    void Choose();
    void Hide();

    bool _done = false;
    Step _step = Step::None;
    std::string _from, _to;
    engine::Vector2 _fromPoint, _toPoint;
    bool _showing = false;
};

} // namespace wildmend
