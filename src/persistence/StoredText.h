#pragma once
// What the game does with a stored text it cannot read: an error line, the text
// kept under "<key>.corrupt" for a later look, and a fresh start.
#include <string>
#include <string_view>

namespace wildmend::StoredText {

std::string CorruptKey(std::string_view key);
// owner names the reader in the error line ("UserProgress", "DataManager").
void KeepAside(std::string_view owner, std::string_view key, std::string_view text, std::string_view why);

} // namespace wildmend::StoredText
