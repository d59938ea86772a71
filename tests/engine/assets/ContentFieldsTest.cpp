/*
 * Feeds broken and unusual JSON to Assets::LoadJson and to the content readers, and checks that
 * failure comes back as a value and a message, not as an exception. LoadJson deals with text that
 * can't be parsed; the readers deal with parsed objects whose fields are missing, of the wrong
 * type or out of range. The bad inputs come from the shared content probes, so a case added there
 * is run here as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"
#include "support/ContentProbe.h"

namespace engine {
namespace {

using content::Json;

TEST(AssetsLoadJson, AnyJsonFaultGivesTheSameLineAndNothing) {
    wildmend::test::TempContentRoot root;
    auto cases = wildmend::test::UnreadableContent();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        // A name of its own: the line is logged once per file.
        auto name = root.Write("content/Probe" + std::to_string(i), cases[i].Text);
        // A new capture for each case, so the count below covers this file alone.
        LogCapture log;
        std::optional<Json> json;
        EXPECT_NO_THROW(json = Assets::LoadJson(name));
        EXPECT_FALSE(json.has_value());
        EXPECT_EQ(log.Count("Content " + name + ".json does not parse: "), 1);
    }
}

TEST(ContentFields, HostileValuesAreRefusedWithoutThrowing) {
    for (const auto& c : wildmend::test::HostileValues()) {
        SCOPED_TRACE(c.Name);
        // These texts must be valid JSON, because the parse here is not guarded. It is the values
        // that are hostile, not the syntax.
        Json object{{"v", Json::parse(c.Text)}};
        std::string error;
        EXPECT_FALSE(content::ReadInt(object, "v", error).has_value());
        EXPECT_NE(error.find("\"v\""), std::string::npos) << error;
        // The huge float has a JSON number type but ReadNumber must still refuse it. It is picked
        // out by its case name, so renaming that case means changing this line too.
        bool isNumber = object["v"].is_number() && std::string(c.Name) != "a huge float";
        EXPECT_EQ(content::ReadNumber(object, "v", error).has_value(), isNumber);
        // From here on each reader must accept exactly its own JSON type and refuse the others.
        EXPECT_EQ(content::ReadText(object, "v", error).has_value(), object["v"].is_string());
        EXPECT_EQ(content::ReadBool(object, "v", error).has_value(), object["v"].is_boolean());
        EXPECT_EQ(content::ReadObject(object, "v", error) != nullptr, object["v"].is_object());
        EXPECT_EQ(content::ReadArray(object, "v", error) != nullptr, object["v"].is_array());
    }
}

TEST(ContentFields, ReadersTakeGoodValuesAndNameTheField) {
    // "i" and "u" are the two ends of the 32-bit range, one stored signed and one unsigned, so
    // both kinds of stored integer are read at their limits.
    Json object{{"i", -2147483648LL}, {"u", 2147483647u}, {"n", 2.5}, {"t", "tree"}, {"b", false}};
    std::string error;
    EXPECT_EQ(content::ReadInt(object, "i", error), INT32_MIN);
    EXPECT_EQ(content::ReadInt(object, "u", error), INT32_MAX);
    EXPECT_EQ(content::ReadNumber(object, "i", error), -2147483648.0);
    EXPECT_EQ(content::ReadNumber(object, "n", error), 2.5);
    EXPECT_EQ(content::ReadText(object, "t", error), "tree");
    EXPECT_EQ(content::ReadBool(object, "b", error), false);
    std::string out = "kept";
    EXPECT_FALSE(content::ReadText(object, "b", out, error));
    EXPECT_EQ(out, "kept") << "left alone on failure";
    // The failed read above left its message in the string, which would make the empty check below
    // fail.
    error.clear();
    EXPECT_TRUE(content::ReadText(object, "t", out, error));
    EXPECT_EQ(out, "tree");
    EXPECT_TRUE(error.empty()) << error;

    struct Case {
        const char* Error;
        std::function<bool(std::string&)> Read;
    };
    // Messages are compared in full, so rewording one in the readers breaks this table. ReadInt on
    // a list reports the field as missing, the same as for an object without it.
    const Case cases[] = {
        {"\"x\" is missing", [&](std::string& e) { return content::ReadInt(object, "x", e).has_value(); }},
        {"\"u\" is out of range",
         [&](std::string& e) { return content::ReadInt(object, "u", e, 0, 10).has_value(); }},
        {"\"n\" is out of range",
         [&](std::string& e) { return content::ReadNumber(object, "n", e, 0, 1).has_value(); }},
        {"\"i\" is missing",
         [&](std::string& e) { return content::ReadInt(Json::array({1}), "i", e).has_value(); }},
        {"\"n\" is not a whole number",
         [&](std::string& e) { return content::ReadInt(object, "n", e).has_value(); }},
        {"\"b\" is not a text",
         [&](std::string& e) { return content::ReadText(object, "b", e).has_value(); }},
        {"\"t\" is not a list",
         [&](std::string& e) { return content::ReadArray(object, "t", e) != nullptr; }},
    };
    for (const auto& c : cases) {
        std::string e;
        EXPECT_FALSE(c.Read(e)) << c.Error;
        EXPECT_EQ(e, c.Error);
    }
}

TEST(ContentFields, ARunawayTextIsCutOnACharacterWithAWarning) {
    // "é" is two bytes; an odd start puts the limit inside one.
    std::string text = "x";
    // The length is always 1 plus a multiple of two, and ends at twice the limit or just above it.
    while (text.size() < content::MaxTextBytes * 2)
        text += "\xc3\xa9";
    Json object{{"title", text}};
    LogCapture log;
    std::string error;
    auto read = content::ReadText(object, "title", error);
    ASSERT_TRUE(read.has_value());
    EXPECT_LE(read->size(), content::MaxTextBytes);
    // Cutting inside a character may cost one byte and no more. With a limit of 10, the longest
    // whole text is 1 + 4 * 2 = 9 bytes, which is odd like every valid cut.
    EXPECT_GE(read->size(), content::MaxTextBytes - 1);
    EXPECT_EQ(read->size() % 2, 1u) << "ends on a whole character";
    EXPECT_EQ(read->substr(0, 3), "x\xc3\xa9");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Content: the text \"title\" is " +
                                                    std::to_string(text.size()) + " bytes long; cut to " +
                                                    std::to_string(read->size())));

    std::string limit(content::MaxTextBytes, 'a');
    // Drops the warning from the long text, so that any line found below comes from the text at
    // the limit.
    log.Clear();
    EXPECT_EQ(content::ReadText(Json{{"t", limit}}, "t", error), limit);
    EXPECT_TRUE(log.Lines().empty()) << "a text at the limit is kept whole";
}

} // namespace
} // namespace engine
