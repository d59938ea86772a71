/*
 * Measures bracket nesting with a flat scan, without recursion, and lets the JSON library parse
 * only texts within the limit, turning its exceptions into an error text.
 */
#include "engine/assets/JsonText.h"

namespace engine {

size_t JsonDepth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            // Stops at the first level past the limit: with limit 2, "[[[[" returns 3.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
            break;
        case ']':
        case '}':
            // Stray closing brackets must not wrap the unsigned depth below 0.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string& error) {
    if (JsonDepth(text) > MaxJsonDepth) {
        error = "nested deeper than " + std::to_string(MaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

} // namespace engine
