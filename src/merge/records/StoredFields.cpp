/*
 * Lets a stored record lack fields without being refused. Each field reader first looks for a
 * missing or null key and reports success with nothing read; a field that is there goes on to the
 * strict content reader, whose failure is passed back as false with its reason. ParseObject comes
 * before them, as they look keys up in an object.
 */
#include "merge/records/StoredFields.h"

#include "engine/assets/JsonText.h"

namespace wildmend::stored {

namespace {

bool JsonDepthExceeded(std::string_view text) { return engine::JsonDepth(text) > engine::MaxJsonDepth; }

bool Present(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

} // namespace

std::optional<Json> ParseObject(std::string_view text, std::string& error) {
    std::string why;
    auto j = engine::ParseJson(text, why);
    if (!j) {
        // The parser's own message can quote a long stretch of the text.
        error = JsonDepthExceeded(text) ? why : "not JSON";
        return std::nullopt;
    }
    if (!j->is_object()) {
        error = "not an object";
        return std::nullopt;
    }
    return j;
}

bool ReadInt(const Json& object, std::string_view key, int32_t& out, std::string& error, int64_t min, int64_t max) {
    if (!Present(object, key)) return true;
    auto value = engine::content::ReadInt(object, key, error, min, max);
    // Written only on success, so a wrong value leaves the caller's default in place.
    if (value) out = *value;
    return value.has_value();
}

bool ReadText(const Json& object, std::string_view key, std::string& out, std::string& error) {
    if (!Present(object, key)) return true;
    return engine::content::ReadText(object, key, out, error);
}

bool ReadArray(const Json& object, std::string_view key, const Json*& out, std::string& error) {
    // Null with true means the field is missing; null with false means it is wrong.
    out = nullptr;
    if (!Present(object, key)) return true;
    out = engine::content::ReadArray(object, key, error);
    return out != nullptr;
}

std::optional<int64_t> ToInt64(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // Above INT64_MAX the conversion below would wrap: 9223372036854775808 would come out
    // negative.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return value.get<int64_t>();
}

} // namespace wildmend::stored
