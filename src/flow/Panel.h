#pragma once
// An options panel: a toggle shows and hides its content, and any of its hide
// buttons switches the toggle off (which hides the content through the toggle).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
class Toggle;
} // namespace engine

namespace wildmend {

class Panel : public engine::Component {
public:
    // Scene settings, read when the panel is created.
    engine::Ref<engine::Toggle> showToggle;
    std::vector<engine::Ref<engine::Button>> hideButtons;
    engine::Ref<engine::SceneObject> content;

    virtual void Show();
    virtual void Hide();
    void OnOptionsToggleClick(bool value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Subscription {
        engine::Ref<engine::Button> Target;
        int Id = 0;
    };
    int _toggleSubscription = 0;
    std::vector<Subscription> _hideSubscriptions;
};

} // namespace wildmend
