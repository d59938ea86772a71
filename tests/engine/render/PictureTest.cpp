// Pictures by name: every picture of the game loads and rasterises, the
// raster cache stays inside its budget, and large rasters kept on disk come
// back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../ui/DrawFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {
namespace {

TEST(Picture, EveryPictureOfTheGameLoadsAndRasterises) {
    DrawFixture f(64, 64);
    LogCapture log;
    PictureCache& cache = f.display->GetRenderer().Pictures();
    int count = 0;
    // The folder itself is the list, so an added picture is covered without a change here. The
    // count at the end guards against passing on an empty folder.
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
    // front() is evaluated just when the check fails, and then there is at least one line to show.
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
    // Eleven sizes go in, smallest first. At 4 bytes a pixel the sides 97 to 100 take 155,256
    // bytes, inside the budget of 160,000; side 96 would add 36,864 and break it.
    for (int size = 90; size <= 100; ++size)
        ASSERT_NE(cache.Get(gold, size, size), nullptr);
    EXPECT_LE(cache.ByteSize(), budget);
    EXPECT_LE(cache.Count(), 4);
    // RasterCount goes up with each rasterising and does not fall on eviction, so it tells a hit
    // (unchanged) from a miss (one more).
    int rasters = cache.RasterCount();
    cache.Get(gold, 100, 100);
    EXPECT_EQ(cache.RasterCount(), rasters) << "the newest is kept";
    cache.Get(gold, 90, 90);
    EXPECT_EQ(cache.RasterCount(), rasters + 1) << "the oldest was evicted";
}

// Files of the disk folder, with their sizes.
std::vector<uintmax_t> DiskFiles(const std::filesystem::path& folder) {
    std::vector<uintmax_t> sizes;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code ignored;
    for (auto& entry : std::filesystem::directory_iterator(folder, ignored)) sizes.push_back(entry.file_size());
    return sizes;
}

TEST(Picture, LargeRastersAreKeptOnDiskAndReadBackPixelForPixel) {
    DrawFixture f(270, 480);
    ScratchFolder folder;
    PictureCache& cache = f.display->GetRenderer().Pictures();
    cache.SetDiskFolder(folder.path / "pictures");
    Sprite background = Sprite::Load("TitleBackground"), gold = Sprite::Load("Gold");
    f.render->AddLayer(0, [&](Renderer& r) {
        r.DrawSprite(background, {0, 0, 270, 480});
        r.DrawSprite(gold, {10, 10, 24, 24});
    });
    f.Draw();
    // A copy, because the next Draw fills f.pixels again.
    auto rasterised = f.pixels;
    EXPECT_EQ(cache.RasterCount(), 2);
    EXPECT_EQ(DiskFiles(folder.path / "pictures").size(), 1u) << "the small picture is not kept";
    // Clear drops the rasters in memory but leaves the disk files and the counters. The second
    // frame therefore takes the count from 2 to 3 for the small picture, while the large one is
    // read from its file.
    cache.Clear();
    f.Draw();
    EXPECT_EQ(cache.RasterCount(), 3) << "only the small one rasterised again";
    EXPECT_EQ(cache.DiskReadCount(), 1);
    EXPECT_TRUE(f.pixels == rasterised);
}

TEST(Picture, ADamagedRasterFileIsRasterisedAgainAndReplaced) {
    using Path = const std::filesystem::path&;
    // Opening for both reading and writing keeps the existing content, where writing alone would
    // empty the file. A put at the file's size lands just past the end and makes it one byte
    // longer.
    auto put = [](Path file, uintmax_t at, char byte) {
        std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
        stream.seekp(static_cast<std::streamoff>(at)), stream.put(byte);
    };
    const std::function<void(Path, uintmax_t size)> damages[] = {
        [&](Path file, uintmax_t) { put(file, 0, 'X'); },                          // not ours
        [&](Path file, uintmax_t size) { put(file, size / 2, '\x7f'); },           // a pixel changed
        [&](Path file, uintmax_t size) { put(file, size, '\0'); },                 // longer
        [](Path file, uintmax_t) { std::filesystem::resize_file(file, 100); },     // cut short
    };
    int damage = 0;
    for (const auto& spoil : damages) {
        SCOPED_TRACE(damage++);
        DrawFixture f(64, 64);
        ScratchFolder folder;
        LogCapture log;
        PictureCache& cache = f.display->GetRenderer().Pictures();
        cache.SetDiskFolder(folder.path);
        Sprite badge = Sprite::Load("TitleBadge");
        ASSERT_NE(cache.Get(badge, 200, 200), nullptr);
        // One raster has been made in this new folder, so the first entry is its file.
        auto file = std::filesystem::directory_iterator(folder.path)->path();
        uintmax_t size = std::filesystem::file_size(file);
        spoil(file, size);
        cache.Clear();
        ASSERT_NE(cache.Get(badge, 200, 200), nullptr) << "drawn all the same";
        EXPECT_EQ(cache.RasterCount(), 2);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "is damaged; rasterising TitleBadge again"));
        EXPECT_EQ(std::filesystem::file_size(file), size) << "written afresh";
        // This third request must be served by the rewritten file. A disk read count of 1 also
        // shows that the damaged file was not counted as read.
        cache.Clear();
        cache.Get(badge, 200, 200);
        EXPECT_EQ(cache.DiskReadCount(), 1);
        // The counter was raised at the top of the loop, so it is 4 in the last round and the part
        // below runs once.
        if (damage < 4) continue;
        // A folder that cannot be made: drawn, with a line.
        std::ofstream(folder.path / "plain") << "a file, not a folder";
        // A path below a plain file cannot be created, whatever rights the user has. The new size
        // 210 makes sure that the raster is not already in memory.
        cache.SetDiskFolder(folder.path / "plain" / "pictures");
        EXPECT_NE(cache.Get(badge, 210, 210), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "they are rasterised at every start"));
    }
}

TEST(Picture, RasterFilesUsedLongestAgoGoOverTheDiskBudget) {
    DrawFixture f(64, 64);
    ScratchFolder folder;
    PictureCache& cache = f.display->GetRenderer().Pictures();
    cache.SetDiskFolder(folder.path);
    cache.SetDiskBudget(3 * 200 * 200 * 4); // about three rasters of 200 x 200
    Sprite badge = Sprite::Load("TitleBadge");
    // Six rasters, smallest first, hold 936,220 bytes of pixels at 4 bytes each, against a budget
    // of 480,000, so the early ones have to go.
    for (int side = 195; side <= 200; ++side) ASSERT_NE(cache.Get(badge, side, side), nullptr);
    auto sizes = DiskFiles(folder.path);
    uintmax_t total = 0;
    for (auto size : sizes) total += size;
    EXPECT_LE(total, 3u * 200 * 200 * 4);
    // The lower bound catches a clean-up that empties the folder instead of stopping once it is
    // under the budget.
    EXPECT_GE(sizes.size(), 2u);
    cache.Clear();
    cache.Get(badge, 200, 200);
    EXPECT_EQ(cache.DiskReadCount(), 1) << "the newest is kept";
    // The read count stays at 1 because side 195 has no file any more and is rasterised.
    cache.Get(badge, 195, 195);
    EXPECT_EQ(cache.DiskReadCount(), 1) << "the oldest went";
}

} // namespace
} // namespace engine::testing
