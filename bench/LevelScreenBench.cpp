// The level screen while a cascade animates, headless at 540 x 960 beside the
// floor frame. Target: median at most 8 ms. Whenever the board comes to rest
// the hinted swap is played again, so nearly every frame has tiles moving.
#include "ScreenBench.h"
#include "match3/BoardView.h"
#include "match3/LosePopup.h"
#include "match3/Match3Manager.h"
#include "match3/WinPopup.h"

namespace {

void BM_LevelCascade(benchmark::State& state) {
    using wildmend::Match3Manager;
    const char* script = "wait 2\ntap PlayButton\nwait 3\ntap LevelButton\nwait 1\ntap LevelPathPlay\nwait 3";
    wildmend::bench::TimeScreenFrames(state, script, {}, [](wildmend::Game&, int64_t) {
        Match3Manager* level = Match3Manager::Instance();
        if (!level || !level->GetGame() || !level->Board || level->Board->IsAnimating()) return;
        if (level->GetGame()->Result() != wildmend::match3::GameResult::Playing) {
            if (level->Win) level->Win->Hide();
            if (level->Lose) level->Lose->Hide();
            level->Restart();
        }
        if (auto move = level->GetGame()->Hint()) level->Swap(move->a, move->b);
    });
}

} // namespace

WILDMEND_SCREEN_BENCHMARK(BM_LevelCascade);
