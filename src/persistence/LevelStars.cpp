/*
 * Rates won levels and pays gold for the improvement. RecordWin reads the old best, lets RewardFor
 * work out the pay without touching the store, then writes the new best and hands the gold to the
 * resource manager. NextUnplayed relies on Best giving 0 for a level without stars.
 */
#include "persistence/LevelStars.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "persistence/ResourceManager.h"

namespace wildmend {

namespace {

std::string Key(int level) { return LevelStars::KeyOf(level); }

} // namespace

std::string LevelStars::KeyOf(int level) { return "LevelStars" + std::to_string(level); }

int LevelStars::Best(int level) {
    if (level < 0) return 0;
    // NOTE: a won level keeps at least one star; a hand-edited store cannot
    // hand out more than three.
    return std::clamp(engine::Prefs::Current()->GetInt(Key(level), 0), 0, MAX_STARS);
}

int LevelStars::NextUnplayed(int count) {
    for (int level = 0; level < count; ++level)
        if (Best(level) == 0) return level;
    return count;
}

LevelStars::Reward LevelStars::RewardFor(int best, int stars) {
    best = std::clamp(best, 0, MAX_STARS);
    // A win is worth at least one star, whatever the level's rating said.
    stars = std::clamp(stars, 1, MAX_STARS);
    // Best 0 with 2 stars pays 20 + 2 * 10 = 40; best 2 with 3 stars pays 10; best 3 with 1 star
    // pays nothing.
    Reward reward;
    reward.FirstWin = best == 0;
    reward.NewStars = std::max(0, stars - best);
    reward.Gold = (reward.FirstWin ? FIRST_WIN_GOLD : 0) + STAR_GOLD * reward.NewStars;
    return reward;
}

LevelStars::Reward LevelStars::RecordWin(int level, int stars) {
    if (level < 0) return {};
    const int best = Best(level);
    const Reward reward = RewardFor(best, stars);
    // A first win cannot end here, since RewardFor raises stars to at least 1 and so finds a new
    // star.
    if (reward.NewStars == 0) return reward;
    engine::Prefs* prefs = engine::Prefs::Current();
    // Opened before the first write and held until the method returns, so it spans both the stars
    // and the gold.
    engine::Prefs::Batch batch(prefs);
    prefs->SetInt(Key(level), best + reward.NewStars);
    if (reward.Gold > 0) {
        if (ResourceManager::Exists())
            ResourceManager::Instance()->AddPlayerGold(reward.Gold);
        else
            engine::Log::Warning("LevelStars: no resource manager; the stars of level " + std::to_string(level) +
                                 " are kept without their gold");
    }
    return reward;
}

} // namespace wildmend
