#pragma once
// The attribution service, started once with the developer key. The key comes
// from the environment variable WILDMEND_ATTRIBUTION_KEY, else from the file
// "attribution.key" in the save folder (its first line). A key is 22 letters
// and digits.
// NOTE: the key is secret: it is never written to the log or shown, not even
// when it is refused.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Attribution {
public:
    static constexpr std::string_view KEY_VARIABLE = "WILDMEND_ATTRIBUTION_KEY";
    static constexpr std::string_view KEY_FILE_NAME = "attribution.key";
    static constexpr size_t KEY_LENGTH = 22;

    // Reads the key and starts. No key: one info line and nothing starts; a
    // malformed key: one warning and nothing starts. Later calls do nothing.
    static void InitializeFromSettings();
    // Starts with this key (refused when malformed). Later calls do nothing.
    static void Initialize(std::string_view developerKey);
    static bool IsStarted();

    static bool IsValidKey(std::string_view key);
    // The key of the settings, without validation; empty when none is set.
    static std::string ReadKeyFromSettings();

    // Forgets the started state (tests).
    static void ResetForTests();
};

} // namespace engine
