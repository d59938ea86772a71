// The merge puzzle: one board state saved as JSON to the preference store (it
// is saved after every change; target at most 200 us, median), and a merge
// screen frame with a full board, a merge animating and its burst (target at
// most 8 ms, median, beside the floor frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "ScreenBench.h"
#include "app/Game.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"
#include "flow/GameManager.h"
#include "foundation/Events.h"
#include "merge/BrickController.h"
#include "merge/GameController.h"
#include "merge/MergeController.h"
#include "merge/StorePanel.h"
#include "merge/ThemeButton.h"
#include "persistence/UserProgress.h"

namespace {

namespace fs = std::filesystem;
using namespace wildmend;

void BM_MergeBoardSave(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("wildmend-merge-bench-" + std::to_string(::getpid()));
    {
        auto prefs = engine::Prefs::Open(folder / "prefs.db");
        if (!prefs->IsPersistent()) state.SkipWithError("no writable temporary folder");
        engine::Prefs::SetCurrent(prefs.get());
        UserProgress::ResetCurrent();
        auto& progress = UserProgress::Current();
        // A full board of mixed bricks and every preset priced, as a game in progress saves it.
        auto board = std::make_shared<GameState>();
        for (int i = 0; i < 25; ++i)
            board->bricks.push_back(BrickState(i % 11, i % 3 != 0, i % 3));
        for (int i = 0; i < 11; ++i)
            board->presetPrices.push_back(100 * (i + 1) * (i + 1));
        board->bricksCount = 25;
        board->score = 12345;
        board->topScore = 23456;
        board->SetRewardTimer(1798761600.0);
        progress.SetGameState("MergeGame1", board);
        for (auto _ : state) {
            ++board->score;
            progress.SaveGameState("MergeGame1");
        }
        UserProgress::ResetCurrent();
        engine::Prefs::SetCurrent(nullptr);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_MergeBoardSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void EnterMergeScreen(Game& game) {
    Events::Instance().Raise(std::make_shared<GoToMergeGameEvent>(1));
    for (int i = 0; i < 600 && !(GameManager::Instance()->CurrentGameState() == GameManager::GameState::MergeGame &&
                                 !GameManager::Instance()->IsChangingState());
         ++i)
        game.Step(1.0 / 60.0);
}

void BM_MergeScreen(benchmark::State& state) {
    auto prepare = [](Game& game) {
        EnterMergeScreen(game);
        // No new-item window over the board: every level counts as made already.
        MergeController::Instance().SetMaxOpenLevel(MergeController::Instance().PresetCount());
        game.Step(1.0);
        auto* board = engine::FindObjectOfType<GameController>();
        engine::PointerEventData press;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (auto* brick = board->BrickAt({r, c})) {
                    brick->OnPointerDown(press);
                    brick->SetLevel((r * 5 + c) % 11);
                    brick->SetBrick(*MergeController::Instance().GetPresset(brick->Level()));
                }
        for (int i = 0; i < 60; ++i) game.Step(1.0 / 60.0);
    };
    // A merge's pop and burst every 0.6 s, so one is always on screen.
    auto beforeFrame = [](Game&, int64_t frame) {
        if (frame % 36 != 0) return;
        auto* board = engine::FindObjectOfType<GameController>();
        auto* brick = board ? board->BrickAt({2, 2}) : nullptr;
        if (!brick) return;
        brick->animation->SetTrigger("Merge");
        if (auto* burst = board->mergeEffect.Instantiate(&board->fieldTransform->GetSceneObject()))
            burst->GetComponent<engine::UiRect>()->AnchoredPosition = board->fieldTransform
                                                                          ? engine::Vector2{brick->Position().x,
                                                                                            -brick->Position().y}
                                                                          : engine::Vector2{};
    };
    bench::TimeScreenFrames(state, "wait 2", prepare, beforeFrame);
}
WILDMEND_SCREEN_BENCHMARK(BM_MergeScreen);

// The store open over the board in the dark theme, every offer on sale and
// the free brick counting down, while the treatment's goals are on screen.
void BM_MergeStoreScreen(benchmark::State& state) {
    auto prepare = [](Game& game) {
        EnterMergeScreen(game);
        MergeController::Instance().SetMaxOpenLevel(MergeController::Instance().PresetCount());
        UserProgress::Current().SetCoins(1000000);
        game.Step(4.0);
        engine::FindObjectOfType<ThemeButton>()->ChangeState();
        MergeController::Instance().UpdateRewardTimer(engine::Time::UtcNow() + StorePanel::REWARD_SECONDS);
        engine::FindObjectOfType<StorePanel>()->ShowStore(true);
        for (int i = 0; i < 60; ++i) game.Step(1.0 / 60.0);
    };
    bench::TimeScreenFrames(state, "wait 2", prepare);
}
WILDMEND_SCREEN_BENCHMARK(BM_MergeStoreScreen);

} // namespace
