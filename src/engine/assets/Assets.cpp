/*
 * Finds the assets folder and reads files below it whole through SDL. Names pass one check that
 * keeps them inside the folder. Text and JSON loading are layered on the byte reader, which hands
 * back a reason instead of logging, so its callers word the warning. The current root, the
 * installed root and the warned keys are function-local statics that last for the process.
 */
#include "engine/assets/Assets.h"

#include <SDL.h>

#include <set>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path FindRoot() {
#ifdef __ANDROID__
    // The package's assets folder: SDL reads names relative to it.
    return {};
#else
    // An empty variable counts as unset. A set one wins as it stands, with no check that the
    // folder exists, so a wrong path shows up later as assets not found.
    if (const char* env = std::getenv("WILDMEND_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
#ifdef WILDMEND_ASSET_DIR
    return WILDMEND_ASSET_DIR;
#else
    return "assets";
#endif
#endif
}

const std::filesystem::path& Installed() {
    static const std::filesystem::path root = FindRoot();
    return root;
}

std::filesystem::path& RootStorage() {
    // Starts as a copy of the installed root, so SetRoot changes only this one and InstalledRoot
    // keeps its answer.
    static std::filesystem::path root = Installed();
    return root;
}

// A name is read below a folder only: absolute names and ".." are refused.
bool InsideFolder(const std::filesystem::path& relative) {
    if (relative.is_absolute()) return false;
    for (auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}

} // namespace

const std::filesystem::path& Assets::Root() { return RootStorage(); }
const std::filesystem::path& Assets::InstalledRoot() { return Installed(); }
void Assets::SetRoot(std::filesystem::path root) { RootStorage() = std::move(root); }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view relative) {
    std::filesystem::path rel(relative);
    if (!InsideFolder(rel)) return std::nullopt;
    return Root() / rel;
}

bool Assets::Exists(std::string_view relative) {
    std::filesystem::path rel(relative);
    if (!InsideFolder(rel)) return false;
    // Opening the file is the test because on phones the asset lies inside the app package, where
    // a filesystem lookup would not see it.
    SDL_RWops* file = SDL_RWFromFile((Root() / rel).string().c_str(), "rb");
    if (file) SDL_RWclose(file);
    return file != nullptr;
}

std::optional<std::vector<unsigned char>> Assets::ReadBytes(std::string_view relative, std::string* why) {
    return ReadBytesIn(Root(), relative, why);
}

std::optional<std::vector<unsigned char>> Assets::ReadBytesIn(const std::filesystem::path& folder,
                                                              std::string_view relative, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::vector<unsigned char>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::filesystem::path rel(relative);
    if (!InsideFolder(rel)) return fail("name refused");
    // NOTE: a relative root is a path inside the app package on phones, where
    // SDL reads the package's assets; elsewhere it is the working folder's.
    const std::string path = (folder / rel).string();
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return fail("not found");
    std::vector<unsigned char> bytes;
    Sint64 size = SDL_RWsize(file);
    bool whole = true;
    if (size > 0) {
        // Read in one go where the size is known (a package's entry may not say).
        bytes.resize(static_cast<size_t>(size));
        whole = SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    } else {
        // Reached for size 0 as well as for an unknown (negative) size. An empty file gives an
        // empty vector, which counts as success. With full reads, 40000 bytes arrive as 16384,
        // 16384 and 7232, and the next read of 0 ends the loop.
        unsigned char chunk[16384];
        size_t got;
        while ((got = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    }
    SDL_RWclose(file);
    if (!whole) return fail("cannot be read whole");
    return bytes;
}

void Assets::WarnOnce(const std::string& key, const std::string& message) {
    // insert reports true only for a new key, so a later message under the same key is dropped
    // even if its text differs.
    if (Warned().insert(key).second) Log::Warning(message);
}

void Assets::ForgetWarnings() { Warned().clear(); }

std::optional<std::string> Assets::LoadText(std::string_view relative) {
    auto path = Resolve(relative);
    if (!path) {
        WarnOnce(std::string(relative), "Asset name refused: " + std::string(relative));
        return std::nullopt;
    }
    std::string why;
    auto bytes = ReadBytes(relative, &why);
    if (!bytes) {
        // The text compared here must match the one ReadBytesIn gives; its other reasons are
        // worded to follow the path.
        WarnOnce(path->string(), why == "not found" ? "Asset not found: " + path->string()
                                                    : "Asset " + path->string() + " " + why);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<nlohmann::ordered_json> Assets::LoadJson(std::string_view name) {
    std::string relative = std::string(name) + ".json";
    auto text = LoadText(relative);
    if (!text) return std::nullopt;
    std::string error;
    auto json = ParseJson(*text, error);
    // LoadText has already warned about a file it could not read; the prefix keeps parse warnings
    // under their own key.
    if (!json) WarnOnce("parse:" + relative, "Content " + relative + " does not parse: " + error);
    return json;
}

} // namespace engine
