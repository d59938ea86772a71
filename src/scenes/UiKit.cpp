/*
 * Makes the game's interface elements in one shared look, each as a child object with a UiRect and
 * the components it needs. The functions build on one another: rects and fills carry shapes,
 * labels and pictures, these make up buttons and toggles, and popup frames and switch rows combine
 * them all. Nothing is remembered between calls; callers get a pointer to the new object or
 * component, adjust it and attach their own listeners. Object names matter in one place here:
 * ButtonLabel finds its text by the names that CreateButton gives.
 */
#include "scenes/UiKit.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BackHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

namespace wildmend {

namespace {

// Labels on coloured buttons: white with an outline a shade under the fill.
constexpr float BUTTON_TEXT_OUTLINE = 3;
constexpr engine::Color BUTTON_TEXT_OUTLINE_COLOUR{0.36f, 0.2f, 0.05f, 0.9f};
constexpr float ICON_SHARE = 0.62f;

} // namespace

namespace {

struct StyleColours {
    engine::Color Fill, Pressed, Border;
};

// Primary leaves the switch and shares the final return, which also gives the function a result
// for a value outside the enum. A new style needs its own case here, or it will quietly look like
// Primary.
StyleColours ColoursOf(UiKit::ButtonStyle style) {
    switch (style) {
    case UiKit::ButtonStyle::Secondary:
        return {UiKit::SECONDARY, UiKit::SECONDARY_PRESSED, UiKit::SECONDARY_BORDER};
    case UiKit::ButtonStyle::Positive:
        return {UiKit::POSITIVE, UiKit::POSITIVE_PRESSED, UiKit::POSITIVE_BORDER};
    case UiKit::ButtonStyle::Primary:
        break;
    }
    return {UiKit::PRIMARY, UiKit::PRIMARY_PRESSED, UiKit::PRIMARY_BORDER};
}

} // namespace

engine::Color UiKit::Fill(ButtonStyle style) { return ColoursOf(style).Fill; }
engine::Color UiKit::Pressed(ButtonStyle style) { return ColoursOf(style).Pressed; }
engine::Color UiKit::Border(ButtonStyle style) { return ColoursOf(style).Border; }

engine::SceneObject* UiKit::CreateCanvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::SceneObject* root = scene.CreateObject(std::move(name));
    root->AddComponent<engine::UiRect>()->SetFill();
    root->AddComponent<engine::Canvas>()->SortOrder = sortOrder;
    return root;
}

// Uses the anchor as the pivot too, so the same corner or edge of child and parent are matched and
// position is the offset between them. Positive y goes down: BOTTOM_RIGHT with {-26, -26} puts the
// child 26 inside both edges, while TOP_RIGHT with {28, -28} lets it hang 28 outside.
engine::SceneObject* UiKit::CreateRect(engine::SceneObject* parent, std::string name, engine::Vector2 anchor,
                                       engine::Vector2 position, engine::Vector2 size) {
    return CreateRect(parent, std::move(name), anchor, anchor, position, size);
}

// For a child whose own reference point differs from the anchor on its parent.
engine::SceneObject* UiKit::CreateRect(engine::SceneObject* parent, std::string name, engine::Vector2 anchor,
                                       engine::Vector2 pivot, engine::Vector2 position,
                                       engine::Vector2 size) {
    engine::SceneObject* object = parent->CreateChild(std::move(name));
    object->AddComponent<engine::UiRect>()->SetRect(anchor, pivot, position, size);
    return object;
}

// Follows the parent's size, less the inset on each side. A negative inset makes the child larger
// than its parent, which CreateBackdrop relies on.
engine::SceneObject* UiKit::CreateFill(engine::SceneObject* parent, std::string name, float inset) {
    engine::SceneObject* object = parent->CreateChild(std::move(name));
    object->AddComponent<engine::UiRect>()->SetFill(inset);
    return object;
}

engine::RoundedRect* UiKit::CreatePanel(engine::SceneObject* parent, std::string name, engine::Vector2 anchor,
                                        engine::Vector2 position, engine::Vector2 size) {
    return CreateShape(parent, std::move(name), anchor, position, size, PANEL, PANEL_BORDER, PANEL_RADIUS,
                       true);
}

