// What is drawn over what: hierarchy and sibling order, canvas sort order,
// inactive objects and disabled graphics, UiGroup alpha, RectMask clips and DrawAbove lifts.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "engine/ui/DrawAbove.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRenderSystem.h"

namespace engine::testing {
namespace {

// Expected pixels as 8-bit colours, compared exactly. BLACK is also what shows where nothing was
// drawn, since the fixture sets a black background.
const Color32 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, BLACK{0, 0, 0, 255};

Image* Solid(SceneObject* o, Color c) {
    auto* image = o->AddComponent<Image>();
    image->Color = c;
    return image;
}

// Child covers 100 to 200 both ways inside Back, and Front starts at x 200, so (150, 150) sets
// child against parent while (300, 300) lies in both Back and Front.
TEST(DrawOrder, LaterSiblingsAndChildrenAreOnTop) {
    DrawFixture f;
    auto* back = f.Box("Back", {0, 0}, {400, 400});
    Solid(back, Color::red);
    auto* child = f.Box("Child", {100, 100}, {100, 100}, back);
    Solid(child, Color::blue);
    auto* front = f.Box("Front", {200, 0}, {400, 400});
    Solid(front, Color::green);
    f.Draw();
    EXPECT_EQ(f.At({50, 50}), RED);
    EXPECT_EQ(f.At({150, 150}), BLUE) << "a child over its parent";
    EXPECT_EQ(f.At({300, 300}), GREEN) << "the later sibling wins where they overlap";

    // Front now comes before Back among the canvas's children, so Back covers (300, 300) although
    // it was created first.
    front->SetAsFirstSibling();
    f.Draw();
    EXPECT_EQ(f.At({300, 300}), RED) << "sibling order, not creation order";
}

// Each skipped object has a child that shows how far the skip spreads: an inactive object hides
// its subtree, while a disabled Image or a missing UiRect drops only that object's own picture.
TEST(DrawOrder, InactiveObjectsDisabledGraphicsAndObjectsWithoutRectsAreSkipped) {
    DrawFixture f;
    auto* inactive = f.Box("Inactive", {0, 0}, {200, 200});
    Solid(inactive, Color::red);
    Solid(f.Box("UnderInactive", {0, 0}, {100, 100}, inactive), Color::blue);
    inactive->SetActive(false);
    auto* disabled = f.Box("Disabled", {300, 0}, {200, 200});
    // Only the Image is switched off; the object stays active. (350, 50) falls on its child, (450,
    // 150) on Disabled beyond the child.
    Solid(disabled, Color::red)->SetEnabled(false);
    Solid(f.Box("UnderDisabled", {0, 0}, {100, 100}, disabled), Color::blue);
    // Made without Box, which would add a UiRect. (800, 800) lies outside the other boxes, so red
    // there would mean the Image had filled the canvas.
    auto* bare = f.root->CreateChild("NoRect");
    Solid(bare, Color::red);
    Solid(f.Box("UnderBare", {600, 0}, {100, 100}, bare), Color::green);
    f.Draw();
    EXPECT_EQ(f.At({50, 50}), BLACK);
    EXPECT_EQ(f.At({150, 150}), BLACK);
    EXPECT_EQ(f.At({350, 50}), BLUE) << "children of a disabled graphic still draw";
    EXPECT_EQ(f.At({450, 150}), BLACK);
    EXPECT_EQ(f.At({800, 800}), BLACK) << "an object without a UiRect draws nothing";
    EXPECT_EQ(f.At({650, 50}), GREEN) << "its children are placed in the parent's rect";
}

// Child positions count from the parent's top-left corner: Tile covers y 0 to 200 on the canvas,
// and the board, starting at y 100, cuts off its upper half.
TEST(DrawOrder, ARectMaskKeepsWhatIsBelowItInsideItsRect) {
    DrawFixture f;
    auto* board = f.Box("Board", {100, 100}, {400, 400});
    board->AddComponent<RectMask>();
    // A tile sliding in from above, half on the board.
    Solid(f.Box("Tile", {100, -100}, {100, 200}, board), Color::green);
    // On the canvas Inner spans x 200 to 400 and y 100 to 300, and Wide x 300 to 600 and y 200 to
    // 500. What remains of Wide is x 300 to 400 by y 200 to 300.
    auto* inner = f.Box("Inner", {100, 0}, {200, 200}, board);
    inner->AddComponent<RectMask>();
    // Out of the inner mask to the right, and out of the board below.
    Solid(f.Box("Wide", {100, 100}, {300, 300}, inner), Color::blue);
    // Drawn after the masked tree and over its edge: not clipped.
    Solid(f.Box("After", {0, 0}, {100, 100}), Color::red);
    f.Draw();
    EXPECT_EQ(f.At({250, 150}), GREEN);
    EXPECT_EQ(f.At({250, 50}), BLACK) << "above the board";
    EXPECT_EQ(f.At({350, 250}), BLUE);
    EXPECT_EQ(f.At({450, 250}), BLACK) << "out of the inner rect, though on the board";
    EXPECT_EQ(f.At({350, 350}), BLACK) << "below the inner rect";
    EXPECT_EQ(f.At({50, 50}), RED) << "a later sibling is drawn whole";
    // Board and Inner have no Image, so the list holds Tile, Wide and After. The size is asserted
    // before items[2] is read; no clip there shows that a mask ends with its subtree.
    std::vector<UiRenderSystem::DrawItem> items;
    UiRenderSystem::Get()->CollectDrawOrder(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[2].Clip.has_value());

    board->GetComponent<RectMask>()->SetEnabled(false);
    inner->GetComponent<RectMask>()->SetEnabled(false);
    f.Draw();
    EXPECT_EQ(f.At({250, 50}), GREEN) << "a disabled mask clips nothing";
}

// Up counts parents: from the pop, 1 is its brick, 2 the board and 3 the canvas's object. A lifted
// pop is drawn after the rest of that ancestor's subtree, but before whatever follows the
// ancestor.
TEST(DrawOrder, ADrawAboveLiftsItsSubtreeOverTheRestOfAnAncestorOnly) {
    DrawFixture f;
    // Three bricks in a row, each with a pop reaching over the next one, and a
    // popup after the board over part of the middle pop.
    auto* board = f.Box("Board", {0, 0}, {600, 200});
    std::vector<SceneObject*> pops;
    for (int i = 0; i < 3; ++i) {
        auto* brick = f.Box("Brick" + std::to_string(i), {i * 200.0f, 0}, {200, 200}, board);
        Solid(brick, Color::red);
        pops.push_back(f.Box("Pop", {150, 50}, {100, 100}, brick));
        Solid(pops.back(), Color::blue);
    }
    Solid(f.Box("Popup", {400, 120}, {100, 80}), Color::green);
    auto* lift = pops[1]->AddComponent<DrawAbove>();
    lift->Up = 2;
    // Pop 1 covers x 350 to 450 and y 50 to 150, and brick 2 starts at x 400, so both points lie
    // on both. Only (425, 140) is also on Popup.
    const Vector2 overNext{425, 80}, underPopup{425, 140};
    struct Case {
        const char* what;
        int up;
        bool enabled;
        Color32 overNext, underPopup;
    };
    // Up 1 changes nothing visible, because the pop is its brick's only child and brick 2 still
    // follows. Up 9 is more than the tree is deep and acts like the top of the canvas.
    const Case cases[] = {
        {"over the board's other bricks, under what follows the board", 2, true, BLUE, GREEN},
        {"over its own brick's other children only", 1, true, RED, GREEN},
        {"past the canvas: over the whole canvas", 9, true, BLUE, BLUE},
        {"disabled: where it stands", 2, false, RED, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lift->Up = c.up;
        lift->SetEnabled(c.enabled);
        f.Draw();
        EXPECT_EQ(f.At(overNext), c.overNext);
        EXPECT_EQ(f.At(underPopup), c.underPopup);
        EXPECT_EQ(f.At({225, 80}), RED) << "the first pop, not lifted, stays under the next brick";
        EXPECT_EQ(f.At({50, 50}), RED);
        // What is hit is what is seen on top.
        std::vector<RaycastResult> hits;
        // The raycast takes a screen point, hence the conversion. The pop must be the first hit in
        // exactly the cases where its blue is expected, and must not be first where brick 2's red
        // is.
        UiRaycaster::RaycastAllCanvases(f.canvas->CanvasToScreen(overNext), hits);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().Object == pops[1], c.overNext == BLUE);
    }
}

TEST(DrawOrder, CanvasesDrawBySortOrder) {
    DrawFixture f;
    Solid(f.Box("First", {0, 0}, {200, 200}), Color::red);
    auto* overlay = f.engine.CreateObject("Overlay");
    auto* overlayCanvas = overlay->AddComponent<Canvas>();
    auto* item = overlay->CreateChild("Item");
    item->AddComponent<UiRect>()->SetRect({0, 0}, {0, 0}, {0, 0}, {200, 200});
    Solid(item, Color::green);
    f.Draw();
    EXPECT_EQ(f.At({100, 100}), GREEN) << "equal orders: the later canvas on top";
    f.canvas->SortOrder = 5;
    f.Draw();
    EXPECT_EQ(f.At({100, 100}), RED);
    overlayCanvas->SetEnabled(false);
    // At -5 the first canvas would lie under the overlay if that were still drawn, so red here
    // comes from the disabling and not from the order.
    f.canvas->SortOrder = -5;
    f.Draw();
    EXPECT_EQ(f.At({100, 100}), RED) << "a disabled canvas draws nothing";
}

// Quarter gets 0.5 * 0.5 = 0.25, and 255 * 0.25 is about 64 over black. HalfTint hangs under Outer
// only, so its 0.25 is one group alpha times its tint alpha.
TEST(DrawOrder, GroupAlphaMultipliesDownTheHierarchy) {
    DrawFixture f;
    auto* outer = f.Box("Outer", {0, 0}, {1080, 1920});
    outer->AddComponent<UiGroup>()->Alpha = 0.5f;
    auto* inner = f.Box("Inner", {0, 0}, {1080, 1920}, outer);
    inner->AddComponent<UiGroup>()->Alpha = 0.5f;
    Solid(f.Box("Quarter", {0, 0}, {200, 200}, inner), Color::white);
    auto* alone = f.Box("Alone", {300, 0}, {200, 200}, inner);
    auto* ignoring = alone->AddComponent<UiGroup>();
    ignoring->IgnoreParentGroups = true;
    ignoring->Alpha = 1.0f;
    Solid(alone, Color::white);
    auto* tinted = f.Box("HalfTint", {600, 0}, {200, 200}, outer);
    Solid(tinted, Color(1, 1, 1, 0.5f));
    f.Draw();
    EXPECT_TRUE(Near(f.At({100, 100}), {64, 64, 64, 255})) << "0.5 * 0.5 of white over black";
    EXPECT_EQ(f.At({400, 100}), Color32(255, 255, 255, 255)) << "a group that ignores its parents";
    EXPECT_TRUE(Near(f.At({700, 100}), {64, 64, 64, 255})) << "tint alpha times group alpha";

    auto* quarter = f.root->FindDeep("Quarter");
    EXPECT_FLOAT_EQ(UiGroup::EffectiveAlpha(quarter), 0.25f);
    EXPECT_FLOAT_EQ(UiGroup::EffectiveAlpha(alone), 1.0f);
    EXPECT_FLOAT_EQ(UiGroup::EffectiveAlpha(nullptr), 1.0f);
}

TEST(DrawOrder, GroupFlagsAreInheritedUntilAGroupIgnoresItsParents) {
    DrawFixture f;
    auto* panel = f.Box("Panel", {0, 0}, {100, 100});
    auto* group = panel->AddComponent<UiGroup>();
    auto* button = f.Box("Button", {0, 0}, {10, 10}, panel);
    auto* nested = f.Box("Nested", {0, 0}, {10, 10}, button);
    EXPECT_TRUE(UiGroup::IsInteractable(nested));
    EXPECT_TRUE(UiGroup::IsBlockingRaycasts(nested));
    group->Interactable = false;
    group->BlocksRaycasts = false;
    EXPECT_FALSE(UiGroup::IsInteractable(nested));
    EXPECT_FALSE(UiGroup::IsBlockingRaycasts(nested));
    // The new group's own flags are still true, so the false result comes from Panel: flags
    // combine up the parents until a group ignores those above it.
    auto* own = button->AddComponent<UiGroup>();
    EXPECT_FALSE(UiGroup::IsInteractable(nested)) << "any false above wins";
    own->IgnoreParentGroups = true;
    EXPECT_TRUE(UiGroup::IsInteractable(nested));
    EXPECT_TRUE(UiGroup::IsBlockingRaycasts(nested));
    // Switching the group off also drops its IgnoreParentGroups, so Panel's false reaches Nested
    // again.
    own->SetEnabled(false);
    EXPECT_FALSE(UiGroup::IsInteractable(nested)) << "a disabled group does not count";
}

TEST(DrawOrder, CollectedDrawOrderMatchesWhatIsDrawn) {
    DrawFixture f;
    auto* a = f.Box("A", {0, 0}, {10, 10});
    Solid(a, Color::red);
    Solid(f.Box("A1", {0, 0}, {10, 10}, a), Color::red);
    Solid(f.Box("B", {0, 0}, {10, 10}), Color::red);
    std::vector<UiRenderSystem::DrawItem> items;
    // The order can be collected without drawing a frame first. A parent comes before its
    // children, and its whole subtree before the next sibling.
    UiRenderSystem::Get()->CollectDrawOrder(items);
    std::vector<std::string> names;
    for (auto& item : items)
        names.push_back(item.Item->GetSceneObject().Name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B"}));
}

} // namespace
} // namespace engine::testing
