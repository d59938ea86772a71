#pragma once
// Presents a newly made item (its icon and title) until the player taps it away.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace wildmend {

class NewItemPreview : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;

    void UpdatePreview(bool value, int level);
    void OnPointerClick(engine::PointerEventData& eventData) override;
    bool IsShown() const;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { _isAppQuitting = true; }

private:
    engine::Ref<engine::Image> raycastImage;
    bool _isAppQuitting = false;
    int _subscription = 0;
};

} // namespace wildmend
