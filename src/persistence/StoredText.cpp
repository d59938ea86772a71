/*
 * Logs an unreadable stored text and copies it to a second key, leaving the original key for the
 * caller to delete.
 */
#include "persistence/StoredText.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace wildmend::StoredText {

std::string CorruptKey(std::string_view key) { return std::string(key) + ".corrupt"; }

void KeepAside(std::string_view owner, std::string_view key, std::string_view text, std::string_view why) {
    engine::Log::Error(std::string(owner) + ": the text under \"" + std::string(key) + "\" cannot be read (" +
                       std::string(why) + "); kept under \"" + CorruptKey(key) + "\", starting afresh");
    // There is one such key per original key, so a later bad text replaces the one kept before.
    engine::Prefs::Current()->SetString(CorruptKey(key), text);
}

} // namespace wildmend::StoredText
