/*
 * Checks that JSON nesting is measured on the raw text and that too deep a text is refused with
 * its own message before a parse error can arise. JsonDepth is tried alone on small texts, then
 * ParseJson at the limit, one level past it and far past it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/JsonText.h"

namespace engine {
namespace {

// Nested(3) gives "[[[]]]", which is depth 3.
std::string Nested(size_t depth, char open = '[', char close = ']') {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonText, NestingIsCountedOnTheTextAndRefusedPastTheLimit) {
    struct Case {
        const char* What;
        std::string Text;
        size_t Depth;
    };
    // In the mixed text, object, list, object and list lie inside each other, giving 4; the later
    // "c" object only reaches 2. Surplus closers do not take the count below zero, so the last
    // text still reaches 1.
    const Case cases[] = {
        {"a flat value", "7", 0},
        {"lists at the limit", Nested(MaxJsonDepth), MaxJsonDepth},
        {"objects and lists mixed", R"({"a":[{"b":[]}],"c":{}})", 4},
        {"brackets inside texts", R"(["[[[[", "\"{{{", "x\\"])", 1},
        {"more closing than opening", "]]]]][", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonDepth(c.Text), c.Depth) << c.What;
    }
    EXPECT_EQ(JsonDepth(Nested(100000)), MaxJsonDepth + 1) << "the scan stops just past the limit";

    std::string error;
    EXPECT_TRUE(ParseJson(Nested(MaxJsonDepth), error).has_value()) << error;
    // The deep part is tried bare, inside an object and as objects inside a list.
    for (const std::string& deep : {Nested(MaxJsonDepth + 1), "{\"Deep\":" + Nested(100000) + "}",
                                    "[" + Nested(100000, '{', '}') + "]"}) {
        error.clear();
        EXPECT_FALSE(ParseJson(deep, error).has_value());
        EXPECT_EQ(error, "nested deeper than 512 levels");
    }
    EXPECT_FALSE(ParseJson("[1, ", error).has_value());
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

} // namespace
} // namespace engine
