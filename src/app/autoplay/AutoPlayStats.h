#pragma once
#include <optional>
#include <set>
#include <string>

namespace wildmend {

class AutoPlayView;

// What a run of the automatic player achieved, counted from what it saw.
class AutoPlayStats {
public:
    // Takes in one look at the game: animals newly completed, a level's end,
    // gold gained since the last look.
    void Observe(const AutoPlayView& view);

    int AnimalsCompleted() const { return static_cast<int>(_completed.size()); }
    int LevelsWon() const { return _levelsWon; }
    int LevelsLost() const { return _levelsLost; }
    int GoldEarned() const { return _goldEarned; }
    int Actions() const { return _actions; }
    void CountAction() { ++_actions; }

    // "Autoplay summary: animals completed N, levels won N, levels lost N, gold earned N, actions N"
    std::string SummaryLine() const;

private:
    bool _seen = false;
    // Animals completed before the run began are not counted.
    std::set<int> _completedBefore;
    std::set<int> _completed;
    std::string _levelResult = "Playing";
    int _gold = 0;
    int _levelsWon = 0;
    int _levelsLost = 0;
    int _goldEarned = 0;
    int _actions = 0;
};

} // namespace wildmend
