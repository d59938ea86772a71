// Images: pictures by name drawn at their size, tint and alpha, radial fill,
// aspect and native size, and the placeholder for what cannot be drawn.
#include <gtest/gtest.h>

#include <fstream>

#include "DrawFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/PictureCache.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

// Most samples are compared exactly, so the points are chosen well inside a flat area, away from
// smoothed edges.
const Color32 BLACK{0, 0, 0, 255}, WHITE{255, 255, 255, 255}, GREEN{0, 255, 0, 255},
    MAGENTA{255, 0, 255, 255};

// Pictures written for the test into an assets folder of its own.
class PictureFolder {
public:
    // Remembers the current assets root before replacing it, so that later tests find their own
    // pictures again.
    PictureFolder() : _previous(Assets::Root()) {
        std::filesystem::create_directories(_folder.path / "pictures");
        Assets::SetRoot(_folder.path);
    }
    // Runs before the members are destroyed, so the root no longer points at the scratch folder
    // when that folder is deleted.
    ~PictureFolder() { Assets::SetRoot(_previous); }

    void Write(const std::string& file, const std::string& content) {
        std::ofstream(_folder.path / "pictures" / file, std::ios::binary) << content;
    }
    // Writes a picture of one flat colour. The viewBox gives the native size and the rect fills it
    // completely, so any point inside the drawn picture has the fill colour.
    void Svg(const std::string& name, int width, int height, const std::string& fill) {
        Write(name + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                                 std::to_string(width) + " " + std::to_string(height) + "\"><rect width=\"" +
                                 std::to_string(width) + "\" height=\"" + std::to_string(height) +
                                 "\" fill=\"" + fill + "\"/></svg>");
    }

private:
    ScratchFolder _folder;
    std::filesystem::path _previous;
};

class DrawImage : public ::testing::Test {
protected:
    // Places an image by its top-left corner in reference units. The sprite is looked up by name
    // without an extension, so a test must write the file before calling this.
    Image* Picture(const std::string& name, Vector2 topLeft, Vector2 size) {
        auto* image = f.Box(name, topLeft, size)->AddComponent<Image>();
        image->SetSprite(Sprite::Load(name));
        return image;
    }

    // Declared before the display fixture on purpose: the assets root is in place when the display
    // is made, and the display is gone before the folder is removed.
    PictureFolder pictures;
    DrawFixture f;
};

TEST_F(DrawImage, PictureIsRasterisedAtTheSizeItIsDrawnAndCached) {
    pictures.Svg("Square", 100, 100, "#00FF00");
    auto* image = Picture("Square", {100, 100}, {300, 300});
    auto& cache = f.display->GetRenderer().Pictures();
    f.Draw();
    EXPECT_EQ(f.At({250, 250}), GREEN);
    EXPECT_EQ(f.At({90, 250}), BLACK);
    EXPECT_EQ(cache.RasterCount(), 1);
    // Asks with the pixel size that was drawn: 300 units at scale 0.5 are 150 px. The sprite and
    // the size together pick the raster.
    const Texture* raster = cache.Get(image->GetSprite(), 150, 150);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->Width(), 150) << "300 reference units at scale 0.5";
    f.Draw();
    EXPECT_EQ(cache.RasterCount(), 1) << "the second frame reuses the raster";
    // 500 units need a 250 px raster, so the 150 px one cannot serve. The box now reaches from 100
    // to 600, which puts the sample at 550 inside.
    image->GetComponent<UiRect>()->SizeDelta = {500, 500};
    f.Draw();
    EXPECT_EQ(cache.RasterCount(), 2) << "a new size is rasterised anew";
    EXPECT_EQ(f.At({550, 550}), GREEN);
}

