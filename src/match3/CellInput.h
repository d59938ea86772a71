#pragma once
// The touch target of one board cell: a tap, or a drag towards a neighbour,
// goes to the board view.
#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2Int.h"
#include "engine/ui/PointerEvents.h"

namespace wildmend {

class BoardView;

class CellInput : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerClickHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    engine::Ref<BoardView> Board;
    engine::Vector2Int Cell;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    // One swap per drag.
    bool _dragUsed = false;
};

} // namespace wildmend
