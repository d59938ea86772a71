/*
 * Flips the light or dark preference and applies it. ChangeState stores the new value first,
 * because UpdateState reads it back to choose the theme, save its id and draw the icon. Start
 * draws only the icon and leaves the theme alone.
 */
#include "merge/ThemeButton.h"

#include "audio/GuiSound.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "merge/ThemeController.h"

namespace wildmend {

bool ThemeButton::IsOn() {
    engine::Prefs* prefs = engine::Prefs::Current();
    // Light is the default, both without preferences and before the first switch.
    return !prefs || prefs->GetInt(PREF_KEY, 1) == 1;
}

void ThemeButton::SetIsOn(bool on) {
    if (engine::Prefs* prefs = engine::Prefs::Current()) prefs->SetInt(PREF_KEY, on ? 1 : 0);
}

void ThemeButton::ChangeState() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    SetIsOn(!IsOn());
    UpdateState();
}

void ThemeButton::UpdateState() {
    auto& themes = ThemeController::Instance();
    themes.SetCurrentTheme(IsOn() ? lightTheme : darkTheme);
    themes.SaveCurrentTheme();
    ShowIcon();
}

void ThemeButton::ShowIcon() {
    if (!icon) return;
    // The icon offers the other look: a moon while light, a sun while dark.
    const std::string& name = IsOn() ? darkIcon : lightIcon;
    if (!name.empty()) icon->SetSprite(engine::Sprite::Load(name));
}

} // namespace wildmend