TEST_F(DrawImage, TintAndAlphaMultiplyThePicture) {
    pictures.Svg("White", 10, 10, "#FFFFFF");
    auto* image = Picture("White", {0, 0}, {200, 200});
    // White times red at half alpha over black gives a red of about 128; Near allows for rounding
    // in the blend.
    image->Color = Color(1, 0, 0, 0.5f);
    f.Draw();
    EXPECT_TRUE(Near(f.At({100, 100}), {128, 0, 0, 255}));
}

TEST_F(DrawImage, PreserveAspectFitsAndCentresThePicture) {
    pictures.Svg("Wide", 100, 50, "#00FF00");
    auto* image = Picture("Wide", {0, 0}, {400, 400});
    // A 100 x 50 picture in a 400 x 400 box is scaled by 4 to 400 x 200 and centred, leaving 100
    // units free above and below. So y = 50 is background, while y = 200 is picture right up to
    // the sides.
    image->PreserveAspect = true;
    f.Draw();
    EXPECT_EQ(f.At({200, 50}), BLACK) << "above the fitted picture";
    EXPECT_EQ(f.At({200, 200}), GREEN);
    EXPECT_EQ(f.At({10, 200}), GREEN) << "full width";
    image->SetNativeSize();
    EXPECT_EQ(image->GetComponent<UiRect>()->Size(), Vector2(100, 50));
}

TEST_F(DrawImage, RadialFillSweepsClockwiseFromTheTop) {
    struct Case {
        // The share of the full turn that is drawn; the flags say which quarters of the box it
        // covers.
        float Amount;
        bool TopRight, BottomRight, BottomLeft, TopLeft;
    };
    const Case cases[] = {
        {0.0f, false, false, false, false}, {0.25f, true, false, false, false},
        {0.5f, true, true, false, false},   {0.75f, true, true, true, false},
        {1.0f, true, true, true, true},
    };
    pictures.Svg("Disc", 100, 100, "#00FF00");
    auto* plain = f.Box("Plain", {0, 0}, {400, 400})->AddComponent<Image>(); // a colour, no picture
    auto* picture = Picture("Disc", {500, 0}, {400, 400});
    // Both kinds of image get the same fill, because a plain colour and a picture must be cut
    // alike.
    plain->FillMethod = picture->FillMethod = FillMethod::Radial360;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Amount);
        plain->FillAmount = picture->FillAmount = c.Amount;
        f.Draw();
        // Left edge of each image with the colour it shows where it is filled.
        for (auto [x, on] : {std::pair{0.0f, WHITE}, std::pair{500.0f, GREEN}}) {
            // Offsets run from the box centre, 200 units in, with y down. (100, -100) is thus the
            // middle of the top-right quarter, which an amount of 0.25 covers and the other three
            // middles are not.
            auto drawn = [&](float dx, float dy) { return f.At({x + 200 + dx, 200 + dy}) == on; };
            EXPECT_EQ(drawn(100, -100), c.TopRight);
            EXPECT_EQ(drawn(100, 100), c.BottomRight);
            EXPECT_EQ(drawn(-100, 100), c.BottomLeft);
            EXPECT_EQ(drawn(-100, -100), c.TopLeft);
            // Just right of the top centre is the first part drawn.
            EXPECT_EQ(drawn(20, -180), c.Amount > 0.0f);
        }
    }
}

