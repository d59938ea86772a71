#pragma once
// Readers for the merge puzzle's stored records (the progress and the boards):
// a field may be missing or null (it keeps its default), but one that is there
// must have the right type and range. Each returns false, with the reason in
// error, on a wrong one; none throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/ContentFields.h"

namespace wildmend::stored {

using Json = engine::content::Json;

// The text as a JSON object; nothing when it is not JSON or not an object.
std::optional<Json> ParseObject(std::string_view text, std::string& error);
bool ReadInt(const Json& object, std::string_view key, int32_t& out, std::string& error,
             int64_t min = INT32_MIN, int64_t max = INT32_MAX);
bool ReadText(const Json& object, std::string_view key, std::string& out, std::string& error);
// The array under key in out, or null when the field is missing.
bool ReadArray(const Json& object, std::string_view key, const Json*& out, std::string& error);
// A whole number that fits 64 bits, signed.
std::optional<int64_t> ToInt64(const Json& value);

} // namespace wildmend::stored
