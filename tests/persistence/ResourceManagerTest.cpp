/*
 * Checks how the resource manager's balances start, change, persist and get announced. A run opens
 * a preference store on a temporary folder, makes it current, then steps an engine one frame so
 * that the manager has its values. Tests change balances through the manager and compare its
 * getters, the stored keys and the gold events heard by a recorder on the same object. Two runs
 * over one folder stand for a restart, so the first has to end before the second opens the file.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/TempSaveFolder.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "persistence/ResourceManager.h"

namespace wildmend::testing {
namespace {

class GoldRecorder : public engine::Component {
public:
    std::vector<int32_t> Amounts;

protected:
    void Awake() override {
        Events::Instance().AddListener<PlayerGoldUpdated>(this, &GoldRecorder::OnGold, false);
    }

private:
    // Keeps the announced amount rather than the balance, in order of arrival, so a test can check
    // both the values and the number of events.
    void OnGold(const PlayerGoldUpdated& e) { Amounts.push_back(e.AddedAmount); }
};

// One run of the game: a preference store opened on the save folder's file,
// an engine and a resource manager after its first frame.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& folder) : _prefs(engine::Prefs::Open(folder / "prefs.db")) {
        // The store has to be current before the frame below, as the manager is given no store of
        // its own.
        engine::Prefs::SetCurrent(_prefs.get());
        auto* object = _engine.CreateObject("Managers");
        Gold = object->AddComponent<GoldRecorder>();
        Manager = object->AddComponent<ResourceManager>();
        _engine.StepFrames(1);
    }
    // The body runs before members are destroyed, so no store is current while the engine shuts
    // down. The engine then goes before the store, being declared after it.
    ~GameRun() { engine::Prefs::SetCurrent(nullptr); }

    engine::Prefs& Prefs() { return *_prefs; }
    ResourceManager* Manager = nullptr;
    GoldRecorder* Gold = nullptr;

private:
    std::unique_ptr<engine::Prefs> _prefs;
    engine::Engine _engine;
};

TEST(ResourceManager, EveryValueIsKeptAcrossARestartAndAnOldSaveGetsTheStartingValues) {
    engine::test::TempSaveFolder folder;
    {
        GameRun first(folder.Path());
        ASSERT_TRUE(first.Manager->HasResources());
        EXPECT_EQ(first.Manager->PlayerGold(), 500);
        EXPECT_EQ(first.Manager->PlayerFood(), 25);
        EXPECT_EQ(first.Manager->PlayerWater(), 50);
        EXPECT_EQ(first.Manager->PlayerMergeLevel(), 0);
        EXPECT_FALSE(first.Manager->HasPlayerVisitedRescueCentre());
        for (const char* key : {"num_coins", "Water", "Food", "MergeLevel", "VisitedRescueCentre"})
            EXPECT_FALSE(first.Prefs().HasKey(key)) << key << ": nothing is written before a change";

        // 500 + 120 = 620 is expected in the store at once, with no save call in between.
        first.Manager->AddPlayerGold(120);
        EXPECT_EQ(first.Prefs().GetInt("num_coins"), 620);
        EXPECT_EQ(first.Gold->Amounts, std::vector<int32_t>{120});
        first.Manager->DeductPlayerFood(10);
        first.Manager->AddPlayerWater(7);
        first.Manager->IncreaseMergeLevel();
        first.Manager->SetHasPlayerVisitedRescueCentre(true);
        EXPECT_EQ(first.Manager->PlayerMergeLevel(), 1);
        EXPECT_TRUE(first.Manager->HasPlayerVisitedRescueCentre());
    }
    GameRun second(folder.Path());
    EXPECT_EQ(second.Manager->PlayerGold(), 620);
    EXPECT_EQ(second.Manager->PlayerFood(), 15);
    EXPECT_EQ(second.Manager->PlayerWater(), 57);
    EXPECT_EQ(second.Manager->PlayerMergeLevel(), 1);
    EXPECT_TRUE(second.Manager->HasPlayerVisitedRescueCentre());

    // 620 - 800 would be -180, so the balance stops at 0 while the event still carries -800.
    second.Manager->DeductPlayerGold(800);
    EXPECT_EQ(second.Manager->PlayerGold(), 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(second.Prefs().GetInt("num_coins", -1), 0);
    EXPECT_EQ(second.Gold->Amounts, std::vector<int32_t>{-800})
        << "the requested amount, not what the clamp took";
}

TEST(ResourceManager, DeductionsClampAndAdditionsDoNot) {
    engine::test::TempSaveFolder folder;
    GameRun run(folder.Path());
    ResourceManager& r = *run.Manager;
    r.DeductPlayerFood(-5);
    EXPECT_EQ(r.PlayerFood(), 25) << "a negative deduction changes nothing";
    r.AddPlayerFood(-5);
    EXPECT_EQ(r.PlayerFood(), 20);
    r.AddPlayerFood(-30);
    EXPECT_EQ(r.PlayerFood(), -10) << "an addition has no bound";
    // The balance is already below zero, so a deduction must neither lower it further nor lift it
    // to 0.
    r.DeductPlayerFood(3);
    EXPECT_EQ(r.PlayerFood(), -10);
    r.DeductPlayerWater(70);
    EXPECT_EQ(r.PlayerWater(), 0);
    // The balance stays at 500, yet an event still goes out with the negated request, 50. The food
    // and water calls above add nothing to the recorder.
    r.DeductPlayerGold(-50);
    EXPECT_EQ(r.PlayerGold(), 500);
    EXPECT_EQ(run.Gold->Amounts, std::vector<int32_t>{50});

    // Sums saturate instead of overflowing.
    r.AddPlayerGold(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(r.PlayerGold(), std::numeric_limits<int32_t>::max());
    // Negating the smallest int32_t does not fit in the type, so the announced amount is expected
    // to saturate at the largest.
    r.DeductPlayerGold(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.PlayerGold(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(run.Gold->Amounts.back(), std::numeric_limits<int32_t>::max());
}

TEST(ResourceManager, AskedBeforeItsFirstFrameItReadsTheStoreThen) {
    engine::test::TempSaveFolder folder;
    auto prefs = engine::Prefs::Open(folder.Path() / "prefs.db");
    prefs->SetInt("num_coins", 42);
    engine::Prefs::SetCurrent(prefs.get());
    {
        engine::Engine engine;
        auto* manager = engine.CreateObject("Managers")->AddComponent<ResourceManager>();
        // No frame has been stepped, so nothing is loaded yet. The first getter call does the
        // loading and returns the stored 42, not the starting 500.
        EXPECT_FALSE(manager->HasResources());
        EXPECT_EQ(manager->PlayerGold(), 42);
        EXPECT_TRUE(manager->HasResources());
    }
    engine::Prefs::SetCurrent(nullptr);
}

} // namespace
} // namespace wildmend::testing
