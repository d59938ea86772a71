/*
 * Checks the animal records as plain data, without an animal manager: the enum numbers and names,
 * the picture chosen for a status, the defaults of a new record, and times as ISO text. The rest
 * covers how a list of animal templates is read. Those tests build JSON or a file, pass it to
 * AnimalProgression, and compare the number of templates kept with the lines a LogCapture
 * collected meanwhile, so the capture has to exist before the call. The rule they hold is that
 * reading ends at the first faulty template, keeps the ones before it and logs an error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "animals/records/AnimalData.h"
#include "animals/records/AnimalLocation.h"
#include "animals/records/AnimalPicture.h"
#include "animals/records/AnimalProgression.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/services/TempSaveFolder.h"
#include "support/ContentProbe.h"

namespace wildmend {
namespace {

using Json = nlohmann::ordered_json;

// Takes each value to its name and back through parse, which returns an optional. The set holds
// views, so the text behind ToString has to outlive the loop step. A repeated name fails at the
// insert, because two values sharing a name could not both be read back.
template <class Enum, size_t N, class Parse>
void ExpectNamesRoundTrip(const std::array<Enum, N>& values, Parse parse) {
    std::set<std::string_view> names;
    for (Enum value : values) {
        auto name = ToString(value);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(parse(name), value) << name;
    }
    EXPECT_FALSE(parse("NoSuchValue").has_value());
}

TEST(AnimalRecords, EnumerationNumbersOrderAndNames) {
    // Null comes last in the array although its number is -1, so this array must not be indexed by
    // the enum's number.
    EXPECT_EQ(ANIMAL_TYPE_VALUES, (std::array{AnimalType::Raccoon, AnimalType::Puppy, AnimalType::Null}));
    EXPECT_EQ(static_cast<int32_t>(AnimalType::Null), -1);
    EXPECT_EQ(static_cast<int32_t>(AnimalProblem::Extinction), 5);
    EXPECT_EQ(static_cast<int32_t>(AnimalStatus::ReturningToNature), 8);
    EXPECT_EQ(static_cast<int32_t>(AnimalStatus::Completed), 9);
    EXPECT_EQ(static_cast<int32_t>(CommodityType::ColorBomb), 6);
    EXPECT_EQ(static_cast<int32_t>(AnimalLocation::NumLocations), 7);
    EXPECT_EQ(static_cast<int32_t>(AnimalLocation::Null), -1);
    // The rooms share their numbers with the in-centre statuses.
    EXPECT_EQ(static_cast<int32_t>(AnimalLocation::Reception),
              static_cast<int32_t>(AnimalStatus::InReception));
    EXPECT_EQ(static_cast<int32_t>(AnimalLocation::Recovery), static_cast<int32_t>(AnimalStatus::InRecovery));
    // For the statuses, position and number agree: the entry at index 9 is Completed. A status
    // inserted in the middle would shift the later numbers and break the room and picture checks
    // that rely on them.
    for (size_t i = 0; i < ANIMAL_STATUS_VALUES.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(ANIMAL_STATUS_VALUES[i]), i);

    EXPECT_EQ(ToString(AnimalType::Puppy), "Puppy");
    EXPECT_EQ(ToString(CommodityType::Water), "Water");
    ExpectNamesRoundTrip(ANIMAL_TYPE_VALUES, ParseAnimalType);
    ExpectNamesRoundTrip(ANIMAL_PROBLEM_VALUES, ParseAnimalProblem);
    ExpectNamesRoundTrip(ANIMAL_STATUS_VALUES, ParseAnimalStatus);
    ExpectNamesRoundTrip(ANIMAL_LOCATION_VALUES, ParseAnimalLocation);
    ExpectNamesRoundTrip(COMMODITY_TYPE_VALUES, ParseCommodityType);
}

TEST(AnimalRecords, AnAnimalIsPicturedHurtUntilSurgeryAndHealedFromRecoveryOnEveryPictureDrawn) {
    for (AnimalStatus status : ANIMAL_STATUS_VALUES) {
        // The limit is a comparison of numbers, so it depends on the statuses staying in the order
        // an animal passes through them. InRecovery itself already counts as healed.
        const bool healed = static_cast<int>(status) >= static_cast<int>(AnimalStatus::InRecovery);
        EXPECT_EQ(IsShownHealed(status), healed) << ToString(status);
        EXPECT_EQ(AnimalPictureName(AnimalType::Puppy, status), healed ? "PuppyHealed" : "Puppy");
        EXPECT_EQ(AnimalPictureName(AnimalType::Puppy, status, true), healed ? "PuppyHealedBlink" : "PuppyBlink");
    }
    for (AnimalType type : ANIMAL_TYPE_VALUES) {
        if (type == AnimalType::Null) continue;
        // Two statuses are enough to reach both the hurt and the healed picture. With blink off
        // and on, each type needs four, for example Puppy, PuppyBlink, PuppyHealed and
        // PuppyHealedBlink.
        for (AnimalStatus status : {AnimalStatus::InReception, AnimalStatus::ReturningToNature})
            for (bool blink : {false, true}) {
                const std::string name = AnimalPictureName(type, status, blink);
                EXPECT_TRUE(engine::Sprite::Load(name).IsValid()) << name << " is drawn";
            }
    }
}

TEST(AnimalRecords, NewRecordHasNoPlaceAndIsIdle) {
    AnimalData animal;
    // The unset place is -1, not 0. The type below defaults to Raccoon rather than Null, so an
    // unfilled record cannot be told by its type.
    EXPECT_EQ(animal.MapLocation, -1);
    EXPECT_EQ(animal.Status, AnimalStatus::Idle);
    EXPECT_EQ(animal.Type, AnimalType::Raccoon);
    EXPECT_EQ(animal.Problem, AnimalProblem::Lost);
    EXPECT_EQ(animal.PuzzleMatchLevel, 0);
    EXPECT_EQ(animal.StatusChangeTime, DateTime{});
    EXPECT_FALSE(animal.StatusTimerActive);
    EXPECT_FALSE(animal.UnlockCondition || animal.Reward1 || animal.Reward2 || animal.Reward3);
}

TEST(AnimalRecords, TimesReadBackFromTheirIsoTextAndNothingElseIsATime) {
    // The samples cover a default time, a half second (ten and a half seconds into 2027), a leap
    // day, a moment before 1970 and a fraction made of nines, where rounding would carry into the
    // seconds. Kind is compared as well as Ticks, so the text has to preserve both.
    for (DateTime time : {DateTime{}, DateTime::FromUnixSeconds(1798761610.5), DateTime::FromUnixSeconds(951782400.0),
                          DateTime::FromUnixSeconds(-1.0), DateTime{253402300799'9999999, DateTimeKind::Utc}}) {
        auto read = DateTime::FromIsoString(time.ToIsoString());
        ASSERT_TRUE(read) << time.ToIsoString();
        EXPECT_EQ(read->Ticks, time.Ticks) << time.ToIsoString();
        EXPECT_EQ(read->Kind, time.Kind) << time.ToIsoString();
    }
    // 2000 is a leap year because it divides by 400, although century years usually are not.
    EXPECT_EQ(DateTime::FromUnixSeconds(951782400.0).ToIsoString(), "2000-02-29T00:00:00.0000000Z");
    // Each text spoils one part of the fixed form: the missing fraction, the separator, the month,
    // the day for its month, the hour, the minute, a letter among the decimals or the ending. The
    // sign in the last one takes the place of a year digit, which a lenient number reader would
    // let through.
    for (const char* text : {"", "2027-01-01T00:00:00Z", "2027-01-01 00:00:00.0000000Z", "2027-13-01T00:00:00.0000000Z",
                             "2027-02-29T00:00:00.0000000Z", "2027-04-31T00:00:00.0000000Z",
                             "2027-01-01T24:00:00.0000000Z", "2027-01-01T00:60:00.0000000Z",
                             "2027-01-01T00:00:00.000000xZ", "2027-01-01T00:00:00.0000000+", "+027-01-01T00:00:00.0000000Z"})
        EXPECT_FALSE(DateTime::FromIsoString(text)) << text;
}

TEST(AnimalProgressionContent, ScriptedAnimalsUnlockOneAfterAnother) {
    engine::LogCapture log;
    auto progression = AnimalProgression::Load();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "AnimalProgression"));
    ASSERT_GE(progression.Animals.size(), 4u);
    std::set<AnimalType> types;
    std::set<AnimalProblem> problems;
    // Templates 0, 1, 2 and 3 must watch the ids 0, 0, 1 and 2, so each later animal waits on its
    // direct predecessor.
    for (size_t i = 0; i < progression.Animals.size(); ++i) {
        const auto& t = *progression.Animals[i];
        EXPECT_EQ(t.Id, static_cast<int32_t>(i));
        ASSERT_TRUE(t.UnlockCondition);
        // The first by its own id, then each by the progress of the one before.
        EXPECT_EQ(t.UnlockCondition->Id, i == 0 ? 0 : t.Id - 1);
        EXPECT_GT(t.MaxTravelTime, 0);
        ASSERT_TRUE(t.Reward1);
        EXPECT_GT(t.Reward1->Quantity, 0);
        types.insert(t.Type);
        problems.insert(t.Problem);
    }
    EXPECT_EQ(types, (std::set{AnimalType::Raccoon, AnimalType::Puppy}));
    EXPECT_GE(problems.size(), 4u);
}

// Builds an entry with just enough fields to be accepted. Problem, MapLocation, MaxTravelTime and
// the other two rewards are left out, so tests add or spoil only what they are about.
Json Template(int id, Json condition) {
    return Json{{"Id", id},
                {"Type", "Puppy"},
                {"UnlockCondition", std::move(condition)},
                {"Reward1", {{"Commodity", "Gold"}, {"Quantity", 10}}}};
}

TEST(AnimalProgressionContent, FromJsonReadsFieldsAndSharesNothingWithTheJson) {
    Json entry = Template(0, {{"Id", 0}, {"Status", "Idle"}});
    // The values set here differ from those of a new record (Lost, -1), so a field the reader
    // skipped would show up.
    entry["Problem"] = "Injured";
    entry["MapLocation"] = 3;
    entry["MaxTravelTime"] = 12.5;
    entry["Reward3"] = {{"Commodity", "Dynamite"}, {"Quantity", 2}};
    auto progression = AnimalProgression::FromJson(Json{{"Animals", {entry}}});
    ASSERT_EQ(progression.Animals.size(), 1u);
    const auto& t = *progression.Animals[0];
    EXPECT_EQ(t.Type, AnimalType::Puppy);
    EXPECT_EQ(t.Problem, AnimalProblem::Injured);
    EXPECT_EQ(t.MapLocation, 3);
    EXPECT_FLOAT_EQ(t.MaxTravelTime, 12.5f);
    EXPECT_EQ(t.Reward1->Commodity, CommodityType::Gold);
    // Reward2 stays null while Reward3 is filled, so a missing reward does not move later ones
    // forward.
    EXPECT_FALSE(t.Reward2);
    EXPECT_EQ(t.Reward3->Commodity, CommodityType::Dynamite);
    EXPECT_EQ(t.Reward3->Quantity, 2);
}

TEST(AnimalProgressionContent, MalformedListsKeepTheValidTemplatesBeforeTheFault) {
    Json good0 = Template(0, {{"Id", 0}, {"Status", "Idle"}});
    Json good1 = Template(1, {{"Id", 0}, {"Status", "Completed"}});
    Json badType = good1;
    badType["Type"] = "Dragon";
    Json nullType = good1;
    // Unlike Dragon, Null is a member of the type enum, so knowing the name is not enough to
    // accept it.
    nullType["Type"] = "Null";
    Json noCondition = good1;
    noCondition.erase("UnlockCondition");
    Json badReward = good1;
    // A second reward may be absent, but one that is present has to be valid.
    badReward["Reward2"] = {{"Commodity", "Diamonds"}, {"Quantity", 1}};
    Json negativeTravel = good1;
    negativeTravel["MaxTravelTime"] = -3;
    struct Case {
        const char* Name;
        Json Content;
        size_t Kept;
    };
    // Kept counts the templates before the fault, not all the valid ones. In "watches a later
    // animal" the entry at 0 is faulty, so the sound good1 behind it is dropped too and the result
    // is 0.
    const Case cases[] = {
        {"not an object", Json::array(), 0},
        {"no list", Json{{"Animal", Json::array()}}, 0},
        {"list not an array", Json{{"Animals", 5}}, 0},
        {"entry not an object", Json{{"Animals", {good0, 7}}}, 1},
        {"unknown type", Json{{"Animals", {good0, badType}}}, 1},
        {"null type", Json{{"Animals", {good0, nullType}}}, 1},
        {"id is not the position", Json{{"Animals", {Template(1, {{"Id", 1}, {"Status", "Idle"}})}}}, 0},
        {"watches a later animal", Json{{"Animals", {Template(0, {{"Id", 1}, {"Status", "Idle"}}), good1}}},
         0},
        {"no unlock condition", Json{{"Animals", {good0, noCondition}}}, 1},
        {"unknown status", Json{{"Animals", {good0, Template(1, {{"Id", 0}, {"Status", "Asleep"}})}}}, 1},
        {"unknown commodity", Json{{"Animals", {good0, badReward}}}, 1},
        {"negative travel time", Json{{"Animals", {good0, negativeTravel}}}, 1},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        auto progression = AnimalProgression::FromJson(c.Content);
        EXPECT_EQ(progression.Animals.size(), c.Kept) << c.Name;
        // Exactly one line per list, since reading stops at the first fault.
        EXPECT_EQ(log.Count("AnimalProgression"), 1) << c.Name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "random animals")) << c.Name;
    }
    engine::LogCapture log;
    EXPECT_EQ(AnimalProgression::FromJson(Json{{"Animals", {good0, good1}}}).Animals.size(), 2u);
    EXPECT_TRUE(AnimalProgression::FromJson(Json{{"Animals", Json::array()}}).Animals.empty());
    EXPECT_EQ(log.Count("AnimalProgression"), 0) << "an empty list is not a fault";
}

TEST(AnimalProgressionContent, AHostileValueInAnyFieldEndsTheListThere) {
    Json good0 = Template(0, {{"Id", 0}, {"Status", "Idle"}});
    Json good1 = Template(1, {{"Id", 0}, {"Status", "Completed"}});
    // Pointers reach nested members, and assigning through one creates a member the entry lacks,
    // such as Problem.
    const Json::json_pointer fields[] = {
        Json::json_pointer("/Id"),          Json::json_pointer("/Type"),
        Json::json_pointer("/Problem"),     Json::json_pointer("/MapLocation"),
        Json::json_pointer("/MaxTravelTime"), Json::json_pointer("/UnlockCondition/Id"),
        Json::json_pointer("/UnlockCondition/Status"), Json::json_pointer("/Reward1/Commodity"),
        Json::json_pointer("/Reward1/Quantity"),
    };
    for (const auto& value : test::HostileValues()) {
        for (const auto& field : fields) {
            Json v = Json::parse(value.Text);
            // Any number of seconds a float holds is fine.
            if (field.to_string() == "/MaxTravelTime" && v.is_number() && v.get<double>() >= 0 &&
                v.get<double>() < 1e38)
                continue;
            SCOPED_TRACE(std::string(value.Name) + " in " + field.to_string());
            Json bad = good1;
            bad[field] = v;
            engine::LogCapture log;
            // good0 survives and the entry at position 1 does not. A value added to HostileValues
            // must therefore be wrong for all these fields, apart from the travel times skipped
            // above, or both templates load and the count is 2.
            EXPECT_EQ(AnimalProgression::FromJson(Json{{"Animals", {good0, bad}}}).Animals.size(), 1u);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AnimalProgression: template 1 is malformed"));
        }
    }
}

TEST(AnimalProgressionContent, MissingOrUnparsableFileGivesAnErrorAndNoTemplates) {
    engine::test::TempSaveFolder dir;
    std::filesystem::create_directories(dir.Path() / "content");
    // The unnamed stream closes at the end of this statement, so the cut-off text is on disk
    // before Load reads it.
    std::ofstream(dir.Path() / "content" / "Broken.json") << "{\"Animals\": [ {\"Id\": 0,";
    // The asset root is shared by the whole process, so it is saved here and put back below. The
    // checks in between are EXPECT, not ASSERT, because an early return would leave later tests
    // with this folder as their root.
    auto oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(dir.Path());
    engine::LogCapture log;
    EXPECT_TRUE(AnimalProgression::Load("content/Broken").Animals.empty());
    EXPECT_TRUE(AnimalProgression::Load("content/Missing").Animals.empty());
    engine::Assets::SetRoot(oldRoot);
    EXPECT_EQ(log.Count("AnimalProgression: content/Broken could not be read"), 1);
    EXPECT_EQ(log.Count("AnimalProgression: content/Missing could not be read"), 1);

    test::TempContentRoot root;
    for (const auto& c : test::UnreadableContent()) {
        SCOPED_TRACE(c.Name);
        auto name = root.Write(std::string("content/") + c.Name, c.Text);
        // The capture from above is reused, so it is emptied to make the count of one apply to
        // this file alone.
        log.Clear();
        EXPECT_TRUE(AnimalProgression::Load(name).Animals.empty());
        EXPECT_EQ(log.Count("AnimalProgression: " + name + " could not be read"), 1);
    }
}

} // namespace
} // namespace wildmend
