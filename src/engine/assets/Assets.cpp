#include "engine/assets/Assets.h"

#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path FindRoot() {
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
}

std::filesystem::path& RootStorage() {
    static std::filesystem::path root = FindRoot();
    return root;
}

std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}

} // namespace

const std::filesystem::path& Assets::Root() { return RootStorage(); }
void Assets::SetRoot(std::filesystem::path root) { RootStorage() = std::move(root); }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view relative) {
    std::filesystem::path rel(relative);
    if (rel.is_absolute()) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    return Root() / rel;
}

void Assets::WarnOnce(const std::string& key, const std::string& message) {
    if (Warned().insert(key).second) Log::Warning(message);
}

void Assets::ForgetWarnings() { Warned().clear(); }

std::optional<std::string> Assets::LoadText(std::string_view relative) {
    auto path = Resolve(relative);
    if (!path) {
        WarnOnce(std::string(relative), "Asset name refused: " + std::string(relative));
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        WarnOnce(path->string(), "Asset not found: " + path->string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::ordered_json> Assets::LoadJson(std::string_view name) {
    std::string relative = std::string(name) + ".json";
    auto text = LoadText(relative);
    if (!text) return std::nullopt;
    std::string error;
    auto json = ParseJson(*text, error);
    if (!json) WarnOnce("parse:" + relative, "Content " + relative + " does not parse: " + error);
    return json;
}

} // namespace engine
