/*
 * Checks that WriteWholeFile replaces a file's contents completely or, on failure, keeps the old
 * contents and gives a reason in the error string. A single test takes one file through a good
 * write, a disk that runs out, a missing parent folder and a device, then writes once more to show
 * that saving still works afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../prefs/TempFolder.h"
#include "engine/platform/WholeFile.h"
#include "support/FullDisk.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WholeFile, AFailedWriteLeavesTheOldFileAndNoPartAndSaysWhy) {
    test::TempFolder folder;
    const fs::path file = folder / "shot.png";
    std::string error;
    ASSERT_TRUE(WriteWholeFile(file, "old picture", error)) << error;
    EXPECT_EQ(Read(file), "old picture");
    {
        wildmend::testing::FullDisk full(1024);
        EXPECT_FALSE(WriteWholeFile(file, std::string(4096, 'x'), error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Read(file), "old picture");
    // Counts every entry in the folder: 1 means only shot.png is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1) << "no part left";

    EXPECT_FALSE(WriteWholeFile(folder / "no" / "folder.json", "{}", error));
    if (fs::exists("/dev/full")) {
        // Cleared so that the search for "space" cannot match a message from an earlier failure.
        error.clear();
        EXPECT_FALSE(WriteWholeFile("/dev/full", "{}", error)) << "a device is written in place, and checked";
        EXPECT_NE(error.find("space"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_character_file("/dev/full")) << "never replaced";
    }
    ASSERT_TRUE(WriteWholeFile(file, "new picture", error)) << error;
    EXPECT_EQ(Read(file), "new picture");
}

} // namespace
} // namespace engine
