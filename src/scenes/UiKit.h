#pragma once
// Builder pieces shared by every screen, so screens built at different times
// keep one look: the palette, the type sizes, rounded panels, buttons with an
// icon and a label, round icon buttons and toggles, popup frames, backdrops.
// Units are reference units of the 1080 x 1920 layout, y pointing down.
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class BackHandler;
class Button;
class Canvas;
class Image;
class RoundedRect;
class Scene;
class SceneObject;
class Text;
class Toggle;
class UiRect;
} // namespace engine

namespace wildmend {

class UiKit {
public:
    // Palette.
    static constexpr engine::Color SKY{0xBF / 255.0f, 0xE6 / 255.0f, 0xF5 / 255.0f, 1.0f};
    static constexpr engine::Color GRASS_LIGHT{0x8C / 255.0f, 0xCB / 255.0f, 0x5E / 255.0f, 1.0f};
    static constexpr engine::Color GRASS_DARK{0x5E / 255.0f, 0x9E / 255.0f, 0x3F / 255.0f, 1.0f};
    static constexpr engine::Color PANEL{0xFF / 255.0f, 0xF6 / 255.0f, 0xE5 / 255.0f, 1.0f};
    static constexpr engine::Color PANEL_BORDER{0xE8 / 255.0f, 0xD3 / 255.0f, 0xAE / 255.0f, 1.0f};
    // A well inside a panel (rows, fields): a shade under the panel cream.
    static constexpr engine::Color PANEL_INSET{0xF6 / 255.0f, 0xE8 / 255.0f, 0xCC / 255.0f, 1.0f};
    static constexpr engine::Color TEXT{0x3B / 255.0f, 0x2F / 255.0f, 0x2A / 255.0f, 1.0f};
    static constexpr engine::Color TEXT_ON_DARK{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color PRIMARY{0xFF / 255.0f, 0x9F / 255.0f, 0x1C / 255.0f, 1.0f};
    static constexpr engine::Color PRIMARY_PRESSED{0xE0 / 255.0f, 0x82 / 255.0f, 0x0A / 255.0f, 1.0f};
    static constexpr engine::Color PRIMARY_BORDER{0xC8 / 255.0f, 0x6E / 255.0f, 0x05 / 255.0f, 1.0f};
    static constexpr engine::Color SECONDARY{0x7C / 255.0f, 0xB9 / 255.0f, 0xE8 / 255.0f, 1.0f};
    static constexpr engine::Color SECONDARY_PRESSED{0x5A / 255.0f, 0x9B / 255.0f, 0xD0 / 255.0f, 1.0f};
    static constexpr engine::Color SECONDARY_BORDER{0x4A / 255.0f, 0x85 / 255.0f, 0xB8 / 255.0f, 1.0f};
    static constexpr engine::Color POSITIVE{0x4C / 255.0f, 0xAF / 255.0f, 0x50 / 255.0f, 1.0f};
    static constexpr engine::Color POSITIVE_PRESSED{0x3B / 255.0f, 0x93 / 255.0f, 0x3F / 255.0f, 1.0f};
    static constexpr engine::Color POSITIVE_BORDER{0x2E / 255.0f, 0x7D / 255.0f, 0x32 / 255.0f, 1.0f};
    static constexpr engine::Color WARNING{0xE9 / 255.0f, 0x4F / 255.0f, 0x37 / 255.0f, 1.0f};
    static constexpr engine::Color GOLD{0xFF / 255.0f, 0xC8 / 255.0f, 0x3D / 255.0f, 1.0f};
    static constexpr engine::Color GOLD_SHADE{0xE0 / 255.0f, 0xA1 / 255.0f, 0x00 / 255.0f, 1.0f};
    static constexpr engine::Color BACKDROP{0.0f, 0.0f, 0.0f, 0.66f};

    // Type sizes.
    static constexpr float TITLE_SIZE = 96;
    static constexpr float HEADING_SIZE = 64;
    static constexpr float BUTTON_SIZE = 56;
    static constexpr float BODY_SIZE = 44;
    // A settings row's caption, beside its switch.
    static constexpr float SWITCH_CAPTION_SIZE = 48;
    static constexpr float SMALL_SIZE = 36;

    // Shapes.
    static constexpr float PANEL_RADIUS = 32;
    static constexpr float BUTTON_RADIUS = 24;
    static constexpr float BORDER = 6;
    static constexpr float MIN_TOUCH = 120;
    static constexpr float GAP = 24;
    // Reaches past the reference layout, so full-screen layers also cover the
    // bars of a screen with another shape.
    static constexpr float BLEED = 1200;

    enum class ButtonStyle { Primary, Secondary, Positive };

    // Anchors and pivots by name.
    static constexpr engine::Vector2 TOP_LEFT{0.0f, 0.0f};
    static constexpr engine::Vector2 TOP{0.5f, 0.0f};
    static constexpr engine::Vector2 TOP_RIGHT{1.0f, 0.0f};
    static constexpr engine::Vector2 CENTRE{0.5f, 0.5f};
    static constexpr engine::Vector2 BOTTOM{0.5f, 1.0f};

    // A root object with a screen-space canvas; higher sort orders draw on top.
    static engine::SceneObject* CreateCanvas(engine::Scene& scene, std::string name, int sortOrder);
    // An empty element placed by one anchor (anchor doubles as pivot unless given).
    static engine::SceneObject* CreateRect(engine::SceneObject* parent, std::string name,
                                           engine::Vector2 anchor, engine::Vector2 position,
                                           engine::Vector2 size);
    static engine::SceneObject* CreateRect(engine::SceneObject* parent, std::string name,
                                           engine::Vector2 anchor, engine::Vector2 pivot,
                                           engine::Vector2 position, engine::Vector2 size);
    // An empty element filling its parent, inset on every side (negative bleeds out).
    static engine::SceneObject* CreateFill(engine::SceneObject* parent, std::string name, float inset = 0);

    // A cream panel with its border and shadow.
    static engine::RoundedRect* CreatePanel(engine::SceneObject* parent, std::string name,
                                            engine::Vector2 anchor, engine::Vector2 position,
                                            engine::Vector2 size);
    // A plain rounded shape of any colour (badges, wells, ribbons).
    static engine::RoundedRect* CreateShape(engine::SceneObject* parent, std::string name,
                                            engine::Vector2 anchor, engine::Vector2 position,
                                            engine::Vector2 size, engine::Color fill, engine::Color border,
                                            float radius, bool shadow);

    // Text filling its parent (or an element of its own when size is given).
    static engine::Text* CreateLabel(engine::SceneObject* parent, std::string name, std::string text,
                                     float fontSize, bool bold, engine::Color colour);
    static engine::Text* CreateLabel(engine::SceneObject* parent, std::string name, std::string text,
                                     float fontSize, bool bold, engine::Color colour, engine::Vector2 anchor,
                                     engine::Vector2 position, engine::Vector2 size);
    // White text on a coloured shape (buttons, ribbons, badges): the palette's
    // fills are too light for white alone, so it reads through a dark outline.
    static void OutlineOnColour(engine::Text* text, float width = 3);
    // A picture kept in its aspect, not catching rays; an empty name leaves it
    // to be set later.
    static engine::Image* CreatePicture(engine::SceneObject* parent, std::string name,
                                        std::string_view picture, engine::Vector2 anchor,
                                        engine::Vector2 position, engine::Vector2 size);

    // A rounded button with an optional icon on the left of its label (either may be empty).
    static engine::Button* CreateButton(engine::SceneObject* parent, std::string name, ButtonStyle style,
                                        std::string label, std::string_view icon, engine::Vector2 anchor,
                                        engine::Vector2 position, engine::Vector2 size,
                                        float fontSize = BUTTON_SIZE);
    // The label of a button made by CreateButton (null when it has none).
    static engine::Text* ButtonLabel(engine::Button* button);
    // A round button holding one icon.
    static engine::Button* CreateIconButton(engine::SceneObject* parent, std::string name, ButtonStyle style,
                                            std::string_view icon, engine::Vector2 anchor,
                                            engine::Vector2 position, float diameter = 140);
    // A round toggle showing iconOn while on and iconOff (or nothing) while off;
    // it dips when pressed like a button. Starts in state isOn.
    static engine::Toggle* CreateIconToggle(engine::SceneObject* parent, std::string name, ButtonStyle style,
                                            std::string_view iconOn, std::string_view iconOff, bool isOn,
                                            engine::Vector2 anchor, engine::Vector2 position,
                                            float diameter = 140);

    // A row of a settings window: a caption on a well and a round switch on
    // its right (named name), starting on; y from the top of parent.
    static engine::Toggle* CreateSwitchRow(engine::SceneObject* parent, std::string name, std::string caption,
                                           std::string_view iconOn, std::string_view iconOff, float y,
                                           float width);

    // A full-screen black veil at 66 % that catches every touch behind a popup.
    static engine::Image* CreateBackdrop(engine::SceneObject* parent, std::string name);

    // A centred popup window: a cream panel with a heading ribbon and, when
    // closeName is given, a round close button on its top-right corner. Body
    // is the area under the heading to put the content in.
    struct PopupFrame {
        engine::SceneObject* Window = nullptr;
        engine::Text* Title = nullptr;
        engine::SceneObject* Body = nullptr;
        engine::Button* Close = nullptr;
    };
    static PopupFrame CreatePopupFrame(engine::SceneObject* parent, std::string name, std::string title,
                                       engine::Vector2 size, std::string closeName = {});

    // What the back key (Escape, the phone's back key) does while on is shown
    // and nothing drawn later answers it: tap target, or run action. A popup
    // frame with a close button taps it by itself.
    static engine::BackHandler* OnBack(engine::SceneObject* on, engine::SceneObject* target);
    static engine::BackHandler* OnBack(engine::SceneObject* on, std::function<void()> action);

    // Fill, pressed and border colours of a button style.
    static engine::Color Fill(ButtonStyle style);
    static engine::Color Pressed(ButtonStyle style);
    static engine::Color Border(ButtonStyle style);
};

} // namespace wildmend
