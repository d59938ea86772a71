/*
 * Turns script text into commands through ParseScript, with no engine or screen involved. One test
 * reads a good script and checks the fields each command fills in. The other runs a table of bad
 * scripts and compares the whole error message. Every parse gets its own empty command list and
 * error string, so no result leaks into the next.
 */
#include <gtest/gtest.h>

#include "engine/automation/ScriptCommand.h"

using namespace engine;

namespace {

TEST(ScriptParseTest, ReadsEveryCommandWithCommentsBlankLinesAndQuotes) {
    const char* text = "# warm up\r\n"
                       "\n"
                       "wait 1.5   # seconds\n"
                       "tap PlayButton\n"
                       "tap \"Close Button\"\n"
                       "tapxy 10 -20.5\n"
                       "drag Card 300,400.5 0.25\n"
                       "pinch 270 480 0.5 1\n"
                       "drag2 100,200 Map 0.5\n"
                       "back\n"
                       "screenshot out/shot.png\n"
                       "dump state.json";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript(text, commands, error)) << error;
    ASSERT_EQ(commands.size(), 10u);
    using K = ScriptCommand::Kind;
    EXPECT_EQ(commands[0].Type, K::Wait);
    EXPECT_EQ(commands[0].Line, 3);
    EXPECT_FLOAT_EQ(commands[0].Seconds, 1.5f);
    EXPECT_EQ(commands[1].From.Name, "PlayButton");
    EXPECT_EQ(commands[2].From.Name, "Close Button");
    EXPECT_EQ(commands[3].Type, K::TapXY);
    EXPECT_EQ(commands[3].From.Point, Vector2(10, -20.5f));
    EXPECT_FALSE(commands[3].From.IsName());
    EXPECT_EQ(commands[4].From.Name, "Card");
    // A pair joined by a comma is read as a point, any other word as a name. That is how drag and
    // drag2 can take either at each end.
    EXPECT_FALSE(commands[4].To.IsName());
    EXPECT_EQ(commands[4].To.Point, Vector2(300, 400.5f));
    EXPECT_FLOAT_EQ(commands[4].Seconds, 0.25f);
    EXPECT_EQ(commands[5].Type, K::Pinch);
    EXPECT_EQ(commands[5].From.Point, Vector2(270, 480));
    // The order is x, y, scale, seconds, so 0.5 is the scale and 1 the duration.
    EXPECT_FLOAT_EQ(commands[5].Scale, 0.5f);
    EXPECT_EQ(commands[6].Type, K::TwoFingerDrag);
    EXPECT_EQ(commands[6].From.Point, Vector2(100, 200));
    EXPECT_EQ(commands[6].To.Name, "Map");
    EXPECT_FLOAT_EQ(commands[6].Seconds, 0.5f);
    EXPECT_EQ(commands[7].Type, K::Back);
    EXPECT_EQ(commands[8].File, "out/shot.png");
    EXPECT_EQ(commands[9].Type, K::Dump);
    EXPECT_EQ(commands[9].Line, 12);
}

TEST(ScriptParseTest, BadLinesReportTheirLineAndReason) {
    struct Case {
        const char* Text;
        const char* Error;
    };
    // A number has to fill its whole word, so '1s' fails, and nan is refused although C's number
    // parsing would take it. Command names are case-sensitive. In the first entry a good line
    // comes before the bad one, yet the parse as a whole fails.
    const Case cases[] = {
        {"wait 1\nfly away", "script:2: unknown command 'fly'"},
        {"wait", "script:1: expected 'wait SECONDS'"},
        {"wait soon", "script:1: bad number 'soon'"},
        {"wait 1s", "script:1: bad number '1s'"},
        {"wait -1", "script:1: negative seconds '-1'"},
        {"wait nan", "script:1: bad number 'nan'"},
        {"# ok\n\ntap", "script:3: expected 'tap NAME'"},
        {"tap A B", "script:1: expected 'tap NAME'"},
        {"tapxy 1", "script:1: expected 'tapxy X Y'"},
        {"back now", "script:1: expected 'back'"},
        {"tapxy 1 y", "script:1: bad number 'y'"},
        {"drag A 1,x 1", "script:1: bad point '1,x'"},
        {"drag A B", "script:1: expected 'drag FROM TO SECONDS'"},
        {"pinch 1 2 0 1", "script:1: pinch scale must be above 0"},
        {"drag2 1,2 3,4", "script:1: expected 'drag2 FROM TO SECONDS'"},
        {"screenshot", "script:1: expected 'screenshot FILE'"},
        {"dump a b", "script:1: expected 'dump FILE'"},
        {"tap \"Open", "script:1: unterminated quote"},
        {"Wait 1", "script:1: unknown command 'Wait'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseScript(c.Text, commands, error)) << c.Text;
        EXPECT_EQ(error, c.Error) << c.Text;
    }
}

} // namespace
