/*
 * Pins the game's wording and numeric constants to exact values, so that changing one means
 * changing it here as well. A macro builds a table of rows, pairing what an accessor returns with
 * the text expected from it. That table feeds two tests: one compares the texts as they stand, the
 * other runs them through Strings::Format and counts markers. The remaining tests look at
 * apostrophes, the captions for location numbers, and the types and values in Constant.
 */
#include "foundation/Strings.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/Constant.h"

namespace wildmend {
namespace {

// Both texts are views and own nothing, so the characters behind an accessor's result must outlive
// the call that filled the row. Name is there only to label a failure.
struct TextCase {
    const char* Name;
    std::string_view Actual;
    std::string_view Expected;
};

// The accessor is passed without its parentheses: the macro calls it for Actual and also turns its
// spelling into Name, so a failure prints, for example, Strings::Game::SceneMap. The calls run
// while TEXTS is being initialised.
#define TEXT(accessor, expected)                                                                             \
    TextCase {                                                                                               \
#accessor, accessor(), expected                                                                      \
    }
// clang-format off
const TextCase TEXTS[] = {
    TEXT(Strings::Game::SceneIntroScreen, "IntroScreen"),
    TEXT(Strings::Game::SceneMainMenu, "MainMenu"),
    TEXT(Strings::Game::SceneMap, "Map"),
    TEXT(Strings::Game::SceneMatch3Game, "GameScene"),
    TEXT(Strings::Game::SceneRescueCentre, "RescueCentre"),
    TEXT(Strings::Game::SceneMergeGame, "MergeGame"),
    TEXT(Strings::Game::RescueCentreLocations::Reception, "Reception"),
    TEXT(Strings::Game::RescueCentreLocations::Examination, "Examination"),
    TEXT(Strings::Game::RescueCentreLocations::Surgery, "Treatment"),
    TEXT(Strings::Game::RescueCentreLocations::Recovery, "Recovery"),
    TEXT(Strings::Game::RescueCentreLocations::RescueVehicleRC, "Rescue Vehicle"),
    TEXT(Strings::Game::MapMeeples::Onboarding, "Welcome to Wildmend! There are lots of animals that need your help!"),
    TEXT(Strings::Game::MapMeeples::AnimalIdle, "{0} needs our help! Tap the {0} to send a rescue team."),
    TEXT(Strings::Game::MapMeeples::AnimalWaitingRescue, "We are here to help the {0}! Tap the {0} to start the rescue."),
    TEXT(Strings::Game::MapMeeples::AnimalInReception, "The {0} arrived at the Shelter. Tap the Shelter."),
    TEXT(Strings::Game::MapMeeples::AnimalInRecovery, "Good news! The {0} has recovered and ready to go home."),
    TEXT(Strings::Game::MapMeeples::AnimalReturnedToNature, "The {0} has returned home safely. Tap the {0} to collect rewards!"),
    TEXT(Strings::Game::MapMeeples::AnimalInRescueCentre, "Hey, the {0} at the Shelter needs your attention."),
    TEXT(Strings::Game::MapMeeples::AnimalsInRescueCentre, "There are animals in the Shelter requiring your attention."),
    TEXT(Strings::Game::RescueCentreMeeples::AdminWelcome, "Such a cute {0}! Let's move it to the Examination room."),
    TEXT(Strings::Game::RescueCentreMeeples::NurseExaminationPre, "Great! Let’s see... Can I take a look at you sweetie?"),
    TEXT(Strings::Game::RescueCentreMeeples::VetExaminationPre, "Great, we'll take a look at the {0} now."),
    TEXT(Strings::Game::RescueCentreMeeples::NurseExaminationPost, "This {0} needs some help. Please take it to the Treatment room."),
    TEXT(Strings::Game::RescueCentreMeeples::VetExaminationPost, "This {0} needs some help. Could you take it to the Treatment room?"),
    TEXT(Strings::Game::RescueCentreMeeples::NurseSurgeryPre, "That's the {0} in treatment. I'm sure everything will go smoothly."),
    TEXT(Strings::Game::RescueCentreMeeples::VetSurgeryPre, "We've took the {0} to Treatment. I'm sure the everything goes well."),
    TEXT(Strings::Game::RescueCentreMeeples::NurseSurgeryPost, "Treatment successful! Let’s take it to the Recovery room."),
    TEXT(Strings::Game::RescueCentreMeeples::VetSurgeryPost, "Treatment successful! Let’s take it to the Recovery room."),
    TEXT(Strings::Game::RescueCentreMeeples::NurseRecoveryPre, "Here the {0} can rest for a while. We’ll give some food and water too."),
    TEXT(Strings::Game::RescueCentreMeeples::AdminRecoveryPost01, "The {0} has recovered and is ready to return home. Let’s take it to the truck."),
    TEXT(Strings::Game::RescueCentreMeeples::AdminRecoveryPost02, "The {0} has recovered and is ready to return home. Let’s take it to the truck."),
    TEXT(Strings::Game::RescueCentreMeeples::DriverArrives, "Hi, we've got a {0} here."),
    TEXT(Strings::Game::RescueCentreMeeples::DriverLeaves, "Ok, let's get this {0} back to where it belongs."),
};
// clang-format on
#undef TEXT

// Counts matches that do not overlap, since the search resumes after the whole of the last match:
// "aa" is found twice in "aaaa". The part must not be empty, because the position would then never
// move on and the loop would not end.
int Count(std::string_view text, std::string_view part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// EXPECT_EQ lets the loop go on after a mismatch, so one run lists all the texts that differ.
TEST(StringsTest, EveryTextIsExact) {
    for (const auto& text : TEXTS)
        EXPECT_EQ(text.Actual, text.Expected) << text.Name;
}

// Changing the quotes in both the strings and the table above would still pass the exact
// comparison. Here the curly apostrophe is written as an escape, so such a change shows up. One
// text is checked for the curly form, one for the plain form, and one for having no plain
// apostrophe at all.
TEST(StringsTest, TypographicAndPlainApostrophesAreKeptApart) {
    using Meeples = Strings::Game::RescueCentreMeeples;
    EXPECT_NE(Meeples::NurseExaminationPre().find("Let\u2019s see... Can"), std::string_view::npos);
    EXPECT_NE(Meeples::AdminWelcome().find("Let's move"), std::string_view::npos);
    EXPECT_EQ(Meeples::NurseSurgeryPost().find('\''), std::string_view::npos);
}

// "Otter" has five characters and "{0}" three, so a line must grow by two for each marker: a text
// with two markers becomes four longer. Together with the two counts, this shows that nothing else
// was added or lost. Texts without a marker must keep their length.
TEST(StringsTest, FormatReplacesEveryMarkerWithTheSameText) {
    int withTwoMarkers = 0;
    for (const auto& text : TEXTS) {
        int markers = Count(text.Actual, "{0}");
        withTwoMarkers += markers == 2;
        std::string line = Strings::Format(text.Actual, "Otter");
        EXPECT_EQ(Count(line, "{0}"), 0) << text.Name;
        EXPECT_EQ(Count(line, "Otter"), markers) << text.Name;
        EXPECT_EQ(line.size(), text.Actual.size() + 2 * markers) << text.Name;
    }
    // Makes sure that the loop above really met texts with a repeated marker. The three are
    // AnimalIdle, AnimalWaitingRescue and AnimalReturnedToNature; adding or removing such a text
    // changes this number.
    EXPECT_EQ(withTwoMarkers, 3);
    EXPECT_EQ(Strings::Format(Strings::Game::MapMeeples::AnimalIdle(), "Raccoon"),
              "Raccoon needs our help! Tap the Raccoon to send a rescue team.");
    EXPECT_EQ(Strings::Format(Strings::Game::MapMeeples::AnimalReturnedToNature(), "Cat"),
              "The Cat has returned home safely. Tap the Cat to collect rewards!");
    EXPECT_EQ(Strings::Format("{0}{0}", "ab"), "abab");
    EXPECT_EQ(Strings::Format("no marker", "x"), "no marker");
    // A value holding the marker is not replaced again.
    EXPECT_EQ(Strings::Format("[{0}] [{0}]", "{0}"), "[{0}] [{0}]");
    // Only the complete "{0}" is a marker. Another index or a missing closing brace is left in the
    // text as it is.
    EXPECT_EQ(Strings::Format("{1} {0", "x"), "{1} {0");
}

// Only 2 to 6 have a caption; the numbers tried on either side, -1 and 7 included, must give an
// empty text. Both overloads of Caption are called with the same numbers, so the int and the
// AnimalLocation versions cannot drift apart on them.
TEST(StringsTest, LocationCaptions) {
    using Locations = Strings::Game::RescueCentreLocations;
    const std::pair<int, std::string_view> cases[] = {
        {-1, ""},         {0, ""},
        {1, ""},          {2, "Rescue Vehicle"},
        {3, "Reception"}, {4, "Examination"},
        {5, "Treatment"}, {6, "Recovery"},
        {7, ""},
    };
    for (auto [value, caption] : cases) {
        EXPECT_EQ(Locations::Caption(value), caption) << value;
        EXPECT_EQ(Locations::Caption(static_cast<AnimalLocation>(value)), caption) << value;
    }
}

// The types are checked apart from the values, because EXPECT_EQ would also accept 96 held in
// another integer type. A wrong type stops the build, while a wrong value fails the test.
TEST(ConstantTest, TypesAndValues) {
    static_assert(std::is_same_v<decltype(Constant::MAX_AUDIO_SOURCES), const int32_t>);
    static_assert(std::is_same_v<decltype(Constant::PLAYER_GOLD_DEFAULT), const int32_t>);
    static_assert(std::is_same_v<decltype(Constant::EXAMINATION_DURATION), const float>);
    static_assert(std::is_same_v<decltype(Constant::MEEPLE_TEXT_TICKER_DELAY), const float>);
    EXPECT_EQ(Constant::MAX_AUDIO_SOURCES, 96);
    EXPECT_EQ(Constant::MUSIC_FADE_IN_DURATION, 0.75f);
    EXPECT_EQ(Constant::MUSIC_FADE_OUT_DURATION, 0.75f);
    EXPECT_EQ(Constant::SOUND_FADE_DURATION, 0.5f);
    EXPECT_EQ(Constant::FADE_SPEECH_BUBBLE, 0.6f);
    EXPECT_EQ(Constant::SCALE_OUT_SPEECH_BUBBLE, 0.3f);
    // Floats are compared exactly, so the f suffix matters: 0.02 as a double is not equal to
    // 0.02f.
    EXPECT_EQ(Constant::MEEPLE_TEXT_TICKER_DELAY, 0.02f);
    EXPECT_EQ(Constant::EXAMINATION_DURATION, 10.0f);
    EXPECT_EQ(Constant::SURGERY_DURATION, 3.0f);
    EXPECT_EQ(Constant::RECOVERY_DURATION, 10.0f);
    EXPECT_EQ(Constant::PLAYER_FOOD_DEFAULT, 25);
    EXPECT_EQ(Constant::PLAYER_GOLD_DEFAULT, 500);
    EXPECT_EQ(Constant::PLAYER_WATER_DEFAULT, 50);
}

} // namespace
} // namespace wildmend
