#pragma once
// Presents a newly made item (its icon and title) until the player taps it away.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class Text;
class UiRect;
} // namespace engine

namespace wildmend {

class NewItemPreview : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    // The window that pops open, and how long after the merge (so its burst is seen first).
    engine::Ref<engine::UiRect> window;
    float showDelay = 0;

    void UpdatePreview(bool value, int level);
    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Shown, or about to be: it holds the next tap.
    bool IsShown() const;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { _isAppQuitting = true; }

private:
    engine::Routine ShowPanel(float delay);
    void Show();

    engine::Ref<engine::Image> raycastImage;
    engine::RoutineHandle _showing;
    bool _isAppQuitting = false;
    int _subscription = 0;
};

} // namespace wildmend
