#pragma once
// Switches the merge screen between its light and dark colour sets. The
// "Theme" preference records the switch (1: light).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace wildmend {

class ThemeButton : public engine::Component {
public:
    static constexpr const char* PREF_KEY = "Theme";

    // Scene settings: the two themes' ids, and the icon that shows which one is on.
    std::string lightTheme = "Light";
    std::string darkTheme = "Dark";
    engine::Ref<engine::Image> icon;
    std::string lightIcon, darkIcon;

    static bool IsOn();
    static void SetIsOn(bool on);

    void ChangeState();
    void UpdateState();

protected:
    void Start() override { ShowIcon(); }

private:
    void ShowIcon();
};

} // namespace wildmend