TEST_F(DrawImage, MissingPictureDrawsAPlaceholderAndWarnsOnce) {
    LogCapture log;
    // Five columns and four rows; i / 5 is a whole-number division, so i = 7 goes to column 2, row
    // 1, at (400, 200).
    for (int i = 0; i < 20; ++i)
        Picture("NoSuchPictureInDrawTest", {float(i % 5) * 200, float(i / 5) * 200}, {200, 200});
    for (int frame = 0; frame < 3; ++frame)
        f.Draw();
    // Twenty images over three frames ask for the same missing name, yet it is logged once.
    EXPECT_EQ(log.Count("NoSuchPictureInDrawTest"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Picture not found: NoSuchPictureInDrawTest"));
    EXPECT_FALSE(Sprite::Load("NoSuchPictureInDrawTest").IsValid());
    // The 4 x 4 checker: magenta in the top-left cell, white beside it.
    EXPECT_EQ(f.At({40, 40}), MAGENTA);
    // Each cell of a 200 unit box is 50 units wide, so x = 40 is in the first cell and x = 90 in
    // the second.
    EXPECT_EQ(f.At({90, 40}), WHITE);
}

TEST_F(DrawImage, PictureThatDoesNotParseWarnsAndDrawsThePlaceholder) {
    LogCapture log;
    pictures.Write("Scribble.svg", "this is not a picture");
    // A size that strtof reads but no picture has.
    pictures.Write("Endless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 inf 10\"></svg>");
    // Another element whose name starts like the root's (the rasteriser leaked on it).
    pictures.Write("Lookalike.svg", "<svgl viewBox=\"0 0 1 1\">\n");
    // A line break after the tag name is as valid as a space, so this one must load.
    pictures.Write("Wrapped.svg", "<svg\nviewBox=\"0 0 12 10\"><rect width=\"12\" height=\"10\"/></svg>");
    // A PNG header with its size, and nothing after: it only fails when decoded.
    pictures.Write("Torn.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x20\0\0\0\x20", 24));
    Picture("Scribble", {0, 0}, {200, 200});
    Picture("Torn", {400, 0}, {200, 200});
    Picture("Endless", {800, 0}, {200, 200});
    EXPECT_FALSE(Sprite::Load("Scribble").IsValid());
    EXPECT_FALSE(Sprite::Load("Endless").IsValid());
    EXPECT_FALSE(Sprite::Load("Lookalike").IsValid());
    EXPECT_EQ(Sprite::Load("Wrapped").NativeSize(), Vector2(12, 10));
    // The header alone makes the sprite valid and gives its size, 0x20 = 32 each way. The absent
    // image data is noticed at drawing time, which is why Torn passes here but still ends up as a
    // placeholder.
    EXPECT_TRUE(Sprite::Load("Torn").IsValid());
    EXPECT_EQ(Sprite::Load("Torn").NativeSize(), Vector2(32, 32));
    for (int frame = 0; frame < 3; ++frame)
        f.Draw();
    // Scribble was loaded twice and drawn for three frames, and still gives one warning.
    EXPECT_EQ(log.Count("Scribble"), 1);
    EXPECT_EQ(log.Count("Torn"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Picture Torn does not parse"));
    EXPECT_EQ(f.At({40, 40}), MAGENTA);
    EXPECT_EQ(f.At({440, 40}), MAGENTA);
    EXPECT_EQ(f.At({840, 40}), MAGENTA);
}

TEST_F(DrawImage, PngPictureKeepsItsSizeAndIsScaledToTheRect) {
    // An SVG of the same name would win; only the PNG exists here.
    std::string png;
    {
        // 2 x 1 pixels: green, then white (written by the renderer's own screenshot).
        DrawFixture tiny(2, 1);
        tiny.render->BackgroundColor = Color::green;
        tiny.render->DrawFrame();
        // Painted after DrawFrame so the background does not cover it: the left pixel stays green,
        // the right one turns white.
        tiny.display->GetRenderer().FillRect({1, 0, 1, 1}, Color::white);
        auto path = (Assets::Root() / "pictures" / "Strip.png").string();
        ASSERT_TRUE(tiny.display->GetRenderer().SaveScreenshot(path));
    }
    auto* image = Picture("Strip", {0, 0}, {400, 200});
    EXPECT_EQ(image->GetSprite().NativeSize(), Vector2(2, 1));
    f.Draw();
    // The two pixels meet at x = 200 in the scaled picture; the samples sit 40 units from either
    // end, clear of any blending there.
    EXPECT_EQ(f.At({40, 100}), GREEN);
    EXPECT_EQ(f.At({360, 100}), WHITE);
}

} // namespace
} // namespace engine::testing
