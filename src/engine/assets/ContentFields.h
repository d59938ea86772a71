#pragma once
// Readers for the fields of content objects. They check the type and the range of
// every value and never throw, so a wrong type or a huge number in a content file
// makes a clear error instead of ending the game.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::content {

using Json = nlohmann::ordered_json;

// Longest text a content field may hold; a longer one is cut there, with a warning.
// Nothing on screen shows more, and a runaway text would otherwise cost memory and time.
inline constexpr size_t MaxTextBytes = 4096;

// Each reader returns nothing when `object` is not an object, the field is missing,
// of the wrong type or out of range, and then sets `error` to a phrase naming the
// field ("\"Id\" is missing"); on success `error` is left as it was.
std::optional<int32_t> ReadInt(const Json& object, std::string_view key, std::string& error,
                               int64_t min = INT32_MIN, int64_t max = INT32_MAX);
// Any finite number in [min, max]; the default range fits a float.
std::optional<double> ReadNumber(const Json& object, std::string_view key, std::string& error,
                                 double min = -FLT_MAX, double max = FLT_MAX);
std::optional<bool> ReadBool(const Json& object, std::string_view key, std::string& error);
std::optional<std::string> ReadText(const Json& object, std::string_view key, std::string& error);
// The same into `out`, left alone on failure; true when read (for chains of required texts).
bool ReadText(const Json& object, std::string_view key, std::string& out, std::string& error);
// The field itself when it is an object / an array.
const Json* ReadObject(const Json& object, std::string_view key, std::string& error);
const Json* ReadArray(const Json& object, std::string_view key, std::string& error);

// A name turned into a value by `parse` (std::optional<Enum>(const std::string&)).
template <class Enum, class Parse>
std::optional<Enum> ReadName(const Json& object, std::string_view key, Parse parse, std::string& error) {
    auto name = ReadText(object, key, error);
    if (!name) return std::nullopt;
    auto value = parse(*name);
    if (!value) error = "\"" + std::string(key) + "\" has the unknown value \"" + *name + "\"";
    return value;
}

} // namespace engine::content