// Common base of panels, buttons, toggles and wells. RaycastTarget keeps its default here, so
// callers that want mere decoration must switch it off on the result, or it can take presses meant
// for what lies beneath. The border has the shared width; a caller that wants none resets it
// afterwards.
engine::RoundedRect* UiKit::CreateShape(engine::SceneObject* parent, std::string name, engine::Vector2 anchor,
                                        engine::Vector2 position, engine::Vector2 size, engine::Color fill,
                                        engine::Color border, float radius, bool shadow) {
    engine::SceneObject* object = CreateRect(parent, std::move(name), anchor, position, size);
    auto* shape = object->AddComponent<engine::RoundedRect>();
    shape->SetColors(fill, border);
    shape->CornerRadius = radius;
    shape->BorderWidth = BORDER;
    shape->Shadow = shadow;
    return shape;
}

// Lets the text fill its parent, as the ribbon's title does, so widening the parent widens the
// text's room as well.
engine::Text* UiKit::CreateLabel(engine::SceneObject* parent, std::string name, std::string text,
                                 float fontSize, bool bold, engine::Color colour) {
    engine::SceneObject* object = CreateFill(parent, std::move(name));
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->FontSize = fontSize;
    label->Bold = bold;
    label->Color = colour;
    // Text takes no presses, so a tap on a caption goes to the button or shape under it.
    label->RaycastTarget = false;
    return label;
}

