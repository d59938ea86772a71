// Where UiRects land on screen: anchors, pivot, size, nested scale, the
// canvas's letterboxing, and the conversions between screen and local points.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "engine/automation/UiLocator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderSystem.h"

namespace engine::testing {
namespace {

// Compares the four parts separately, so a failure shows which one is off. The tolerance absorbs
// float rounding from the scale and anchor sums.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Position is the pivot's offset from the anchors and Size is what gets added to the span between
// them, so Size is the real size only where both anchors coincide. In the inset case the span is
// the full canvas and -80 leaves 1080 - 80 = 1000 by 1920 - 80 = 1840, centred at 40, 40. Y grows
// downwards, so a negative y moves a rect up.
struct PlacementCase {
    const char* Name;
    Vector2 AnchorMin, AnchorMax, Pivot, Position, Size;
    Rect Expected; // screen pixels at scale 1
};

TEST(LayoutRect, AnchorsPivotAndSizePlaceTheRectInsideTheCanvas) {
    const PlacementCase cases[] = {
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"bottom-right, moved up-left", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
        {"pivot right on the top edge",
         {0.5f, 0},
         {0.5f, 0},
         {1, 0},
         {0, 100},
         {200, 100},
         {340, 100, 200, 100}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}, {40, 40, 1000, 1840}},
        {"stretched across, fixed height",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-100, 80},
         {50, 920, 980, 80}},
        {"stretched, offset", {0, 0}, {1, 0}, {0, 0}, {30, 5}, {-60, 120}, {30, 5, 1020, 120}},
    };
    // The window has the reference size, which makes the scale 1 and the offset zero, so canvas
    // units and screen pixels are the same numbers.
    DrawFixture f(1080, 1920);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* rect = f.root->CreateChild(c.Name)->AddComponent<UiRect>();
        rect->AnchorMin = c.AnchorMin;
        rect->AnchorMax = c.AnchorMax;
        rect->Pivot = c.Pivot;
        rect->AnchoredPosition = c.Position;
        rect->SizeDelta = c.Size;
        // No frame runs between setting the fields and reading the rect: the result has to follow
        // from the current values.
        ExpectRect(rect->ScreenRect(), c.Expected);
        // Position is the pivot's point on screen and not the corner: the centred case gives (540,
        // 960) for a rect that starts at (440, 910).
        EXPECT_TRUE(Vector2::Approximately(rect->Position(), c.Expected.NormalizedToPoint(c.Pivot), 0.01f));
        // Local rect: the pivot at the origin.
        ExpectRect(rect->Rect(), {-c.Pivot.x * c.Expected.width, -c.Pivot.y * c.Expected.height,
                                  c.Expected.width, c.Expected.height});
    }
}

TEST(LayoutRect, StretchHelperMatchesInsets) {
    DrawFixture f(1080, 1920);
    auto* rect = f.root->CreateChild("Bar")->AddComponent<UiRect>();
    // An uneven pivot, set before the helper runs, shows that the insets alone decide the edges.
    rect->Pivot = {0.2f, 0.7f};
    // The insets go left, top, right, bottom, each measured from its anchor edge, and negative
    // values reach outside. Both vertical anchors lie on the bottom edge at 1920, so the top is
    // 1920 - 150 = 1770 and the bottom 1920 - 20 = 1900; the width is 1080 - 10 - 30 = 1040.
    rect->SetStretch({0, 1}, {1, 1}, 10, -150, 30, 20); // a strip 130 high above the bottom edge
    ExpectRect(rect->ScreenRect(), {10, 1770, 1040, 130});
}

