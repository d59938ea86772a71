// Row and column layouts place their active children every frame.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "engine/ui/ColumnLayout.h"
#include "engine/core/Accessibility.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// Reads the rect as the last layout pass left it, so call it after a frame has run. The object
// must have a UiRect, because the result of GetComponent is used directly.
Rect Placed(SceneObject* o) {
    return o->GetComponent<UiRect>()->ScreenRect();
}

TEST(LayoutGroup, RowPlacesActiveChildrenWithSpacingPaddingAndAlignment) {
    struct Case {
        LayoutAlignment Main, Cross;
        // The free length is 560 - 420 = 140: Start leaves it after the run (x 20), Center puts
        // half before it (20 + 70 = 90), End all of it (160). Across, each child is aligned on its
        // own within the 180 high content: the 50 high one is centred at 10 + (180 - 50) / 2 = 75
        // and ends at 190 - 50 = 140.
        float FirstX, ChildY[3];
    };
    // Content: x 20..580 (padding 20 / 20), y 10..190; run = 100 + 200 + 100 + 2 * 10 = 420.
    const Case cases[] = {
        {LayoutAlignment::Start, LayoutAlignment::Start, 20, {10, 10, 10}},
        {LayoutAlignment::Center, LayoutAlignment::Center, 90, {50, 75, 90}},
        {LayoutAlignment::End, LayoutAlignment::End, 160, {90, 140, 170}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Main));
        DrawFixture f(1080, 1920);
        auto* row = f.Box("Row", {0, 0}, {600, 200});
        auto* layout = row->AddComponent<RowLayout>();
        layout->Spacing = 10;
        layout->Padding = {20, 10, 20, 10};
        layout->MainAlignment = c.Main;
        layout->CrossAlignment = c.Cross;
        // The far-off position and the centred anchor and pivot must not matter, since the layout
        // decides where the child goes.
        SceneObject* a = f.Element("A", {0.5f, 0.5f}, {0.5f, 0.5f}, {999, 999}, {100, 100}, row);
        SceneObject* hidden = f.Box("Hidden", {0, 0}, {300, 300}, row);
        // Takes neither length nor spacing; counted in, its 300 would shift every expected x
        // except the first child's at Start.
        hidden->SetActive(false);
        SceneObject* b = f.Element("B", {0, 0}, {1, 1}, {0, 0}, {200, 50}, row); // pivot kept
        SceneObject* c3 = f.Box("C", {0, 0}, {100, 20}, row);
        f.Draw();
        EXPECT_EQ(Placed(a), Rect(c.FirstX, c.ChildY[0], 100, 100));
        // 110 is the first child's 100 plus one spacing of 10; the third child follows at 110 +
        // 200 + 10 = 320.
        EXPECT_EQ(Placed(b), Rect(c.FirstX + 110, c.ChildY[1], 200, 50));
        EXPECT_EQ(Placed(c3), Rect(c.FirstX + 320, c.ChildY[2], 100, 20));
        EXPECT_EQ(Placed(hidden), Rect(0, 0, 300, 300)) << "inactive children are left alone";
    }
}

TEST(LayoutGroup, ColumnKeepsTheMeasuredSizeOfStretchedChildren) {
    DrawFixture f(1080, 1920);
    auto* column = f.Box("Column", {100, 100}, {400, 1000});
    auto* layout = column->AddComponent<ColumnLayout>();
    layout->Spacing = 24;
    layout->CrossAlignment = LayoutAlignment::Start;
    // Stretched anchors give this child its size from the column's width: 400 - 50 - 50 = 300. The
    // layout has to keep that size while it moves the child from its own inset at x 150 to the
    // column's edge at x 100.
    SceneObject* wide = column->CreateChild("Wide");
    wide->AddComponent<UiRect>()->SetStretch({0, 0}, {1, 0}, 50, 0, 50, -120); // 300 wide, 120 high
    SceneObject* small = f.Box("Small", {0, 0}, {80, 80}, column);
    f.Draw();
    EXPECT_EQ(Placed(wide), Rect(100, 100, 300, 120));
    // Column top 100, plus the 120 of the wide child, plus the spacing of 24.
    EXPECT_EQ(Placed(small), Rect(100, 244, 80, 80));
    // Again, after a sibling goes: the layout follows on the next frame.
    wide->SetActive(false);
    f.Draw();
    // The inactive sibling gives up its height and its spacing, so the small child moves to the
    // column's top.
    EXPECT_EQ(Placed(small), Rect(100, 100, 80, 80));
}

