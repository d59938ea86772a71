#pragma once
// Each tile-matching level's best stars, kept in the preference store, and the
// gold they pay: a small sum for a level's first win and for each star above
// its best, paid once per star in the same store transaction that keeps the
// new best, so a kill can neither lose a paid star nor pay it twice.
#include <cstdint>
#include <string>

namespace wildmend {

class LevelStars {
public:
    static constexpr int MAX_STARS = 3;
    static constexpr int32_t FIRST_WIN_GOLD = 20;
    static constexpr int32_t STAR_GOLD = 10;

    struct Reward {
        bool FirstWin = false;
        int NewStars = 0;
        int32_t Gold = 0;
    };

    // The store key of a level's best stars.
    static std::string KeyOf(int level);
    // 0 for a level never won (or a stored value out of range below 0).
    static int Best(int level);
    // The lowest level of the first count never won; count when all are.
    static int NextUnplayed(int count);
    // What a win with stars pays over a best of best.
    static Reward RewardFor(int best, int stars);
    // Keeps the win and pays its reward (through the resource manager, when
    // there is one), all in one transaction.
    static Reward RecordWin(int level, int stars);
};

} // namespace wildmend
