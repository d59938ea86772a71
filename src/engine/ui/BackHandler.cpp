/*
 * Carries a back press to the last enabled handler on an active object, found by walking every
 * canvas in drawing order.
 */
#include "engine/ui/BackHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderSystem.h"

namespace engine {

namespace {

// The last enabled handler in the drawing order under object.
void FindLast(SceneObject& object, BackHandler*& last) {
    // An inactive object hides its whole subtree from the search.
    if (!object.ActiveSelf()) return;
    for (auto* handler : object.GetComponents<BackHandler>())
        if (handler->Enabled()) last = handler;
    // Children come after their parent, so a handler below overrides one above it.
    for (auto& child : object.Children())
        FindLast(*child, last);
}

} // namespace

void BackHandler::HandleBack() {
    if (SceneObject* target = Target.Get()) {
        // Only the click is sent, with no down or up around it.
        PointerEventData click;
        EventSystem::Execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(click); });
        return;
    }
    if (Action) Action();
}

BackHandler* BackHandler::Topmost() {
    UiRenderSystem* ui = UiRenderSystem::Get();
    if (!ui) return nullptr;
    BackHandler* last = nullptr;
    for (Canvas* canvas : ui->CanvasesInDrawOrder()) FindLast(canvas->GetSceneObject(), last);
    return last;
}

} // namespace engine
