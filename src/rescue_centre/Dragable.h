#pragma once
// A UI element the player can drag: while the finger moves, a ghost copy of
// its picture follows it on top of everything; on release the element jumps
// to the release point. The animal cards build on it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class UiRect;
} // namespace engine

namespace wildmend {

class Dragable : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // Scene settings.
    float _dragScaleMultiplier = 1.0f;
    // Moved to the release point when a drag ends.
    engine::Ref<engine::UiRect> _rectDragable;
    // Its picture is the ghost's; hidden while dragging.
    engine::Ref<engine::Image> _imgDragable;
    // The ghost lies on the element under the finger rather than on the canvas.
    bool dragOnSurfaces = true;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // The ghost while a drag runs, else null.
    engine::SceneObject* DraggingIcon() const { return _draggingIcon.Get(); }

    // obj's own T, else the nearest parent's; null for no object.
    template <class T> static T* FindInParents(engine::SceneObject* obj) {
        if (!obj) return nullptr;
        if (T* own = obj->GetComponent<T>()) return own;
        for (engine::SceneObject* p = obj->Parent(); p; p = p->Parent())
            if (T* found = p->GetComponent<T>()) return found;
        return nullptr;
    }

protected:
    void OnDestroy() override;

private:
    void SetDraggedPosition(const engine::PointerEventData& eventData);

    engine::Ref<engine::SceneObject> _draggingIcon;
    engine::Ref<engine::UiRect> _draggingPlane;
};

} // namespace wildmend
