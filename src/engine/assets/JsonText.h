#pragma once
// The one way the game turns a JSON text into a document: content, levels,
// stored records and anything else it reads.
//
// The document is refused before it is built when its arrays and objects nest
// deeper than MaxJsonDepth: the library copies and compares documents
// recursively, so a hostile text a few hundred thousand brackets deep would
// overflow the stack wherever it went next. Nothing the game writes or ships
// comes near the limit.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr size_t MaxJsonDepth = 512;

// The document, or nothing with the reason in error ("nested deeper than 512
// levels", or the parser's own message). Never throws.
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string& error);

// The deepest nesting of arrays and objects in text, counting at most up to
// limit + 1 (brackets inside strings are not counted).
size_t JsonDepth(std::string_view text, size_t limit = MaxJsonDepth);

} // namespace engine
