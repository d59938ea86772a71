// Plays every shipped level many times with the automatic players over fixed
// seeds and prints each level's win rate.
//   wildmend_levelplay [plays per level, default 200] [one level only]
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "match3/model/AutoPlayer.h"

using namespace wildmend::match3;

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, so such an argument falls back to 200 below, and
    // plays is at least 1 when it divides.
    int plays = argc > 1 ? std::atoi(argv[1]) : 200;
    if (plays <= 0) plays = 200;
    int first = 0, last = LEVEL_COUNT - 1;
    if (argc > 2) {
        first = last = std::atoi(argv[2]);
        if (first < 0 || first >= LEVEL_COUNT) {
            std::fprintf(stderr, "no level %s: the levels are 0 to %d\n", argv[2], LEVEL_COUNT - 1);
            return 2;
        }
    }
    std::printf("| level | moves | goals | greedy wins | greedy moves left | greedy stars | random wins |\n");
    std::printf("|------:|------:|------:|------------:|------------------:|-------------:|------------:|\n");
    for (int n = first; n <= last; ++n) {
        Level level = LoadLevel(n);
        int greedyWins = 0, randomWins = 0, movesLeft = 0, stars = 0;
        for (int i = 0; i < plays; ++i) {
            // Level 3, play 5 gets seed 3005, so a rerun uses the same seeds. Beyond 1000 plays
            // they run on into the next level's.
            uint64_t seed = 1000u * static_cast<uint64_t>(n) + static_cast<uint64_t>(i);
            PlayOutcome greedy = PlayLevel(level, seed, PlayStyle::Greedy);
            if (greedy.result == GameResult::Won) {
                ++greedyWins;
                // Summed over wins only, so the averages below describe won games.
                movesLeft += greedy.movesLeft;
                stars += greedy.stars;
            }
            // The random player gets the same seed as the greedy one; a win adds 1.
            randomWins += PlayLevel(level, seed, PlayStyle::Random).result == GameResult::Won;
        }
        // With 200 plays, 150 wins print as 75.0%. A level without a greedy win prints 0.0 moves
        // left instead of dividing by zero.
        std::printf("| %5d | %5d | %5zu | %10.1f%% | %17.1f | %12.2f | %10.1f%% |\n", n, level.moves,
                    level.goals.size(), 100.0 * greedyWins / plays, greedyWins ? double(movesLeft) / greedyWins : 0.0,
                    greedyWins ? double(stars) / greedyWins : 0.0, 100.0 * randomWins / plays);
    }
    return 0;
}
