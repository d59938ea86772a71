/*
 * Decides once whether the attribution service counts as started: it finds a key in the settings,
 * checks its shape and sets two flags. The first attempt sets g_tried whatever its outcome, so a
 * missing or refused key also blocks later attempts until the reset, while g_started needs a
 * well-formed key.
 */
#include "engine/services/Attribution.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

bool g_tried = false;
bool g_started = false;

// Strips both ends, so a carriage return left by a Windows line ending does not spoil the length
// check.
std::string Trimmed(std::string text) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && isSpace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

} // namespace

bool Attribution::IsValidKey(std::string_view key) {
    if (key.size() != KEY_LENGTH) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Attribution::ReadKeyFromSettings() {
    // An empty variable counts as unset and the file is tried next. One that holds only blanks
    // still wins: it is trimmed to empty text and the file is not read.
    if (const char* value = std::getenv(std::string(KEY_VARIABLE).c_str()); value && *value)
        return Trimmed(value);
    const auto& prefsFile = Prefs::Current()->File();
    if (prefsFile.empty()) return {};
    std::ifstream in(prefsFile.parent_path() / KEY_FILE_NAME);
    std::string line;
    if (in && std::getline(in, line)) return Trimmed(line);
    return {};
}

void Attribution::InitializeFromSettings() {
    if (g_tried) return;
    std::string key = ReadKeyFromSettings();
    if (key.empty()) {
        g_tried = true;
        Log::Info("Attribution: no developer key set (" + std::string(KEY_VARIABLE) + " or " +
                  std::string(KEY_FILE_NAME) + " in the save folder); skipped");
        return;
    }
    // g_tried must still be false here, or Initialize would return at once.
    Initialize(key);
}

void Attribution::Initialize(std::string_view developerKey) {
    if (g_tried) return;
    // Set before the check, so a malformed key uses up the attempt and is warned about once.
    g_tried = true;
    if (!IsValidKey(developerKey)) {
        Log::Warning("Attribution: the developer key is not " + std::to_string(KEY_LENGTH) +
                     " letters and digits; skipped");
        return;
    }
    g_started = true;
    Log::Info("Attribution: started");
}

bool Attribution::IsStarted() {
    return g_started;
}

void Attribution::ResetForTests() {
    g_tried = false;
    g_started = false;
}

} // namespace engine
