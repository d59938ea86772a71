#include "persistence/StoredText.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace wildmend::StoredText {

std::string CorruptKey(std::string_view key) { return std::string(key) + ".corrupt"; }

void KeepAside(std::string_view owner, std::string_view key, std::string_view text, std::string_view why) {
    engine::Prefs* prefs = engine::Prefs::Current();
    // The value as stored, whatever its type: the text read may be a getter's
    // default for a number or a blob.
    const bool kept = prefs->HasKey(key) ? prefs->CopyKey(key, CorruptKey(key))
                                         : (prefs->SetString(CorruptKey(key), text), prefs->HasKey(CorruptKey(key)));
    engine::Log::Error(std::string(owner) + ": the text under \"" + std::string(key) + "\" cannot be read (" +
                       std::string(why) + "); " + (kept ? "kept under \"" + CorruptKey(key) + "\"" : "it could not be kept aside") +
                       ", starting afresh");
}

} // namespace wildmend::StoredText