TEST(LayoutRect, NestedScaleScalesChildrenAboutTheParentsPivot) {
    DrawFixture f(1080, 1920);
    auto* parent = f.Box("Parent", {100, 200}, {400, 400});
    // The parent's pivot is its top-left corner, so doubling it keeps that corner at (100, 200)
    // and grows it to the right and down.
    parent->GetComponent<UiRect>()->LocalScale = {2, 2, 1};
    // The pivot lands at 100 + 2 * 210 = 520 across and 200 + 2 * 200 = 600 down. The doubled size
    // of 200 lies around that point, which puts the corner at (420, 500).
    auto* child = f.Element("Child", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {100, 100}, parent);
    auto* grandchild = f.Box("Grandchild", {0, 0}, {10, 10}, child);
    grandchild->GetComponent<UiRect>()->LocalScale = {0.5f, 3, 1};

    ExpectRect(parent->GetComponent<UiRect>()->ScreenRect(), {100, 200, 800, 800});
    // Child pivot at (210, 200) in the parent, doubled from the parent's corner.
    ExpectRect(child->GetComponent<UiRect>()->ScreenRect(), {420, 500, 200, 200});
    // Scales multiply: 2 * 0.5 across, 2 * 3 down; the corner is the child's top-left.
    ExpectRect(grandchild->GetComponent<UiRect>()->ScreenRect(), {420, 500, 10, 60});
}

// Scale is the smaller of width / 1080 and height / 1920, so the whole layout fits. Offset is half
// of what is left over, expected in whole pixels: at 1080 x 1080 the layout is 607.5 wide, and
// half of the remaining 472.5 is 236.25, given as 236.
struct ShapeCase {
    int Width, Height;
    float Scale;
    Vector2 Offset;
};

TEST(LayoutRect, CanvasLetterboxesTheReferenceLayoutAtOtherWindowShapes) {
    const ShapeCase shapes[] = {
        {540, 960, 0.5f, {0, 0}},
        {1080, 1080, 0.5625f, {236, 0}},           // square: bars left and right
        {1000, 2000, 1000.0f / 1080.0f, {0, 111}}, // taller: bars above and below
        {1920, 1080, 0.5625f, {656, 0}},           // landscape
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s.Width) + " x " + std::to_string(s.Height));
        DrawFixture f(s.Width, s.Height);
        EXPECT_NEAR(f.canvas->ScaleFactor(), s.Scale, 1e-5f);
        ExpectRect(f.canvas->ScreenRect(), {s.Offset.x, s.Offset.y, 1080 * s.Scale, 1920 * s.Scale});
        // A tenth of the layout from its corner and a fifth of its size, so both the offset and
        // the scale have to reach the child.
        auto* box = f.Box("Box", {108, 192}, {216, 384});
        ExpectRect(box->GetComponent<UiRect>()->ScreenRect(),
                   {s.Offset.x + 108 * s.Scale, s.Offset.y + 192 * s.Scale, 216 * s.Scale, 384 * s.Scale});
        // An arbitrary point off the centre, so a lost offset or swapped axes in either direction
        // would show up.
        Vector2 p{333, 1444};
        EXPECT_TRUE(Vector2::Approximately(f.canvas->ScreenToCanvas(f.canvas->CanvasToScreen(p)), p, 1e-3f));
    }
}

TEST(LayoutRect, LetterboxBarsShowTheBackgroundAndResizingFollows) {
    // The layout covers x from 236 to about 843 here, so the samples at 100 and 1000 fall into the
    // bars.
    DrawFixture f(1080, 1080);
    auto* fill = f.root->CreateChild("Fill");
    fill->AddComponent<UiRect>()->SetFill();
    fill->AddComponent<Image>()->Color = Color::white;
    f.Draw();
    EXPECT_EQ(f.Pixel(100, 540), Color32(0, 0, 0, 255)) << "left bar";
    EXPECT_EQ(f.Pixel(540, 540), Color32(255, 255, 255, 255)) << "inside the layout";
    EXPECT_EQ(f.Pixel(1000, 540), Color32(0, 0, 0, 255)) << "right bar";

    // Width now limits the scale: 600 / 1080 against 1200 / 1920. The layout becomes about 1067
    // high, which leaves bars of about 67 at the top and bottom and none at the sides.
    ASSERT_TRUE(f.display->Resize(600, 1200));
    // The new scale is there before the next draw.
    EXPECT_NEAR(f.canvas->ScaleFactor(), 0.5555556f, 1e-5f);
    f.Draw();
    EXPECT_EQ(f.Pixel(300, 20), Color32(0, 0, 0, 255)) << "top bar";
    EXPECT_EQ(f.Pixel(300, 600), Color32(255, 255, 255, 255));
    EXPECT_EQ(f.Pixel(5, 600), Color32(255, 255, 255, 255)) << "full width";
}

