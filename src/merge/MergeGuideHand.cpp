#include "merge/MergeGuideHand.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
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
    if (hits.empty() || !hits.front().Object) return false;
    const engine::SceneObject* top = hits.front().Object.Get();
    return top == &brick.GetSceneObject() || top->IsChildOf(&brick.GetSceneObject());
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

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
    if (!_done) engine::Prefs::Current()->SetInt(DONE_KEY, 1);
    _done = true;
    Hide();
}

void MergeGuideHand::Hide() {
    _step = Step::None;
    _from.clear();
    _to.clear();
    if (Hand) Hand->GetSceneObject().SetActive(false);
}

void MergeGuideHand::Choose() {
    const Step before = _step;
    const std::string beforeFrom = _from, beforeTo = _to;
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
            auto [it, fresh] = firstOpen.emplace(brick->Level(), brick);
            if (!fresh) {
                pairA = it->second;
                pairB = brick;
            }
        }
    if (pairA && pairB) {
        const engine::Vector2 a = pairA->Rect()->Position(), b = pairB->Rect()->Position();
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
    if (_step != before || _from != beforeFrom || _to != beforeTo) _stepStart = engine::Time::UnscaledNow();
}

void MergeGuideHand::Update() {
    if (_done) {
        if (_step != Step::None || (Hand && Hand->GetSceneObject().ActiveSelf())) Hide();
        return;
    }
    Choose();
    if (!Hand) return;
    if (_step == Step::None) {
        Hand->GetSceneObject().SetActive(false);
        return;
    }
    Hand->GetSceneObject().SetActive(true);
    const float elapsed = static_cast<float>(engine::Time::UnscaledNow() - _stepStart);
    if (_step == Step::OpenBox) {
        // A press and a lift at the box, over and over.
        const float t = std::fmod(elapsed, TAP_SECONDS) / TAP_SECONDS;
        const bool down = t > 0.45f && t < 0.75f;
        Hand->SetPosition(_fromPoint + engine::Vector2{0, down ? 0.0f : 18.0f * Hand->Frame().Scale.y});
        if (Pressed) Pressed->SetActive(down);
        return;
    }
    // Press on the first item, carry it onto the second, let go.
    const float t = std::fmod(elapsed, DRAG_SECONDS) / DRAG_SECONDS;
    const float move = Smooth(std::clamp((t - 0.2f) / 0.55f, 0.0f, 1.0f));
    Hand->SetPosition(_fromPoint + (_toPoint - _fromPoint) * move);
    if (Pressed) Pressed->SetActive(t > 0.12f && t < 0.82f);
}

} // namespace wildmend
