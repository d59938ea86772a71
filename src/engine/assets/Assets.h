#pragma once
// Content loaded by name from the assets folder. Every asset the game ships
// (content, levels, pictures, sounds, fonts) is read here, whole, through
// SDL's file access: from a folder on desktops and in the browser's packed
// files, from the app package on phones (where the root is a path inside it).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Assets {
public:
    // The assets folder: $WILDMEND_ASSETS, else assets/ beside the executable,
    // else the source tree's assets/.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // Path of an asset below the root; never leaves the root (".." is refused).
    static std::optional<std::filesystem::path> Resolve(std::string_view relative);
    // "content/AnimalProgression" reads assets/content/AnimalProgression.json.
    // Missing or unparsable content logs once and yields nothing; any JSON error,
    // a number too large for a double (1e400) too, gives the same "does not parse" line.
    //
    // A content loader reads every field through engine/assets/ContentFields.h
    // (content::ReadInt, ReadNumber, ReadText, ReadName, ReadObject, ReadArray ...):
    // they check type and range, cut runaway texts, never throw, and say which field
    // is wrong. Do not call get<>(), at() or operator[] on content yourself: a wrong
    // type or a huge number there throws past the loader and ends the game. On a bad
    // file or entry, log one clear error naming the file and go on without it.
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view name);
    static std::optional<std::string> LoadText(std::string_view relative);
    // The bytes of an asset below the root, or nothing when the name is refused
    // or the file cannot be opened or read whole (why says which, for the
    // caller's one line). Loaders say when the bytes do not parse.
    static std::optional<std::vector<unsigned char>> ReadBytes(std::string_view relative, std::string* why = nullptr);
    // The same below another folder of assets (the installed one, say).
    static std::optional<std::vector<unsigned char>> ReadBytesIn(const std::filesystem::path& folder,
                                                                 std::string_view relative, std::string* why = nullptr);
    // True when the asset opens (phones: it is in the package).
    static bool Exists(std::string_view relative);
    // The folder the game's assets were installed in, whatever SetRoot says.
    static const std::filesystem::path& InstalledRoot();
    // Logs the warning the first time it is given for a key.
    static void WarnOnce(const std::string& key, const std::string& message);
    // Forgets which warnings were given (tests and fuzzing that load many files).
    static void ForgetWarnings();
};

} // namespace engine