TEST(LayoutRect, ScreenPointsConvertToLocalPointsAndBack) {
    DrawFixture f(540, 960); // scale 0.5
    auto* parent = f.Box("Parent", {100, 100}, {400, 400});
    parent->GetComponent<UiRect>()->LocalScale = {2, 2, 1};
    auto* child =
        f.Element("Child", {0, 0}, {0.5f, 0.5f}, {50, 50}, {100, 60}, parent)->GetComponent<UiRect>();
    // Child pivot: canvas (100, 100) + 2 * (50, 50) = (200, 200) -> screen (100, 100); one unit is 1 pixel.
    EXPECT_TRUE(Vector2::Approximately(child->Position(), {100, 100}, 1e-3f));

    Vector2 local;
    // The canvas scale of 0.5 and the parent's 2 cancel out, so the local point is the plain
    // distance from the pivot: (130 - 100, 90 - 100) = (30, -10).
    ASSERT_TRUE(child->ScreenPointToLocalPoint({130, 90}, local));
    EXPECT_TRUE(Vector2::Approximately(local, {30, -10}, 1e-3f));
    EXPECT_TRUE(Vector2::Approximately(child->LocalPointToScreen(local), {130, 90}, 1e-3f));

    // The child covers x 50 to 150 and y 70 to 130. The left and top edges belong to it and the
    // right edge does not, so two rects side by side never both claim a point on their shared
    // edge.
    EXPECT_TRUE(child->ContainsScreenPoint({100, 100}));
    EXPECT_TRUE(child->ContainsScreenPoint({50, 70})) << "top-left corner is inside";
    EXPECT_FALSE(child->ContainsScreenPoint({150, 100})) << "right edge is outside";
    EXPECT_FALSE(child->ContainsScreenPoint({100, 131}));

    // A scale of zero on one axis has no inverse, so the conversion has to report failure, and the
    // hit test must then answer no even for the pivot's own point.
    child->LocalScale = {0, 1, 1};
    EXPECT_FALSE(child->ScreenPointToLocalPoint({100, 100}, local)) << "scaled to nothing";
    EXPECT_FALSE(child->ContainsScreenPoint({100, 100}));
}

TEST(LayoutRect, SetPositionPutsThePivotOnTheScreenPoint) {
    DrawFixture f(540, 960);
    auto* parent = f.Element("Parent", {1, 1}, {1, 1}, {-20, -20}, {300, 300});
    // Different scales across and down, under an anchor away from the origin, mean that
    // SetPosition has to undo the whole chain of parents and not just subtract an offset.
    parent->GetComponent<UiRect>()->LocalScale = {1.5f, 0.5f, 1};
    auto* child = f.Element("Child", {0.25f, 0}, {0.75f, 0}, {0, 0}, {0, 80}, parent)->GetComponent<UiRect>();
    // Measured once before the moves, so each target is compared with the untouched size.
    Vector2 size = child->ScreenRect().Size();
    // Points near two opposite corners and one between pixels; each call starts from where the
    // previous one left the child.
    for (Vector2 target : {Vector2{10, 10}, Vector2{270.5f, 480.25f}, Vector2{530, 950}}) {
        child->SetPosition(target);
        EXPECT_TRUE(Vector2::Approximately(child->Position(), target, 1e-3f));
        EXPECT_TRUE(Vector2::Approximately(child->ScreenRect().Size(), size, 1e-3f)) << "size is kept";
    }
    EXPECT_EQ(child->GetCanvas(), f.canvas);
}

