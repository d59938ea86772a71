/*
 * Turns the pointer events of one cell into a press, a tap or a one-step swap on the board view. A
 * drag is measured from where the finger went down, and once it has gone far enough _dragUsed
 * mutes the rest of it until the next press or drag.
 */
#include "match3/CellInput.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "match3/BoardView.h"

namespace wildmend {

namespace {
// Share of a cell the finger travels before a drag becomes a swap.
constexpr float SWAP_DISTANCE = 0.35f;
} // namespace

void CellInput::OnPointerDown(engine::PointerEventData&) {
    _dragUsed = false;
    if (Board) Board->CellPressed(Cell);
}

void CellInput::OnPointerClick(engine::PointerEventData&) {
    if (Board) Board->CellTapped(Cell);
}

void CellInput::OnBeginDrag(engine::PointerEventData& eventData) {
    _dragUsed = false;
    OnDrag(eventData);
}

void CellInput::OnDrag(engine::PointerEventData& eventData) {
    if (_dragUsed || !Board) return;
    auto* rect = GetSceneObject().GetComponent<engine::UiRect>();
    if (!rect) return;
    const float side = rect->ScreenRect().width;
    const engine::Vector2 travel = eventData.Position - eventData.PressPosition;
    // On a cell 100 wide a travel of 40 swaps and one of 30 waits for the next event.
    if (side <= 0 || std::max(std::fabs(travel.x), std::fabs(travel.y)) < side * SWAP_DISTANCE) return;
    _dragUsed = true;
    // The longer axis wins and a tie goes sideways: travel (30, -40) gives step (0, -1).
    engine::Vector2Int step = std::fabs(travel.x) >= std::fabs(travel.y)
                                  ? engine::Vector2Int(travel.x > 0 ? 1 : -1, 0)
                                  : engine::Vector2Int(0, travel.y > 0 ? 1 : -1);
    Board->CellDragged(Cell, step);
}

void CellInput::OnEndDrag(engine::PointerEventData&) {
    _dragUsed = false;
}

} // namespace wildmend
