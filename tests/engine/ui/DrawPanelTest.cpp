// RoundedRect panels: fill, rounded corners, border and soft shadow.
#include <gtest/gtest.h>

#include <cmath>

#include "DrawFixture.h"
#include "engine/render/ShapeCache.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine::testing {
namespace {

TEST(DrawPanel, FillBorderRoundCornersAndShadow) {
    DrawFixture f;
    f.render->BackgroundColor = Color::white;
    // Screen (50, 50) to (250, 200): radius 16 px, border 3 px at scale 0.5.
    auto* panel = f.Box("Panel", {100, 100}, {400, 300})->AddComponent<RoundedRect>();
    panel->Shadow = false;
    f.Draw();
    const Color32 cream{0xFF, 0xF6, 0xE5, 255}, border{0xE8, 0xD3, 0xAE, 255}, white{255, 255, 255, 255};
    EXPECT_EQ(f.Pixel(150, 125), cream);
    // The border covers x = 50 to 53, so 51 is on it and 55 is already fill. At the bottom it
    // covers 197 to 200, which holds 198.
    EXPECT_EQ(f.Pixel(51, 125), border) << "left edge";
    EXPECT_EQ(f.Pixel(150, 198), border) << "bottom edge";
    EXPECT_EQ(f.Pixel(55, 125), cream) << "inside the border";
    // The corner's circle is centred 16 px in, at (66, 66). This pixel is about 20 px from there,
    // more than the radius, so the background shows.
    EXPECT_EQ(f.Pixel(51, 51), white) << "outside the rounded corner";
    EXPECT_EQ(f.Pixel(249, 199), white);
    EXPECT_EQ(f.Pixel(150, 202), white) << "no shadow";

    panel->Shadow = true;
    f.Draw();
    // Two pixels below the panel. Black at 20 % over white would give 204, and the soft edge makes
    // it lighter, so the limits leave room on both sides.
    Color32 below = f.Pixel(150, 202);
    EXPECT_LT(below.r, 250) << "shadow under the bottom edge";
    EXPECT_GT(below.r, 180) << "soft: black at 20 %";
    // 15 px above the top edge.
    EXPECT_EQ(f.Pixel(150, 35), white) << "the shadow falls down, not up";
}

TEST(DrawPanel, ColoursAndRadiusAreTheCallersAndZeroBorderIsAllFill) {
    DrawFixture f;
    auto* button = f.Box("Button", {0, 0}, {400, 200})->AddComponent<RoundedRect>();
    button->SetColors(Color::FromHex("#FF9F1C"), Color::FromHex("#E0820A"));
    // With no border the second colour must not show anywhere, not even on the outermost pixels,
    // which (1, 1) checks.
    button->BorderWidth = 0;
    button->CornerRadius = 0;
    button->Shadow = false;
    f.Draw();
    EXPECT_EQ(f.Pixel(1, 1), Color32(0xFF, 0x9F, 0x1C, 255)) << "square corner, no border";
    EXPECT_EQ(f.Pixel(100, 50), Color32(0xFF, 0x9F, 0x1C, 255));
    // The box ends at 200 px, so this is the first column but one outside it.
    EXPECT_EQ(f.Pixel(201, 50), Color32(0, 0, 0, 255));
}

TEST(DrawPanel, ASizeChangeReusesTheTexturesALookChangeMakesNew) {
    DrawFixture f;
    f.render->BackgroundColor = Color::white;
    auto* object = f.Box("Panel", {100, 100}, {400, 300});
    auto* panel = object->AddComponent<RoundedRect>();
    ShapeCache& shapes = f.display->GetRenderer().Shapes();
    f.Draw();
    int rasters = shapes.RasterCount();
    EXPECT_EQ(rasters, 1);
    f.Draw();
    EXPECT_EQ(shapes.RasterCount(), rasters) << "drawn again from the cache";

    // Wider and taller by whole pixels: the corners and edges stay, the middle stretches.
    object->GetComponent<UiRect>()->SizeDelta = {600, 340};
    // 600 x 340 units are 300 x 170 px, so the panel now ends at (350, 220). With a 3 px border, x
    // = 348 and y = 218 lie on the moved edges.
    f.Draw();
    EXPECT_EQ(shapes.RasterCount(), rasters);
    const Color32 cream{0xFF, 0xF6, 0xE5, 255}, border{0xE8, 0xD3, 0xAE, 255};
    EXPECT_EQ(f.Pixel(200, 150), cream);
    EXPECT_EQ(f.Pixel(348, 150), border) << "the right edge followed the size";
    EXPECT_EQ(f.Pixel(200, 218), border) << "the bottom edge followed the size";

    panel->Color = Color::FromHex("#FF9F1C");
    f.Draw();
    // The fill colour is baked into the raster, so a new colour needs a new one, unlike a new
    // size.
    EXPECT_EQ(shapes.RasterCount(), rasters + 1);
    EXPECT_EQ(f.Pixel(200, 150), Color32(0xFF, 0x9F, 0x1C, 255));
}

TEST(DrawPanel, AlphaFadesTheWholeShapeAndTinyOrEmptyShapesAreSafe) {
    DrawFixture f;
    f.render->BackgroundColor = Color::white;
    auto* object = f.Box("Panel", {100, 100}, {400, 300});
    auto* panel = object->AddComponent<RoundedRect>();
    panel->Shadow = false;
    panel->SetColors(Color::black, Color::black);
    object->AddComponent<UiGroup>()->Alpha = 0.5f;
    f.Draw();
    Color32 middle = f.Pixel(150, 125);
    EXPECT_NEAR(middle.r, 128, 2) << "half way to the white behind";

    // Smaller than its own corners and border, then nothing at all.
    for (Vector2 size : {Vector2{3, 2}, Vector2{0.5f, 40}, Vector2{0, 0}}) {
        object->GetComponent<UiRect>()->SizeDelta = size;
        f.Draw();
        // The sample was in the middle of the large panel. It must be plain background now, with
        // nothing left of the old shape or stretched out from the small one.
        EXPECT_EQ(f.Pixel(150, 125), Color32(255, 255, 255, 255)) << size.x << " x " << size.y;
    }
}

TEST(DrawPanel, ALargeDiscIsRoundAndSolidAtFullAndHalfAlpha) {
    // Too round to stretch: drawn as one picture whose opaque middle goes unblended.
    for (float alpha : {1.0f, 0.5f}) {
        // A fresh fixture for each alpha, so the second round cannot reuse a raster cached by the
        // first.
        DrawFixture f;
        f.render->BackgroundColor = Color::white;
        auto* object = f.Box("Disc", {0, 0}, {400, 400});
        auto* disc = object->AddComponent<RoundedRect>();
        disc->SetColors(Color::black, Color::black);
        // Half the box size, which turns the square into a circle of radius 100 px around (100,
        // 100).
        disc->CornerRadius = 200;
        disc->Shadow = false;
        object->AddComponent<UiGroup>()->Alpha = alpha;
        f.Draw();
        // Half of 255 is 127.5, so the tolerance of 1 accepts either rounding.
        uint8_t inside = alpha == 1.0f ? 0 : 127;
        // Points inside the circle, some near its rim: (60, 170) is about 81 px from the centre.
        for (Vector2 p : {Vector2{100, 100}, Vector2{100, 5}, Vector2{5, 100}, Vector2{190, 100}, Vector2{60, 170}})
            EXPECT_NEAR(f.Pixel(p).r, inside, 1) << alpha << " at " << p.x << ", " << p.y;
        // Points in the corners of the box. (25, 25) is the closest to the rim, about 106 px from
        // the centre against a radius of 100.
        for (Vector2 p : {Vector2{10, 10}, Vector2{190, 190}, Vector2{25, 25}})
            EXPECT_EQ(f.Pixel(p), Color32(255, 255, 255, 255)) << alpha << " outside at " << p.x << ", " << p.y;
    }
}

TEST(DrawPanel, AShapeFarLargerThanTheScreenKeepsOnlyWhatIsOnScreen) {
    DrawFixture f;
    f.render->BackgroundColor = Color::white;
    // A round hill a hundred screens wide whose top crosses the screen.
    auto* hill = f.Box("Hill", {-100000, 200}, {200000, 200000})->AddComponent<RoundedRect>();
    // In pixels this is a circle of radius 50000 whose top touches y = 100 at x = 0. At x = 100
    // the curve has dropped by only 0.1 px, so y = 150 is inside and y = 20 above.
    hill->CornerRadius = 100000;
    hill->SetColors(Color::black, Color::black);
    f.Draw();
    EXPECT_EQ(f.Pixel(100, 20), Color32(255, 255, 255, 255)) << "above the hill";
    EXPECT_EQ(f.Pixel(100, 150), Color32(0, 0, 0, 255)) << "on the hill";
    ShapeCache& shapes = f.display->GetRenderer().Shapes();
    // One screen of four-byte pixels, 540 * 960 * 4 = 2073600 bytes. Rasterising the full shape
    // would take vastly more.
    EXPECT_LE(shapes.ByteSize(), static_cast<size_t>(f.display->Width()) * f.display->Height() * 4);

    // Absurd sizes and places draw nothing odd and stay defined.
    for (Vector2 size : {Vector2{1e30f, 1e30f}, Vector2{std::nanf(""), 100}, Vector2{1e30f, 400}}) {
        hill->GetComponent<UiRect>()->SizeDelta = size;
        // No pixel is compared; the frame has to finish and its pixels must be readable.
        f.Draw();
    }

    // Wholly off screen: nothing made.
    hill->GetComponent<UiRect>()->SizeDelta = {200000, 200000};
    // 100000 units down is 50000 px, far below the 960 px screen.
    hill->GetComponent<UiRect>()->AnchoredPosition = {-100000, 100000};
    // Counted after the odd sizes above, which may have made rasters of their own, so that the
    // comparison covers just the next frame.
    int rasters = shapes.RasterCount();
    f.Draw();
    EXPECT_EQ(shapes.RasterCount(), rasters);
}

} // namespace
} // namespace engine::testing