TEST(LayoutGroup, LayoutsRunWithoutADisplay) {
    Engine engine;
    auto* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto* row = root->CreateChild("Row");
    row->AddComponent<UiRect>()->SetRect({0, 0}, {0, 0}, {0, 0}, {1000, 100});
    row->AddComponent<RowLayout>()->Spacing = 5;
    auto* first = row->CreateChild("First");
    first->AddComponent<UiRect>()->SetRect({0, 0}, {0, 0}, {0, 0}, {10, 10});
    auto* second = row->CreateChild("Second");
    second->AddComponent<UiRect>()->SetRect({0, 0}, {0, 0}, {0, 0}, {10, 10});
    // One stepped frame is enough to place the children; no draw call is involved.
    engine.StepFrames(1);
    // The first child's width of 10 plus the spacing of 5. The alignment is left at its default,
    // which packs the run from the start of the row.
    EXPECT_EQ(Placed(second).x, 15.0f);
}

TEST(LayoutGroup, FittedTextsTakeTheirLengthBesideAnIconAndShareWhatIsLeft) {
    DrawFixture f(1080, 1920);
    auto* row = f.Box("Button", {0, 0}, {600, 100});
    auto* layout = row->AddComponent<RowLayout>();
    layout->Spacing = 20;
    layout->MainAlignment = LayoutAlignment::Center;
    layout->FitTexts = true;
    SceneObject* icon = f.Box("Icon", {0, 0}, {80, 80}, row);
    // Starts as wide as the whole row, so the expected widths below can only come from the
    // fitting, not from the size set here.
    SceneObject* label = f.Box("Label", {0, 0}, {600, 100}, row);
    auto* text = label->AddComponent<Text>();
    text->SetText("Play");
    text->FontSize = 56;
    text->Bold = true;
    // Checks the pair and not fixed positions, because the label's width depends on the font. The
    // gap must be the spacing, and the room left of the icon must equal the room right of the
    // label in the 600 wide row.
    auto pairIsCentred = [&] {
        const Rect i = Placed(icon), l = Placed(label);
        EXPECT_NEAR(l.x - i.XMax(), 20, 0.5f);
        EXPECT_NEAR(i.x, 600 - l.XMax(), 0.5f) << "the pair sits in the middle";
    };
    f.Draw();
    // Kept as the base for the ratio after the text scale changes.
    const float normal = Placed(label).width;
    EXPECT_NEAR(normal, text->PreferredSize().x, 0.5f);
    pairIsCentred();

    // Larger text makes the label longer, and the pair stays centred.
    f.engine.GetAccessibility().TextScale = Accessibility::LARGER_TEXT_SCALE;
    f.Draw();
    EXPECT_NEAR(Placed(label).width / normal, 1.25f, 0.06f);
    pairIsCentred();

    // Too long for the room: the label takes what the icon leaves.
    text->SetText("A caption far too long for any button of this size");
    f.Draw();
    EXPECT_NEAR(Placed(label).width, 600 - 80 - 20, 0.5f);
    // Icon, spacing and label now fill 80 + 20 + 500 = 600, so centring has nothing to share out
    // and the run starts at the row's edge.
    EXPECT_NEAR(Placed(icon).x, 0, 0.5f);
}

} // namespace
} // namespace engine::testing
