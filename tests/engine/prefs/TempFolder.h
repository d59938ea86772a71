/*
 * Gives each test a folder of its own under the system's temporary directory; the process id and a
 * counter in the name keep parallel test processes, and several folders in one process, apart.
 */
#pragma once
// A fresh folder for one test, removed with everything in it.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace engine::test {

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("wildmend-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // An earlier process with the same id may have died and left its folder behind.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The overload with an error code does not throw for a failed removal, which would end the
        // program in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would remove the folder while the other still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

} // namespace engine::test
