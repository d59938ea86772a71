// Pictures by name: every picture of the game loads and rasterises, and the
// raster cache stays inside its budget.
#include <gtest/gtest.h>

#include <filesystem>

#include "../ui/DrawFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/PictureCache.h"

namespace engine::testing {
namespace {

TEST(Picture, EveryPictureOfTheGameLoadsAndRasterises) {
    DrawFixture f(64, 64);
    LogCapture log;
    PictureCache& cache = f.display->GetRenderer().Pictures();
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(Assets::Root() / "pictures")) {
        if (entry.path().extension() != ".svg" && entry.path().extension() != ".png") continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        Sprite sprite = Sprite::Load(name);
        ASSERT_TRUE(sprite.IsValid());
        EXPECT_EQ(sprite.Name(), name);
        EXPECT_GT(sprite.NativeSize().x, 0);
        EXPECT_GT(sprite.NativeSize().y, 0);
        const Texture* raster = cache.Get(sprite, 48, 48);
        ASSERT_NE(raster, nullptr);
        EXPECT_LE(raster->Width(), 4096);
        ++count;
    }
    EXPECT_GT(count, 0);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
}

TEST(Picture, NativeSizeIsTheViewBox) {
    Sprite raccoon = Sprite::Load("Raccoon");
    ASSERT_TRUE(raccoon.IsValid());
    EXPECT_EQ(raccoon.NativeSize(), Vector2(256, 256));
    EXPECT_TRUE(Sprite::Load("Raccoon") == raccoon) << "loaded once, shared";
    EXPECT_FALSE(Sprite().IsSet());
    EXPECT_FALSE(Sprite::Load("../secrets").IsValid()) << "names stay inside the pictures folder";
}

TEST(Picture, CacheEvictsTheLeastRecentlyUsedOverBudget) {
    DrawFixture f(64, 64);
    PictureCache& cache = f.display->GetRenderer().Pictures();
    const size_t budget = 4 * 100 * 100 * 4; // four 100 x 100 rasters
    cache.SetBudget(budget);
    Sprite gold = Sprite::Load("Gold");
    for (int size = 90; size <= 100; ++size)
        ASSERT_NE(cache.Get(gold, size, size), nullptr);
    EXPECT_LE(cache.ByteSize(), budget);
    EXPECT_LE(cache.Count(), 4);
    int rasters = cache.RasterCount();
    cache.Get(gold, 100, 100);
    EXPECT_EQ(cache.RasterCount(), rasters) << "the newest is kept";
    cache.Get(gold, 90, 90);
    EXPECT_EQ(cache.RasterCount(), rasters + 1) << "the oldest was evicted";
}

} // namespace
} // namespace engine::testing
