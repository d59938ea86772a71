/*
 * Lays out a still screen once, in the constructor, on a canvas of its own: the backdrop, the
 * hill, then the card that holds the picture and the caption. AddButton is called afterwards, once
 * for each button, and places them upwards from the bottom edge. The number of buttons added so
 * far is the only thing it keeps between calls.
 */
#include "scenes/CaptionScreen.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {
constexpr engine::Vector2 BUTTON{760, 150};
constexpr float FIRST_BUTTON_FROM_BOTTOM = 220;
} // namespace

CaptionScreen::CaptionScreen(engine::Scene& scene, std::string canvasName, std::string caption,
                             std::string_view picture, engine::Color background) {
    _canvas = UiKit::CreateCanvas(scene, std::move(canvasName), 0);
    engine::SceneObject* fill = UiKit::CreateFill(_canvas, "Background", -UiKit::BLEED);
    fill->AddComponent<engine::Image>()->Color = background;

    // A soft hill along the bottom, so the screen is not a bare colour.
    engine::RoundedRect* hill = UiKit::CreateShape(_canvas, "Hill", UiKit::BOTTOM, {0, 700}, {2400, 1700},
                                                   UiKit::GRASS_LIGHT, UiKit::GRASS_DARK, 850, false);
    hill->RaycastTarget = false;

    // The card starts 170 below the top edge and is 640 high, so it ends at 810; a tall column of
    // buttons must stay below that.
    engine::RoundedRect* card = UiKit::CreatePanel(_canvas, "CaptionCard", UiKit::TOP, {0, 170}, {840, 640});
    card->RaycastTarget = false;
    engine::SceneObject* cardObject = &card->GetSceneObject();
    engine::RoundedRect* halo = UiKit::CreateShape(cardObject, "Halo", UiKit::TOP, {0, 56}, {360, 360},
                                                   UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 180, false);
    halo->RaycastTarget = false;
    UiKit::CreatePicture(&halo->GetSceneObject(), "Picture", picture, UiKit::CENTRE, {0, 0}, {280, 280});
    UiKit::CreateLabel(cardObject, "Caption", std::move(caption), UiKit::TITLE_SIZE, true, UiKit::TEXT,
                       UiKit::BOTTOM, {0, -60}, {800, 140});
}

engine::Button* CaptionScreen::AddButton(std::string name, std::string label, std::string_view icon,
                                         bool primary) {
    // Canvas y runs down, so an offset up from the bottom edge is negative. The first button sits
    // at -220 and the second at -(220 + 150 + UiKit::GAP + 8), one button height and a gap higher.
    float y = -(FIRST_BUTTON_FROM_BOTTOM + _buttons * (BUTTON.y + UiKit::GAP + 8));
    ++_buttons;
    return UiKit::CreateButton(_canvas, std::move(name),
                               primary ? UiKit::ButtonStyle::Primary : UiKit::ButtonStyle::Secondary,
                               std::move(label), icon, UiKit::BOTTOM, {0, y}, BUTTON);
}

} // namespace wildmend