TEST(LayoutRect, ANestedCanvasIsPlacedAlikeByDrawingRectsRayCastsAndAutomation) {
    // Letterboxed (bars left and right) so the canvas origin is not the screen's.
    DrawFixture f(800, 900);
    // The window's scale is 900 / 1920 = 0.46875 and the panel adds 0.8, so the badge is reached
    // through an offset, two scales and a nested canvas. Leaving any of them out on one route
    // makes the routes disagree.
    auto* panel = f.Element("Panel", {1, 1}, {1, 1}, {-40, -60}, {500, 700});
    panel->GetComponent<UiRect>()->LocalScale = {0.8f, 0.8f, 1};
    // A canvas inside the panel: drawn as part of the outer canvas, placed by its own rect.
    auto* inner = f.Element("Inner", {0, 0}, {0, 0}, {50, 70}, {300, 400}, panel);
    inner->AddComponent<Canvas>();
    auto* badge = f.Element("Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -30}, {120, 80}, inner);
    badge->AddComponent<Image>()->Color = Color::red;

    // The rect from the draw walk is the reference that the pixel, the UiRect, the locator and the
    // ray cast are compared with below.
    std::vector<UiRenderSystem::DrawItem> items;
    UiRenderSystem::Get()->CollectDrawOrder(items);
    // The badge is the only object with an Image; the panel and both canvases add no item. The
    // check is fatal because the first item is read next.
    ASSERT_EQ(items.size(), 1u);
    Rect drawn = items[0].ScreenRect;
    f.Draw();
    Color32 red = Color::red.ToColor32();
    EXPECT_TRUE(Near(f.Pixel(drawn.Center()), red)) << "the picture is where the walk put it";

    auto* rect = badge->GetComponent<UiRect>();
    ExpectRect(rect->ScreenRect(), drawn);
    // The two differ inside a nested canvas: the root is the outermost one, while GetCanvas gives
    // the nearest one above the rect.
    EXPECT_EQ(rect->GetRootCanvas(), f.canvas);
    EXPECT_EQ(rect->GetCanvas(), inner->GetComponent<Canvas>());
    Vector2 local;
    ASSERT_TRUE(rect->ScreenPointToLocalPoint(drawn.Center(), local));
    // The pivot is the middle of the badge, so this centre is the local origin.
    EXPECT_TRUE(Vector2::Approximately(local, rect->Rect().Center(), 1e-3f));

    auto centre = UiLocator::FindCentre("Badge");
    ASSERT_TRUE(centre.has_value());
    EXPECT_TRUE(Vector2::Approximately(*centre, drawn.Center(), 1e-3f));
    auto hits = EventSystem::Get()->RaycastAll(drawn.Center());
    ASSERT_FALSE(hits.empty());
    // The first hit is the one that would receive the event.
    EXPECT_EQ(hits.front().Object.Get(), badge);

    // Only the outer canvas decides whether it is drawn and found.
    inner->GetComponent<Canvas>()->SetEnabled(false);
    // Disabling the inner canvas leaves the badge findable; after the outer one is disabled the
    // locator returns no value.
    EXPECT_TRUE(UiLocator::FindCentre("Badge").has_value());
    f.canvas->SetEnabled(false);
    EXPECT_FALSE(UiLocator::FindCentre("Badge").has_value());
}

TEST(LayoutRect, WithoutADisplayTheLayoutIsAtScaleOne) {
    Engine engine;
    auto* root = engine.CreateObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    auto* rect = root->CreateChild("Box")->AddComponent<UiRect>();
    rect->SetRect({1, 1}, {1, 1}, {0, 0}, {100, 100});
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
    // Without a display the canvas keeps its reference size, so the bottom-right corner is at
    // (1080, 1920) and the box starts 100 before it on both axes.
    ExpectRect(rect->ScreenRect(), {980, 1820, 100, 100});
    engine.StepFrames(2); // nothing to draw to, nothing breaks
}

} // namespace
} // namespace engine::testing
