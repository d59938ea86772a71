/*
 * Runs a drag with a temporary ghost object on the nearest canvas. OnBeginDrag builds the ghost
 * and hides the source picture, SetDraggedPosition places it on each move, and OnEndDrag destroys
 * it, shows the picture again and moves the real element. The plane serves only as a test of
 * whether the pointer can be mapped; positions are set from the screen point itself.
 */
#include "rescue_centre/Dragable.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace wildmend {

void Dragable::OnBeginDrag(engine::PointerEventData& eventData) {
    engine::Canvas* canvas = FindInParents<engine::Canvas>(&GetSceneObject());
    // Without a canvas there is no ghost and the picture stays visible, yet OnEndDrag still moves
    // the element.
    if (!canvas) return;
    engine::SceneObject* icon = canvas->GetSceneObject().CreateChild("icon");
    auto* rect = icon->AddComponent<engine::UiRect>();
    // The ghost sits under the pointer, so it must let raycasts through, or it would cover the
    // drop zones.
    icon->AddComponent<engine::UiGroup>()->BlocksRaycasts = false;
    icon->SetAsLastSibling();
    auto* image = icon->AddComponent<engine::Image>();
    image->RaycastTarget = false;
    image->PreserveAspect = true;
    if (engine::Image* source = _imgDragable.Get()) {
        image->SetSprite(source->GetSprite());
        // Vector pictures have no pixel size of their own: the ghost takes the size it is drawn at.
        if (auto* sourceRect = source->GetUiRect()) rect->SizeDelta = sourceRect->Size();
    }
    rect->LocalScale = rect->LocalScale * _dragScaleMultiplier;
    _draggingIcon = icon;
    // Just a starting value: with dragOnSurfaces on, the call below replaces it when the object
    // under the pointer has a UiRect.
    _draggingPlane = dragOnSurfaces ? GetComponent<engine::UiRect>() : canvas->GetComponent<engine::UiRect>();
    SetDraggedPosition(eventData);
    if (engine::Image* source = _imgDragable.Get()) source->SetEnabled(false);
}

void Dragable::OnDrag(engine::PointerEventData& eventData) {
    if (_draggingIcon) SetDraggedPosition(eventData);
}

void Dragable::OnEndDrag(engine::PointerEventData& eventData) {
    if (engine::SceneObject* icon = _draggingIcon.Get()) engine::Destroy(icon);
    _draggingIcon.Reset();
    if (engine::Image* source = _imgDragable.Get()) source->SetEnabled(true);
    engine::UiRect* plane = _draggingPlane.Get();
    engine::Vector2 local;
    // The local point is not used; the conversion only has to succeed. With no plane the element
    // moves anyway.
    if (engine::UiRect* rect = _rectDragable.Get(); rect && (!plane || plane->ScreenPointToLocalPoint(eventData.Position, local)))
        rect->SetPosition(eventData.Position);
}

void Dragable::SetDraggedPosition(const engine::PointerEventData& eventData) {
    // An object without a UiRect keeps the previous plane.
    if (dragOnSurfaces)
        if (engine::SceneObject* over = eventData.ObjectUnderPointer())
            if (auto* surface = over->GetComponent<engine::UiRect>()) _draggingPlane = surface;
    engine::UiRect* plane = _draggingPlane.Get();
    engine::Vector2 local;
    // A plane scaled to nothing cannot take the point: the ghost stays where it is.
    if (plane && !plane->ScreenPointToLocalPoint(eventData.Position, local)) return;
    if (engine::SceneObject* icon = _draggingIcon.Get())
        if (auto* rect = icon->GetComponent<engine::UiRect>()) rect->SetPosition(eventData.Position);
}

void Dragable::OnDestroy() {
    // A card destroyed mid-drag takes its ghost with it.
    if (engine::SceneObject* icon = _draggingIcon.Get()) engine::Destroy(icon);
}

} // namespace wildmend
