// Every kind of asset read through the one reader from a read-only copy of
// the assets, as a phone's package holds them: what is whole loads, what is
// missing or damaged gives its one line and the game goes on, nothing is written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "../ui/DrawFixture.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextStyle.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Builds a small assets folder in the temp directory, takes away its write permission and makes it
// the root for as long as the object lives. The destructor gives the earlier root back and deletes
// the folder. Each kind gets one file copied from the installed assets and, except for fonts, one
// damaged file written by hand.
class ReadOnlyAssets {
public:
    // The root in force is read in the initialiser, before SetRoot below replaces it.
    ReadOnlyAssets() : _previous(Assets::Root()) {
        // The process id keeps test processes running side by side out of each other's folder.
        _root = fs::temp_directory_path() / ("wildmend-readonly-assets-" + std::to_string(getpid()));
        fs::remove_all(_root);
        const fs::path installed = Assets::InstalledRoot();
        for (const char* folder : {"content", "pictures", "sounds", "fonts"}) fs::create_directories(_root / folder);
        fs::copy_file(installed / "content" / "AnimalProgression.json", _root / "content" / "Whole.json");
        Write("content/Damaged.json", "{\"Animals\": [");
        fs::copy_file(installed / "pictures" / "Gold.svg", _root / "pictures" / "ReaderWhole.svg");
        Write("pictures/ReaderDamaged.svg", "<svg but no end");
        fs::copy_file(installed / "sounds" / "ButtonTap01.wav", _root / "sounds" / "ReaderWhole.wav");
        Write("sounds/ReaderDamaged.wav", "RIFF\x10\0\0\0WAVEjunk");
        fs::copy_file(installed / "fonts" / TextCache::REGULAR_FONT, _root / "fonts" / TextCache::REGULAR_FONT);
        // The listing is taken once the last file is in place, so what turns up later was written
        // during the test. Folders are listed as well as files.
        for (auto& entry : fs::recursive_directory_iterator(_root)) Listing.insert(entry.path().string());
        // Nobody may write below it (the owner neither, where that is enforced).
        for (auto& entry : fs::recursive_directory_iterator(_root))
            chmod(entry.path().c_str(), entry.is_directory() ? 0555 : 0444);
        // The iterator visits what is below the root but not the root itself, so the root needs
        // its own chmod. 0555 keeps the read and search bits, without which nothing inside could
        // be opened.
        chmod(_root.c_str(), 0555);
        Assets::SetRoot(_root);
        // A line given earlier in the process would otherwise hold back the one the test counts.
        Assets::ForgetWarnings();
    }
    ~ReadOnlyAssets() {
        // The earlier root goes back first, so the reader never points at a folder that is being
        // deleted.
        Assets::SetRoot(_previous);
        // Removing a file needs write permission on the folder that holds it, so permissions come
        // back before remove_all.
        for (auto& entry : fs::recursive_directory_iterator(_root)) chmod(entry.path().c_str(), 0755);
        chmod(_root.c_str(), 0755);
        fs::remove_all(_root);
    }
    // Walks the folder afresh. A set makes the comparison with Listing independent of the order in
    // which the file system hands out entries; only paths are compared, not contents.
    std::set<std::string> Now() const {
        std::set<std::string> now;
        for (auto& entry : fs::recursive_directory_iterator(_root)) now.insert(entry.path().string());
        return now;
    }
    std::set<std::string> Listing;

private:
    void Write(const char* relative, std::string_view bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the constructor goes on to chmod it.
        std::ofstream(_root / relative, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path _previous;
    fs::path _root;
};

TEST(AssetReader, EveryKindLoadsFromAReadOnlyCopyAndEachMissingOrDamagedFileSaysSoOnce) {
    // Declared before the assets and so destroyed after them: the root is back in place when the
    // renderer goes.
    DrawFixture f(64, 64); // pictures and text need a renderer
    ReadOnlyAssets assets;
    struct Case {
        const char* What;
        std::function<bool()> Loads;
        const char* Line; // nullptr: loads with no line
    };
    const Case cases[] = {
        {"content", [] { return Assets::LoadJson("content/Whole").has_value(); }, nullptr},
        {"damaged content", [] { return Assets::LoadJson("content/Damaged").has_value(); }, "does not parse"},
        {"missing content", [] { return Assets::LoadJson("content/Nowhere").has_value(); }, "Asset not found"},
        {"picture", [] { return Sprite::Load("ReaderWhole").IsValid(); }, nullptr},
        {"damaged picture", [] { return Sprite::Load("ReaderDamaged").IsValid(); }, "does not parse"},
        {"missing picture", [] { return Sprite::Load("ReaderNowhere").IsValid(); }, "Picture not found"},
        {"sound", [] { return AudioClip::Load("ReaderWhole") != nullptr; }, nullptr},
        {"damaged sound", [] { return AudioClip::Load("ReaderDamaged") != nullptr; }, "does not parse"},
        {"missing sound", [] { return AudioClip::Load("ReaderNowhere") != nullptr; }, "Sound clip not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh capture for each case keeps the lines of earlier cases out of the count.
        LogCapture log;
        // Line decides both expectations: a case without a line must load, a case with one must
        // fail to.
        EXPECT_EQ(c.Loads(), c.Line == nullptr);
        c.Loads(); // asked again: no second line
        if (c.Line)
            EXPECT_EQ(log.Count(c.Line), 1);
        else
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
    }
    EXPECT_TRUE(Assets::Exists("sounds/ReaderWhole.wav"));
    EXPECT_FALSE(Assets::Exists("sounds/ReaderNowhere.wav"));
    EXPECT_FALSE(Assets::Exists("../sounds/ReaderWhole.wav"));

    // The regular font from the copy; the bold one is not in it and comes from
    // the installed assets, never from the system's fonts.
    TextCache& texts = f.display->GetRenderer().Texts();
    TextStyle style;
    style.PixelSize = 20;
    EXPECT_NE(texts.Get("Plain", style), nullptr);
    style.Bold = true;
    EXPECT_NE(texts.Get("Bold", style), nullptr);
    EXPECT_FALSE(texts.FontMissing(false));
    EXPECT_FALSE(texts.FontMissing(true));

    // Mode bits do not hold back a privileged user, so the listing is compared as well.
    EXPECT_EQ(assets.Now(), assets.Listing) << "nothing written below the assets";
}

// Reads from the installed root by name, so the result does not depend on which root is set.
// ASSERT stops before an empty result is dereferenced, and the size bound catches a file that is
// there but holds next to nothing.
TEST(AssetReader, TheGameIsInstalledWithItsTwoFonts) {
    for (const char* font : {TextCache::REGULAR_FONT, TextCache::BOLD_FONT}) {
        std::string why;
        auto bytes = Assets::ReadBytesIn(Assets::InstalledRoot(), std::string("fonts/") + font, &why);
        ASSERT_TRUE(bytes) << font << ": " << why;
        EXPECT_GT(bytes->size(), 100000u);
    }
}

} // namespace
} // namespace engine::testing
