#pragma once
// The guide hand of a player's first treatment: once the goals popup is gone
// it taps on a closed box until two open items of one level lie on the board,
// then drags one onto the other, until the first merge. After that first
// merge it never shows again (kept in the preference store).
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"

namespace engine {
class Image;
class SceneObject;
class UiRect;
} // namespace engine

namespace wildmend {

class GameController;
class PanelMergeGame;

class MergeGuideHand : public ComponentKOV {
public:
    static constexpr const char* DONE_KEY = "TreatmentGuideDone";
    static constexpr float TAP_SECONDS = 1.0f;
    static constexpr float DRAG_SECONDS = 1.6f;

    enum class Step { None, OpenBox, Merge };

    // Scene settings.
    engine::Ref<GameController> Game;
    engine::Ref<PanelMergeGame> Panel;
    // The hand's own rect (its parent fills the screen) and the pressed ring.
    engine::Ref<engine::UiRect> Hand;
    engine::Ref<engine::SceneObject> Pressed;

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
    double _stepStart = 0;
};

} // namespace wildmend
