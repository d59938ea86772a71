#pragma once
// A fresh save folder under the system's temporary folder, removed afterwards.
// Header-only, so unit tests need not link the game.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::test {

class TempSaveFolder {
public:
    TempSaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wildmend-save-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) _path = made;
    }
    ~TempSaveFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempSaveFolder(const TempSaveFolder&) = delete;
    TempSaveFolder& operator=(const TempSaveFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace engine::test
