// The one memory budget of a renderer's pictures, text and shapes: it holds
// through a long run of new ones, the entry used longest ago goes first
// whichever cache holds it, and low memory empties all three.
#include <gtest/gtest.h>

#include <string>

#include "../ui/DrawFixture.h"
#include "engine/render/CacheBudget.h"
#include "engine/render/PictureCache.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextStyle.h"

namespace engine::testing {
namespace {

TEST(CacheBudget, HoldsThroughALongRunOfPicturesTextsAndShapes) {
    DrawFixture f(64, 64);
    Renderer& renderer = f.display->GetRenderer();
    const size_t limit = 512u << 10;
    renderer.Budget().SetLimit(limit);
    Sprite gold = Sprite::Load("Gold");
    TextStyle style;
    style.PixelSize = 24;
    ShapeLook look;
    look.Radius = 12;
    look.Fill = {200, 120, 40, 255};
    size_t most = 0;
    for (int i = 0; i < 400; ++i) {
        ASSERT_NE(renderer.Pictures().Get(gold, 40 + i % 160, 40 + i % 160), nullptr);
        ASSERT_NE(renderer.Texts().Get("Line " + std::to_string(i), style), nullptr);
        renderer.Shapes().Draw(Rect{0, 0, 30.0f + static_cast<float>(i % 50), 30}, look, 1.0f);
        most = std::max(most, renderer.Budget().Bytes());
    }
    EXPECT_LE(most, limit);
    EXPECT_GT(renderer.Budget().Bytes(), limit / 2) << "the budget is used, not emptied";
    EXPECT_GT(renderer.Pictures().Count(), 0);
    EXPECT_GT(renderer.Texts().Count(), 0);
    EXPECT_GT(renderer.Shapes().Count(), 0);

    renderer.EmptyCaches();
    EXPECT_EQ(renderer.Budget().Bytes(), 0u);
    EXPECT_EQ(renderer.Pictures().Count() + renderer.Texts().Count() + renderer.Shapes().Count(), 0);
}

TEST(CacheBudget, TheEntryUsedLongestAgoGoesFirstWhicheverCacheHoldsIt) {
    DrawFixture f(64, 64);
    Renderer& renderer = f.display->GetRenderer();
    Sprite gold = Sprite::Load("Gold");
    TextStyle style;
    style.PixelSize = 24;
    const Texture* old = renderer.Pictures().Get(gold, 100, 100);
    ASSERT_NE(old, nullptr);
    const Texture* kept = renderer.Texts().Get("kept", style);
    ASSERT_NE(kept, nullptr);
    const Texture* alsoOld = renderer.Pictures().Get(gold, 101, 101);
    ASSERT_NE(alsoOld, nullptr);
    // Used again, both: the 101 raster is now the one used longest ago.
    renderer.Pictures().Get(gold, 100, 100);
    renderer.Texts().Get("kept", style);
    const int rasters = renderer.Pictures().RasterCount();
    const int texts = renderer.Texts().RenderCount();

    // No room for all three: the oldest, the 101 raster, goes alone.
    renderer.Budget().SetLimit(renderer.Budget().Bytes() - alsoOld->ByteSize() + 1);
    EXPECT_EQ(renderer.Pictures().Count(), 1);
    EXPECT_EQ(renderer.Texts().Count(), 1);
    renderer.Pictures().Get(gold, 100, 100);
    renderer.Texts().Get("kept", style);
    EXPECT_EQ(renderer.Pictures().RasterCount(), rasters) << "the picture used again stayed";
    EXPECT_EQ(renderer.Texts().RenderCount(), texts) << "the text stayed";

    // A new, larger picture past the limit pushes out the older picture, then the text.
    renderer.Pictures().Get(gold, 102, 102);
    EXPECT_EQ(renderer.Pictures().Count(), 1);
    EXPECT_EQ(renderer.Texts().Count(), 0);
    EXPECT_LE(renderer.Budget().Bytes(), renderer.Budget().Limit());
}

} // namespace
} // namespace engine::testing
