// The content files, each read from a scratch assets folder by its own loader,
// and then used the way the game first uses it.
#include <string>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "animals/records/AnimalProgression.h"
#include "engine/text/Language.h"
#include "match3/CoinPack.h"
#include "match3/model/Game.h"
#include "match3/model/Level.h"
#include "merge/MergeController.h"
#include "merge/MergeGameGoals.h"
#include "merge/ThemeController.h"
#include "scenes/MapContent.h"
#include "scenes/MapTerrain.h"
#include "scenes/RescueCentreContent.h"
#include "shop/FakeShopItem.h"

namespace wildmend::fuzz {

// Code that uses an Id as an index relies on this: Animals[i] must exist and carry Id i. The null
// test comes first so that a hole in the list is reported instead of being dereferenced. An empty
// list passes.
int FuzzAnimalProgression(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("content/AnimalProgression.json", AsText(data, size));
    AnimalProgression progression = AnimalProgression::Load();
    for (size_t i = 0; i < progression.Animals.size(); ++i)
        Check(progression.Animals[i] && progression.Animals[i]->Id == static_cast<int32_t>(i), "animal_progression",
              "a template kept is not at its Id's place");
    return 0;
}

// The inner block ends the scratch folder's life before English is loaded again; otherwise that
// load would read the small table written here.
int FuzzTextTable(const uint8_t* data, size_t size) {
    {
        ScratchAssets assets;
        // The input is a language's table over a whole English one, so its texts
        // are also filled with forms, plurals and numbers of both.
        assets.Write("text/en.json", R"({"animals": {"Raccoon": "Raccoon"}, "t": {"n": {"one": "{0} coin", "other": "{0} coins"}}})");
        assets.Write("text/de.json", AsText(data, size));
        engine::Language& language = engine::Language::Current();
        language.Use("de");
        // A copy, so the loop does not depend on the language's own table while Text and Format
        // are called. Their results matter only where Check compares them.
        const engine::TextTable table = language.Table();
        for (const auto& [key, text] : table.All()) {
            Check(language.Text(key) == text, "text_table", "a key of the table is not said as written");
            language.Format(key, {engine::TextArg::Named("animals.Raccoon"), int64_t{-1234567}, "x"});
        }
        // Covers none, one and several, plus INT64_MIN, whose positive counterpart does not fit in
        // 64 bits.
        for (int64_t count : {int64_t{0}, int64_t{1}, int64_t{2}, INT64_MIN}) language.Plural("t.n", count);
        language.NameOf("de");
    }
    // The next harness reads the shipped English again.
    engine::Language::Current().Use(engine::Language::ENGLISH);
    return 0;
}

// Nothing is checked on the result, so only a crash or a sanitizer report counts as a finding.
int FuzzShopItems(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("content/FakeShopItems.json", AsText(data, size));
    FakeShopItem::LoadAll();
    return 0;
}

int FuzzCoinPacks(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("content/CoinPacks.json", AsText(data, size));
    for (const CoinPack& pack : CoinPack::LoadAll())
        Check(pack.coins >= 1 && pack.coins <= CoinPack::MAX_COINS, "coin_packs", "a pack out of range is kept");
    return 0;
}

// A null map is an accepted answer to a bad file. With a map, each neighbour name is looked up
// whether or not a road point of that name exists.
int FuzzMap(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("content/Map.json", AsText(data, size));
    auto map = MapContent::Load();
    if (!map) return 0;
    for (const auto& point : map->RoadPoints)
        for (const auto& name : point.Neighbours) map->FindRoadPoint(name);
    // The map scene's first use of it: the ground is shaped and meshed.
    MapTerrain terrain(*map);
    terrain.Height(map->Centre.Position.X, map->Centre.Position.Z);
    for (const auto& pond : map->Ponds) terrain.WaterLevel(pond);
    return 0;
}

// The store must exist before Instance is called: it makes the shared controller start unread, so
// the presets come from this input and not from an earlier one.
int FuzzBrickPresets(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("content/ZRNIconsCollection.json", AsText(data, size));
    ScratchStore store;
    MergeController& presets = MergeController::Instance();
    for (int level = 0; level < presets.PresetCount(); ++level) presets.GetPresset(level);
    return 0;
}

// A goal set that is kept must allow at least one attempt and require at least one brick; a table
// with no sets passes.
int FuzzMergeGoals(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("content/MergeGameGoals.json", AsText(data, size));
    for (const auto& goals : MergeGameGoals::LoadTable())
        Check(goals.MaxAttempts() >= 1 && !goals.BricksRequired().empty(), "merge_goals",
              "a goal set without items or merges is kept");
    return 0;
}

// Selects each loaded theme in turn by its own id, against the scratch store, so the real
// preferences stay untouched.
int FuzzThemes(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("content/ThemesCollection.json", AsText(data, size));
    ScratchStore store;
    ThemeController& themes = ThemeController::Instance();
    for (const auto& theme : themes.GetThemes()) themes.SetCurrentTheme(theme.id);
    return 0;
}

int FuzzRescueCentre(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("content/RescueCentre.json", AsText(data, size));
    RescueCentreContent::Load();
    return 0;
}

// Plays the game's own hints, so the swaps fit whatever board was loaded. Play stops after six
// moves, when the game is decided, or when no hint is left, which bounds the time per input.
int FuzzLevel(const uint8_t* data, size_t size) {
    ScratchAssets assets;
    assets.Write("levels/Levels/0.json", AsText(data, size));
    // A bad file gives a stand-in level; either way it is played a few moves.
    match3::Game game(match3::LoadLevel(0));
    for (int move = 0; move < 6 && game.Result() == match3::GameResult::Playing; ++move) {
        auto hint = game.Hint();
        if (!hint) break;
        game.Swap(*hint);
    }
    return 0;
}

} // namespace wildmend::fuzz
