#pragma once
#include "engine/core/Component.h"

namespace engine {

struct UiPadding {
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
};

enum class LayoutAlignment { Start, Center, End };

// Places the active children that have a UiRect one after another, every
// frame before drawing. Children keep their size (a stretched child is
// measured and pinned) and their pivot; their anchors become the top-left corner.
class LayoutGroup : public Component {
public:
    float Spacing = 0.0f;
    UiPadding Padding;
    // Where the run of children sits along the layout direction.
    LayoutAlignment MainAlignment = LayoutAlignment::Start;
    // Where each child sits across it.
    LayoutAlignment CrossAlignment = LayoutAlignment::Center;
    // Children with a Text take its laid-out length along the layout (at the
    // player's text scale), within the room the others leave: an icon and a
    // label stay a centred pair whatever the label says and however large.
    bool FitTexts = false;

    // Places the children now.
    void Apply();

protected:
    virtual bool IsHorizontal() const = 0;
};

} // namespace engine
