/*
 * Reads single fields out of parsed JSON and reports a bad one through `error` instead of an
 * exception. The readers look the field up with Find, then check its JSON type before converting,
 * because get<>() throws on a mismatched type; the numeric readers check the range last.
 * ReadObject and ReadArray hand back pointers into the caller's JSON, so they hold only while that
 * JSON lives unchanged.
 */
#include "engine/assets/ContentFields.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::content {
namespace {

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// A container that is not an object gives the same "is missing" error as an absent key, so callers
// need no check of their own.
const Json* Find(const Json& object, std::string_view key, std::string& error) {
    if (object.is_object()) {
        auto it = object.find(std::string(key));
        if (it != object.end()) return &*it;
    }
    error = Quoted(key) + " is missing";
    return nullptr;
}

} // namespace

std::optional<int32_t> ReadInt(const Json& object, std::string_view key, std::string& error, int64_t min,
                               int64_t max) {
    const Json* value = Find(object, key, error);
    if (!value) return std::nullopt;
    // A number written with a fraction, such as 3.0, is stored as a float and refused here even
    // though its value is whole.
    if (!value->is_number_integer()) {
        error = Quoted(key) + " is not a whole number";
        return std::nullopt;
    }
    // An unsigned value above INT64_MAX would wrap if read as signed.
    bool fits = !value->is_number_unsigned() || value->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    // When !fits, the 0 is never compared: the test below stops at !fits first.
    int64_t number = fits ? value->get<int64_t>() : 0;
    // The caller's bounds can narrow the int32 range but not widen it, which keeps the final cast
    // lossless: with min -5000000000, the value -3000000000 is still refused, since the lower
    // bound becomes -2147483648.
    if (!fits || number < std::max<int64_t>(min, INT32_MIN) || number > std::min<int64_t>(max, INT32_MAX)) {
        error = Quoted(key) + " is out of range";
        return std::nullopt;
    }
    return static_cast<int32_t>(number);
}

std::optional<double> ReadNumber(const Json& object, std::string_view key, std::string& error, double min,
                                 double max) {
    const Json* value = Find(object, key, error);
    if (!value) return std::nullopt;
    if (!value->is_number()) {
        error = Quoted(key) + " is not a number";
        return std::nullopt;
    }
    double number = value->get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(number) || number < min || number > max) {
        error = Quoted(key) + " is out of range";
        return std::nullopt;
    }
    return number;
}

std::optional<bool> ReadBool(const Json& object, std::string_view key, std::string& error) {
    const Json* value = Find(object, key, error);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) {
        error = Quoted(key) + " is not true or false";
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::string> ReadText(const Json& object, std::string_view key, std::string& error) {
    const Json* value = Find(object, key, error);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        error = Quoted(key) + " is not a text";
        return std::nullopt;
    }
    std::string text = value->get<std::string>();
    if (text.size() > MaxTextBytes) {
        // Example: a three-byte character at offsets 4095 to 4097 has a continuation byte at 4096,
        // so cut moves back to 4095 and the whole character is dropped.
        size_t cut = MaxTextBytes;
        // Never end inside a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        Log::Warning("Content: the text " + Quoted(key) + " is " + std::to_string(text.size()) +
                     " bytes long; cut to " + std::to_string(cut));
        text.resize(cut);
    }
    return text;
}

bool ReadText(const Json& object, std::string_view key, std::string& out, std::string& error) {
    auto text = ReadText(object, key, error);
    if (text) out = std::move(*text);
    return text.has_value();
}

const Json* ReadObject(const Json& object, std::string_view key, std::string& error) {
    const Json* value = Find(object, key, error);
    // A null value falls through and is returned with the error Find has set.
    if (value && !value->is_object()) {
        error = Quoted(key) + " is not an object";
        return nullptr;
    }
    return value;
}

const Json* ReadArray(const Json& object, std::string_view key, std::string& error) {
    const Json* value = Find(object, key, error);
    if (value && !value->is_array()) {
        error = Quoted(key) + " is not a list";
        return nullptr;
    }
    return value;
}

} // namespace engine::content
