#pragma once
// Content files a careless author might write, and a temporary assets root to load
// them from. Every content loader's tests run these through the real loader: each
// must give one clear error line and leave the game going, never throw.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/services/TempSaveFolder.h"

namespace wildmend::test {

struct HostileContent {
    const char* Name;
    std::string Text;
};

// Whole files that must not load: numbers beyond a double, broken syntax, bad UTF-8.
inline std::vector<HostileContent> UnreadableContent() {
    return {
        {"a number beyond a double", "{\"a\": 1e400}"},
        {"a long mantissa beyond a double", "[1844674407370955e615]"},
        {"a negative number beyond a double", "{\"a\": [-1e400]}"},
        {"a cut-off file", "{\"a\": [1, "},
        {"a lone surrogate", "{\"a\": \"\\ud800\"}"},
        {"bytes that are not UTF-8", "{\"a\": \"\xff\xfe\"}"},
        {"an empty file", ""},
        // Past what the stack holds if built: refused on the text.
        {"lists nested 100,000 deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
}

// Values a field reader must refuse (or, for the text, cut) without throwing.
inline std::vector<HostileContent> HostileValues() {
    return {
        {"an unsigned beyond int64", "18446744073709551615"},
        {"a whole number beyond int32", "4294967296"},
        {"a negative beyond int32", "-2147483649"},
        {"a huge float", "1e300"},
        {"a fraction", "0.5"},
        {"a text", "\"7\""},
        {"a list", "[1]"},
        {"an object", "{\"a\": 1}"},
        {"null", "null"},
        {"a boolean", "true"},
    };
}

// Points the assets root at a fresh folder for the test's lifetime.
class TempContentRoot {
public:
    TempContentRoot() : _oldRoot(engine::Assets::Root()) { engine::Assets::SetRoot(_dir.Path()); }
    ~TempContentRoot() { engine::Assets::SetRoot(_oldRoot); }
    TempContentRoot(const TempContentRoot&) = delete;
    TempContentRoot& operator=(const TempContentRoot&) = delete;

    // Writes assets/<name>.json; returns the content name to load it by.
    std::string Write(const std::string& name, const std::string& text) {
        auto path = _dir.Path() / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return name;
    }

private:
    engine::test::TempSaveFolder _dir;
    std::filesystem::path _oldRoot;
};

} // namespace wildmend::test