// The same label in a box of its own, for text that shares its parent with other things. Wrapping
// and alignment are left to the caller.
engine::Text* UiKit::CreateLabel(engine::SceneObject* parent, std::string name, std::string text,
                                 float fontSize, bool bold, engine::Color colour, engine::Vector2 anchor,
                                 engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject* object = CreateRect(parent, std::move(name), anchor, position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->FontSize = fontSize;
    label->Bold = bold;
    label->Color = colour;
    label->RaycastTarget = false;
    return label;
}

void UiKit::OutlineOnColour(engine::Text* text, float width) {
    text->SetOutline(width, BUTTON_TEXT_OUTLINE_COLOUR);
}

// The size is a box that the picture fits into, since its aspect is preserved. An empty picture
// name loads nothing and gives an Image without a sprite, for a caller to fill in later.
engine::Image* UiKit::CreatePicture(engine::SceneObject* parent, std::string name, std::string_view picture,
                                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject* object = CreateRect(parent, std::move(name), anchor, position, size);
    auto* image = object->AddComponent<engine::Image>();
    if (!picture.empty()) image->SetSprite(engine::Sprite::Load(picture));
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    return image;
}

// The shape's object carries the Button and has two children: the shine, and "Content", a row with
// the optional icon and label. An empty icon or label makes no object at all, so a button made
// without a label can't be given one through ButtonLabel. The returned button has no listeners
// yet.
engine::Button* UiKit::CreateButton(engine::SceneObject* parent, std::string name, ButtonStyle style,
                                    std::string label, std::string_view icon, engine::Vector2 anchor,
                                    engine::Vector2 position, engine::Vector2 size, float fontSize) {
    engine::RoundedRect* shape = CreateShape(parent, std::move(name), anchor, position, size, Fill(style),
                                             Border(style), BUTTON_RADIUS, true);
    engine::SceneObject* object = &shape->GetSceneObject();
    auto* button = object->AddComponent<engine::Button>();
    button->PressedColor = Pressed(style);

    // A soft highlight along the top edge gives the button some body.
    engine::RoundedRect* shine =
        CreateShape(object, "Shine", TOP, {0, BORDER + 4}, {size.x - 4 * BUTTON_RADIUS, 10},
                    engine::Color(1, 1, 1, 0.35f), engine::Color(1, 1, 1, 0), 5, false);
    // CreateShape gives every shape the shared border width, which would be out of proportion on a
    // strip 10 high.
    shine->BorderWidth = 0;
    shine->RaycastTarget = false;


    // The icon and the label are centred on the button as a pair, the label as
    // long as its text is (which larger text makes longer) up to the room left.
    engine::SceneObject* content = CreateFill(object, "Content");
    auto* row = content->AddComponent<engine::RowLayout>();
    row->MainAlignment = engine::LayoutAlignment::Center;
    // Small buttons (a price on a card) keep their room for the label.
    const float padding = std::min(GAP, size.y * 0.25f), spacing = std::min(GAP, size.y * 0.2f);
    // Spacing and padding shrink with the button's height: at 116 high, padding is at most 29 and
    // spacing at most 23.2, however large GAP is.
    row->Spacing = spacing;
    row->Padding = {padding, 0, padding, 4};
    row->FitTexts = true;
    // Zero without an icon, which also drops the spacing from the sum below. A 480 by 140 button
    // with an icon leaves the label 480 less both paddings, 86.8 for the icon and one spacing.
    const float iconSize = icon.empty() ? 0 : size.y * ICON_SHARE;
    const float labelRoom = size.x - 2 * padding - (iconSize > 0 ? iconSize + spacing : 0);
    // Made before the label, so that it comes first among the row's children.
    if (iconSize > 0) CreatePicture(content, "Icon", icon, CENTRE, {0, 0}, {iconSize, iconSize});
    if (!label.empty()) {
        engine::Text* text = CreateLabel(content, "Label", std::move(label), fontSize, true, TEXT_ON_DARK, CENTRE,
                                         {0, 0}, {labelRoom, size.y});
        OutlineOnColour(text, BUTTON_TEXT_OUTLINE);
    }
    return button;
}

// Depends on the "Content" and "Label" names set in CreateButton; rename them in both places.
// Gives null for a null button, for one made without a label and for an icon button, which has no
// "Content".
engine::Text* UiKit::ButtonLabel(engine::Button* button) {
    engine::SceneObject* label = button ? button->GetSceneObject().Find("Content/Label") : nullptr;
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

engine::Button* UiKit::CreateIconButton(engine::SceneObject* parent, std::string name, ButtonStyle style,
                                        std::string_view icon, engine::Vector2 anchor,
                                        engine::Vector2 position, float diameter) {
    // A corner radius of half the diameter turns the square into a circle.
    engine::RoundedRect* shape = CreateShape(parent, std::move(name), anchor, position, {diameter, diameter},
                                             Fill(style), Border(style), diameter * 0.5f, true);
    engine::SceneObject* object = &shape->GetSceneObject();
    auto* button = object->AddComponent<engine::Button>();
    button->PressedColor = Pressed(style);
    float iconSize = diameter * ICON_SHARE;
    CreatePicture(object, "Icon", icon, CENTRE, {0, 0}, {iconSize, iconSize});
    return button;
}

engine::Toggle* UiKit::CreateIconToggle(engine::SceneObject* parent, std::string name, ButtonStyle style,
                                        std::string_view iconOn, std::string_view iconOff, bool isOn,
                                        engine::Vector2 anchor, engine::Vector2 position, float diameter) {
    engine::RoundedRect* shape = CreateShape(parent, std::move(name), anchor, position, {diameter, diameter},
                                             Fill(style), Border(style), diameter * 0.5f, true);
    engine::SceneObject* object = &shape->GetSceneObject();
    // The button only gives the pressed dip; the toggle does the switching.
    object->AddComponent<engine::Button>()->PressedColor = Pressed(style);
    auto* toggle = object->AddComponent<engine::Toggle>();
    float iconSize = diameter * ICON_SHARE;
    toggle->Checkmark =
        &CreatePicture(object, "On", iconOn, CENTRE, {0, 0}, {iconSize, iconSize})->GetSceneObject();
    // Without an off picture OffGraphic stays unset, and the switched-off toggle shows only its
    // bare disc.
    if (!iconOff.empty())
        toggle->OffGraphic =
            &CreatePicture(object, "Off", iconOff, CENTRE, {0, 0}, {iconSize, iconSize})->GetSceneObject();
    // Comes after both pictures are assigned, so the starting state has them to show and hide.
    toggle->SetIsOn(isOn, false);
    return toggle;
}

// The well is named name + "Row" and the toggle gets the plain name, so look the switch up by the
// name passed in. It starts switched on; the caller has to set the real state.
engine::Toggle* UiKit::CreateSwitchRow(engine::SceneObject* parent, std::string name, std::string caption,
                                       std::string_view iconOn, std::string_view iconOff, float y, float width) {
    engine::RoundedRect* well = CreateShape(parent, name + "Row", TOP, {0, y}, {width, 170}, PANEL_INSET,
                                            PANEL_BORDER, 28, false);
    well->RaycastTarget = false;
    engine::SceneObject* row = &well->GetSceneObject();
    // The caption gets what the switch leaves: width - 48 - 25 - 140 - GAP. In a row 844 wide that
    // is 631 less the gap.
    constexpr float SWITCH = 140, SWITCH_MARGIN = 25, CAPTION_LEFT = 48;
    // The caption takes the row up to the switch, on one line in larger text too
    // where the window is wide enough ("Reduced motion"); a longer one breaks.
    engine::Text* label = CreateLabel(row, "Caption", std::move(caption), SWITCH_CAPTION_SIZE, true, TEXT, TOP_LEFT,
                                      {CAPTION_LEFT, 0}, {width - CAPTION_LEFT - SWITCH_MARGIN - SWITCH - GAP, 170});
    label->Alignment = engine::TextAlignment::Left;
    label->Wrap = true;
    // A switch with no picture of its own for off shows the crossed-out ring,
    // so off reads as off and not as an empty button.
    if (iconOff.empty()) iconOff = "IconCheckOff";
    // The offset of 15 centres the switch in the row: (170 - 140) / 2. The name is moved only
    // here, after the row's name was made from it.
    return CreateIconToggle(row, std::move(name), ButtonStyle::Secondary, iconOn, iconOff, true, TOP_RIGHT,
                            {-SWITCH_MARGIN, 15}, SWITCH);
}

// Reaches BLEED beyond the parent on every side. Unlike CreatePicture it leaves RaycastTarget
// alone, so the backdrop isn't made transparent to presses.
engine::Image* UiKit::CreateBackdrop(engine::SceneObject* parent, std::string name) {
    engine::SceneObject* object = CreateFill(parent, std::move(name), -BLEED);
    auto* image = object->AddComponent<engine::Image>();
    image->Color = BACKDROP;
    return image;
}

// Returns the window, its title and an inset body for the caller's content. The close button and
// the back handling come together, only when closeName is given; a popup without one must call
// OnBack itself, as the shop's message popup does.
UiKit::PopupFrame UiKit::CreatePopupFrame(engine::SceneObject* parent, std::string name, std::string title,
                                          engine::Vector2 size, std::string closeName) {
    constexpr float RIBBON_HEIGHT = 128;
    PopupFrame frame;
    engine::RoundedRect* window = CreatePanel(parent, std::move(name), CENTRE, {0, 0}, size);
    window->ShadowOffset = {0, 14};
    window->ShadowSoftness = 28;
    window->ShadowColor = engine::Color(0, 0, 0, 0.3f);
    frame.Window = &window->GetSceneObject();

    // The heading sits on an orange ribbon across the top edge of the window.
    engine::RoundedRect* ribbon =
        CreateShape(frame.Window, "Heading", TOP, {0, -RIBBON_HEIGHT * 0.35f},
                    {size.x * 0.72f, RIBBON_HEIGHT}, PRIMARY, UiKit::PRIMARY_BORDER, BUTTON_RADIUS + 8, true);
    // The ribbon is decoration and takes no presses. At 128 high and raised by 35% it stands 44.8
    // above the window's edge and covers 83.2 inside it.
    ribbon->RaycastTarget = false;
    frame.Title =
        CreateLabel(&ribbon->GetSceneObject(), "Title", std::move(title), HEADING_SIZE, true, TEXT_ON_DARK);
    OutlineOnColour(frame.Title, BUTTON_TEXT_OUTLINE + 1);

    // The part of the ribbon inside the window plus a gap: 83.2 + GAP. It uses the remainder of
    // the 0.35 above, so the two factors must add up to 1.
    const float top = RIBBON_HEIGHT * 0.65f + GAP;
    frame.Body = CreateRect(frame.Window, "Body", TOP_LEFT, {0, 0}, {0, 0});
    // Replaces the zero size given at creation. The body follows the window, 48 in from the sides
    // and bottom, so content that spans it is size.x - 96 wide.
    frame.Body->GetComponent<engine::UiRect>()->SetStretch({0, 0}, {1, 1}, 48, top, 48, 48);

    if (!closeName.empty()) {
        frame.Close = CreateIconButton(frame.Window, std::move(closeName), ButtonStyle::Secondary,
                                       "IconClose", TOP_RIGHT, {28, -28}, 128);
        // The handler sits on the window and points at the close button, so back and the button
        // lead to the same listeners.
        OnBack(frame.Window, &frame.Close->GetSceneObject());
    }
    return frame;
}

// Each call adds another handler to the object; it doesn't replace an earlier one.
engine::BackHandler* UiKit::OnBack(engine::SceneObject* on, engine::SceneObject* target) {
    auto* handler = on->AddComponent<engine::BackHandler>();
    handler->Target = target;
    return handler;
}

// For a back press that runs code instead of standing in for a button. The action is kept beyond
// this call, so whatever it captures by reference must live as long as the handler.
engine::BackHandler* UiKit::OnBack(engine::SceneObject* on, std::function<void()> action) {
    auto* handler = on->AddComponent<engine::BackHandler>();
    handler->Action = std::move(action);
    return handler;
}

} // namespace wildmend
