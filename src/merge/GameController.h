#pragma once
// Runs the 5 x 5 merge board: fills it, drops a closed brick into a free cell
// whenever the three-second countdown runs out, moves, swaps and merges the
// bricks the player drags, scores merges, tracks the experience level, and
// saves the board after every change.
//
// Hooks for the panel, goals and end of game (built on top of this class):
// - Goals: listen to MergeBrickEvent (the brick that came out of a merge, its
//   cell, the pointer position); to collect a brick as a goal, raise
//   PreGoalItemCollectedEvent with that brick and cell: the controller removes
//   it at once (deferred destruction, so handlers up the stack stay safe) and
//   frees the cell; the merge saves right after.
// - Merge counting: MergesMade() counts merges of this game; OnMerged is told
//   after each one (after MergeBrickEvent).
// - Win or loss: SetBoardStopped(true) freezes the countdown and ignores the
//   box button and every press, drag and drop; false lets the board go on.
// - A new treatment: ResumeSavedGame (a scene setting) says whether entering
//   brings back a stored board; the restart button (and a finished game, via
//   UserProgress::ClearState) clears it so that the next entry starts anew.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "foundation/GameEvents.h"
#include "merge/records/BrickType.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Text;
class UiRect;
} // namespace engine

namespace wildmend {

class BrickController;
class GameState;
class PlaySfx;

class GameController : public engine::Component {
public:
    static constexpr int ROWS = 5;
    static constexpr int COLUMNS = 5;
    // Each cell's number in the order in which the board grows (row 0 at the bottom).
    static constexpr std::array<std::array<int, COLUMNS>, ROWS> fieldIndexes{{{22, 16, 17, 18, 23},
                                                                             {10, 1, 2, 3, 11},
                                                                             {12, 4, 5, 6, 13},
                                                                             {14, 7, 8, 9, 15},
                                                                             {24, 19, 20, 21, 25}}};
    static constexpr int _maxBricksCount = 25;
    static constexpr float _spawnTime = 3;
    static constexpr float _spawnVerticalOffset = 500;
    static constexpr std::array<int, 4> _startLevelMaxXpStats{40, 46, 74, 110};

    // One cell of the live board.
    struct Brick {
        int Index = 0;
        bool exist = false;
        engine::Ref<engine::SceneObject> EmptyBrick;
        engine::Ref<wildmend::BrickController> BrickController;
        Brick() = default;
        Brick(int index, engine::SceneObject* emptyBrick) : Index(index), EmptyBrick(emptyBrick) {}
    };

    // Scene settings.
    float RandomIconProbability = 0.1f;
    bool ResumeSavedGame = true;
    // Whether entering brings back this stored board (ResumeSavedGame, and a
    // board of the right shape with a brick on it).
    bool WillResume(const GameState* state) const;
    engine::Template emptyBrickTemplate;
    engine::Template brickTemplate;
    // The pivot of the brick template's rect, y up (0.5, 0.5: centred).
    engine::Vector2 brickPivot{0.5f, 0.5f};
    engine::Ref<engine::Animator> fieldAnimation;
    engine::Ref<engine::UiRect> fieldTransform;
    engine::Ref<engine::Text> levelText, expirienceText, maxExpirienceText;
    engine::Ref<engine::Text> boxTimer;
    engine::Ref<engine::Image> boxImage;
    engine::Ref<engine::SceneObject> fullText;
    engine::Ref<engine::Button> boxButton;
    engine::Ref<PlaySfx> clickSfx, landingSfx, mergingSfx;
    engine::Template spawnEffect, openEffect, mergeEffect;

    engine::UiEvent<> OnLevelUpEvent;
    engine::UiEvent<> OnMerged;

    static std::string CellName(engine::Vector2Int coords);
    static std::string BrickName(engine::Vector2Int coords);

    engine::Vector2Int BricksCount();
    int CurrentExperience() const { return _currentExpirience; }
    void SetCurrentExperience(int value);
    int CurrentExperienceLevel() const { return _currentExpirienceLevel; }
    void SetCurrentExperienceLevel(int value);
    int LevelMaxExperience() const { return _levelMaxExpirience; }
    void SetLevelMaxExperience(int value);
    int PreviousLevelMaxExperience() const { return _prevLevelMaxExperience; }
    int TotalBricksCount() const { return _totalBricksCount; }
    float SpawnCountdown() const { return _timer; }
    int MergesMade() const { return _mergesMade; }
    const std::string& GameId() const { return _gameId; }
    std::shared_ptr<GameState> State() const { return _gameState; }
    const std::vector<engine::Vector2Int>& FreeCoords() const { return _freeCoords; }
    const Brick& Cell(engine::Vector2Int coords) const { return _field[coords.x][coords.y]; }
    // The brick in a cell (null when empty or going away).
    wildmend::BrickController* BrickAt(engine::Vector2Int coords) const;

    void OnBoxClick();
    void MinimizeCurrentGame(bool value);
    void SetBoardStopped(bool stopped);
    bool IsBoardStopped() const { return _stopped; }

    // Cell arithmetic in board positions (y up, from the board's centre).
    float CellSize();
    engine::Vector2 CellPosition(engine::Vector2Int coords);
    engine::Vector2Int CellOf(engine::Vector2 position);

    // Requests a brick (the countdown, the store and rewards come here).
    void SpawnBrick(int level, BrickType type);
    void UpdateLevelExperience(int value);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { _isAppQuiting = true; }

private:
    bool RestoreFromState();
    void BuildField();
    void UpdateCoords();
    void UpdateSpawnTimer(float t, bool smooth);
    wildmend::BrickController* PlaceBrick(engine::Vector2Int coords, int level, BrickType type, bool open,
                                          bool landing);
    void RestoreBricks();
    void UpdateFieldSize();
    void PlayEffect(const engine::Template& effect, engine::Vector2 position);
    void SaveGame();
    bool MergeBricks(wildmend::BrickController& brick, wildmend::BrickController& target);
    void Rename(wildmend::BrickController& brick, engine::Vector2Int coords);
    bool FindCell(const wildmend::BrickController& brick, engine::Vector2Int& coords) const;
    void RemoveFree(engine::Vector2Int coords);
    void AddFree(engine::Vector2Int coords);

    void BrickOnClick(engine::Ref<wildmend::BrickController> brick);
    void BrickOnPointerDown(engine::Ref<wildmend::BrickController> brick);
    void BrickOnPointerUp(engine::Ref<wildmend::BrickController> brick, engine::Vector2 position);
    void OnPreGoalItemCollected(const PreGoalItemCollectedEvent& e);

    int _totalBricksCount = _maxBricksCount;
    engine::Vector2Int _minCoords, _maxCoords;
    engine::Vector2Int _bricksCount{COLUMNS, ROWS};
    std::array<std::array<Brick, COLUMNS>, ROWS> _field;
    std::vector<engine::Vector2Int> _freeCoords;
    int _currentExpirienceLevel = 0;
    int _currentExpirience = 0;
    int _levelMaxExpirience = _startLevelMaxXpStats[0];
    int _prevLevelMaxExperience = 0;
    float _timer = _spawnTime;
    int _mergesMade = 0;
    std::string _gameId;
    std::shared_ptr<GameState> _gameState;
    bool _isAppQuiting = false;
    bool _generatingLevel = false;
    bool _restoring = false;
    bool _minimized = false;
    bool _stopped = false;
    bool _levelShown = false;
    int _purchasedSpawn = 0, _rewardSpawn = 0, _purchasedXp = 0, _rewardXp = 0, _levelUpSubscription = 0;
    int _boxClickListener = 0;
};

} // namespace wildmend
