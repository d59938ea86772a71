/*
 * Works out, frame by frame until the first merge, which board items the guide hand should point
 * at, and calls the scene's gesture callbacks when that choice changes. Update remembers the last
 * choice, has Choose fill in step, names and points afresh, and compares the two to decide between
 * showing, moving and stopping. A merge event stores the done flag and ends the guiding.
 */
#include "merge/MergeGuideHand.h"

#include <map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "foundation/Events.h"
#include "merge/BrickController.h"
#include "merge/GameController.h"
#include "merge/PanelMergeGame.h"
#include "merge/PopupMergeGoalsRequired.h"

namespace wildmend {

namespace {

// The brick is what a finger at its centre would touch: no popup, preview or
// store lies over it.
bool Touchable(const BrickController& brick, engine::Vector2 point) {
    std::vector<engine::RaycastResult> hits;
    engine::UiRaycaster::RaycastAllCanvases(point, hits);
    // The first hit counts as the topmost one. A hit on a child of the brick is as good as one on
    // the brick itself.
    if (hits.empty() || !hits.front().Object) return false;
    const engine::SceneObject* top = hits.front().Object.Get();
    return top == &brick.GetSceneObject() || top->IsChildOf(&brick.GetSceneObject());
}

} // namespace

void MergeGuideHand::Awake() {
    Events::Instance().AddListener<MergeBrickEvent>(this, &MergeGuideHand::OnMergeBrick, false);
    _done = engine::Prefs::Current()->GetInt(DONE_KEY, 0) != 0;
    Hide();
}

void MergeGuideHand::OnDestroy() {
    if (!_isAppQuiting) Events::Instance().RemoveListener<MergeBrickEvent>(this, &MergeGuideHand::OnMergeBrick);
}

void MergeGuideHand::OnMergeBrick(const MergeBrickEvent&) {
    // Only the first merge writes the key; later ones find _done set.
    if (!_done) engine::Prefs::Current()->SetInt(DONE_KEY, 1);
    _done = true;
    Hide();
}

void MergeGuideHand::Hide() {
    _step = Step::None;
    _from.clear();
    _to.clear();
    // Stopped only if this component started it, since the hand is shared with the rest of the
    // game.
    if (_showing && StopGesture) StopGesture();
    _showing = false;
}

void MergeGuideHand::Choose() {
    // The choice is cleared first, so each early return below leaves Step::None, which Update
    // turns into a stopped gesture.
    _step = Step::None;
    _from.clear();
    _to.clear();
    if (!Game || !Panel || Panel->GetResult() != PanelMergeGame::Result::Playing || Game->IsBoardStopped()) return;
    if (Panel->_popupMergeGoalsRequired && Panel->_popupMergeGoalsRequired->IsShown()) return;

    // Row by row, so the hand keeps to one choice while the board stays.
    std::map<int, BrickController*> firstOpen;
    BrickController* closed = nullptr;
    BrickController *pairA = nullptr, *pairB = nullptr;
    for (int r = 0; r < GameController::ROWS && !pairB; ++r)
        for (int c = 0; c < GameController::COLUMNS && !pairB; ++c) {
            BrickController* brick = Game->BrickAt({r, c});
            if (!brick || brick->IsLanding() || !brick->Rect()) continue;
            if (!brick->Open()) {
                if (!closed) closed = brick;
                continue;
            }
            // firstOpen holds the first open brick of each level, and the next one of that level
            // completes a pair. With levels 0, 1, 0 in scan order, the first and third bricks are
            // chosen and both loops end.
            auto [it, fresh] = firstOpen.emplace(brick->Level(), brick);
            if (!fresh) {
                pairA = it->second;
                pairB = brick;
            }
        }
    if (pairA && pairB) {
        const engine::Vector2 a = pairA->Rect()->Position(), b = pairB->Rect()->Position();
        // A covered pair gives no step at all; the hand does not fall back to a closed box.
        if (!Touchable(*pairA, a)) return;
        _step = Step::Merge;
        _from = pairA->GetSceneObject().Name;
        _to = pairB->GetSceneObject().Name;
        _fromPoint = a;
        _toPoint = b;
    } else if (closed) {
        const engine::Vector2 a = closed->Rect()->Position();
        if (!Touchable(*closed, a)) return;
        _step = Step::OpenBox;
        _from = closed->GetSceneObject().Name;
        _fromPoint = _toPoint = a;
    }
}

void MergeGuideHand::Update() {
    if (_done) return;
    const Step before = _step;
    const std::string from = _from, to = _to;
    const engine::Vector2 fromPoint = _fromPoint, toPoint = _toPoint;
    Choose();
    if (_step == Step::None) {
        if (_showing && StopGesture) StopGesture();
        _showing = false;
        return;
    }
    // A new step or other bricks restart the gesture, while a change of position alone only moves
    // it.
    if (!_showing || _step != before || _from != from || _to != to) {
        if (ShowGesture) ShowGesture(_fromPoint, _toPoint);
        _showing = true;
    } else if (_fromPoint != fromPoint || _toPoint != toPoint) {
        // The board grows back or shrinks: the hand follows its items.
        if (MoveGesture) MoveGesture(_fromPoint, _toPoint);
    }
}

} // namespace wildmend
