// The shipped rescue centre layout and its reader: every room once, four
// figure spots inside their rooms, and bad files failing with a line naming the fault.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "scenes/RescueCentreContent.h"
#include "support/ContentProbe.h"

namespace wildmend::testing {
namespace {

TEST(RescueCentreContent, TheShippedLayoutHasEveryRoomOnceAndASpotInEachOfTheFourRooms) {
    auto centre = RescueCentreContent::Load();
    ASSERT_TRUE(centre);
    std::set<AnimalLocation> rooms;
    for (const auto& room : centre->Rooms) {
        rooms.insert(room.Location);
        EXPECT_TRUE(room.Area.Contains(room.Card)) << room.Name << ": its first card stands in it";
        EXPECT_GE(room.Area.x, 0);
        EXPECT_LE(room.Area.x + room.Area.width, 1080);
    }
    EXPECT_EQ(rooms, (std::set<AnimalLocation>{AnimalLocation::RescueVehicleRC, AnimalLocation::Reception, AnimalLocation::Examination,
                                               AnimalLocation::Surgery, AnimalLocation::Recovery}));
    ASSERT_EQ(centre->FigureSpots.size(), 4u);
    // A figure spot does not name its room; its index does. Spot 0 belongs to Reception, 1 to
    // Examination, 2 to Surgery and 3 to Recovery, while RescueVehicleRC has none. Reordering the
    // spots in the content would put the figures in the wrong rooms.
    const AnimalLocation order[] = {AnimalLocation::Reception, AnimalLocation::Examination, AnimalLocation::Surgery, AnimalLocation::Recovery};
    for (size_t i = 0; i < 4; ++i)
        for (const auto& room : centre->Rooms)
            if (room.Location == order[i]) {
                EXPECT_TRUE(room.Area.Contains(centre->FigureSpots[i])) << room.Name;
            }
    EXPECT_GE(centre->CardSize, 120) << "a touch target";
}

TEST(RescueCentreContent, BadFilesAndFieldsGiveOneErrorLineAndNoLayout) {
    auto good = engine::Assets::LoadJson("content/RescueCentre");
    ASSERT_TRUE(good);
    // Each case names one field by its JSON pointer and gives the JSON text to put there. The
    // value 4294967296 is 2 to the power of 32, which would turn into 0 if it were cut down to 32
    // bits, and 1e300 fits a double but not a float.
    const struct {
        const char* What;
        const char* Path;
        const char* Value;
    } cases[] = {{"an unknown room", "/Rooms/0/Location", "\"Kitchen\""},
                 {"a room that is no room of the centre", "/Rooms/0/Location", "\"Map\""},
                 {"an area without size", "/Rooms/1/Area", "[0, 0, 0, 10]"},
                 {"a huge camera height", "/Camera/Height", "1e300"},
                 {"a text for a number", "/CardSize", "\"big\""},
                 {"a spot that is not a point", "/FigureSpots/2", "[1]"},
                 {"the same room twice", "/Rooms/1/Location", "\"Reception\""},
                 {"cards per row beyond int32", "/CardsPerRow", "4294967296"}};
    for (const auto& c : cases) {
        // A new copy each time, so a case breaks one field only and its failure cannot come from
        // an earlier case.
        auto json = *good;
        json[nlohmann::ordered_json::json_pointer(c.Path)] = nlohmann::ordered_json::parse(c.Value);
        std::string error;
        EXPECT_FALSE(RescueCentreContent::FromJson(json, error)) << c.What;
        EXPECT_FALSE(error.empty()) << c.What;
    }
    for (const auto& hostile : test::UnreadableContent()) {
        // The folder and the log capture are made anew for each text: the file has to exist while
        // Load reads it, and the count of exactly one line must not include lines from the text
        // before.
        test::TempContentRoot root;
        engine::LogCapture log;
        EXPECT_FALSE(RescueCentreContent::Load(root.Write("content/RescueCentre", hostile.Text))) << hostile.Name;
        EXPECT_EQ(log.Count("RescueCentreContent:"), 1) << hostile.Name;
    }
}

} // namespace
} // namespace wildmend::testing
