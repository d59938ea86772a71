/*
 * Keeps a grid of cells in step with the brick objects shown on it, and turns time, taps, drags
 * and store events into changes of that grid. Awake loads or resets the game state and lays out
 * the cells, and Start then puts bricks in them, because placing a brick needs the cell sizes
 * worked out before. The countdown and box clicks go through UpdateSpawnTimer to SpawnBrick and
 * PlaceBrick, while BrickOnPointerUp settles a drag as a move, a merge or a swap. _field says
 * which brick stands where and _freeCoords lists the open cells without one, so a change to one
 * needs the matching change to the other. SaveGame reads the finished grid, so it comes after both
 * are updated.
 */
#include "merge/GameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/PlaySfx.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "foundation/Events.h"
#include "merge/BrickController.h"
#include "merge/CounterPop.h"
#include "merge/MergeController.h"
#include "merge/records/GameState.h"
#include "persistence/UserProgress.h"

namespace wildmend {

namespace {

const int BIG = engine::Animator::StringToHash("Big");
const int SMALL = engine::Animator::StringToHash("Small");

// NOTE: a restart loads the new copy of the screen before the old one goes, so
// for a few frames two controllers share one game state. Only the newest may
// change or save it, or the old board would be written over the new one.
engine::Ref<GameController>& Newest() {
    static engine::Ref<GameController> newest;
    return newest;
}

// The clamp keeps a long frame from overshooting: a k of 1.5 gives b, not a point beyond it.
float Lerp(float a, float b, float k) { return a + (b - a) * std::clamp(k, 0.0f, 1.0f); }

// Cell coordinates hold the row in x and the column in y, the other way round from screen axes.
// The same order is used to index _field.
bool InBoard(engine::Vector2Int c) {
    return c.x >= 0 && c.x < GameController::ROWS && c.y >= 0 && c.y < GameController::COLUMNS;
}

// Fills {0} to {9} with the matching value; a placeholder with no value is dropped from the text.
// "Level {0}" with {7} gives "Level 7". The tests stop at the first mismatch, so a brace at the
// end of the pattern never reads past its terminator.
std::string Format(const char* pattern, std::initializer_list<long long> values) {
    std::string out;
    auto it = values.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '{' && p[1] >= '0' && p[1] <= '9' && p[2] == '}') {
            int index = p[1] - '0';
            if (index < static_cast<int>(values.size())) out += std::to_string(*(it + index));
            // Two characters here and one from the loop step over the three of the placeholder.
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

std::string GameController::CellName(engine::Vector2Int c) {
    return "Cell_" + std::to_string(c.x) + "_" + std::to_string(c.y);
}

std::string GameController::BrickName(engine::Vector2Int c) {
    return "Brick_" + std::to_string(c.x) + "_" + std::to_string(c.y);
}

// The result is a width and a height: x counts columns and y counts rows, swapped from cell
// coordinates. It depends on bounds that UpdateCoords sets; straight after BuildField they give 0
// - 5 + 1 = -4, which CellSize turns into a size of 0.
engine::Vector2Int GameController::BricksCount() {
    _bricksCount = {_maxCoords.y - _minCoords.y + 1, _maxCoords.x - _minCoords.x + 1};
    return _bricksCount;
}

void GameController::SetCurrentExperience(int value) {
    _currentExpirience = value;
    if (expirienceText) expirienceText->SetText(std::to_string(value));
}

void GameController::SetCurrentExperienceLevel(int value) {
    _currentExpirienceLevel = value;
    // Levels count from 0 inside and from 1 on screen.
    if (levelText) CounterPop::Show(*levelText, std::to_string(value + 1), _levelShown);
}

void GameController::SetLevelMaxExperience(int value) {
    _levelMaxExpirience = value;
    if (maxExpirienceText) maxExpirienceText->SetText(std::to_string(value));
}

BrickController* GameController::BrickAt(engine::Vector2Int c) const {
    if (!InBoard(c)) return nullptr;
    auto* brick = _field[c.x][c.y].BrickController.Get();
    // Destruction is deferred, so a doomed brick may still be referenced by its cell. Reporting it
    // as absent lets layout, saving and drops treat the cell as empty at once.
    return brick && !brick->GetSceneObject().IsDestroyRequested() ? brick : nullptr;
}

void GameController::Awake() {
    // This comes first because Update and SaveGame do nothing in a controller that is not the
    // newest.
    Newest() = this;
    Events::Instance().AddListener<PreGoalItemCollectedEvent>(this, &GameController::OnPreGoalItemCollected,
                                                              false);
    _timer = _spawnTime;
    if (boxImage) boxImage->FillAmount = 0;
    if (boxButton) {
        // The listener holds a Ref and tests it, so a click that comes after the controller is
        // gone does nothing.
        engine::Ref<GameController> self(this);
        _boxClickListener = boxButton->OnClick.AddListener([self] {
            if (self) self->OnBoxClick();
        });
    }

    // The scene object's name is the key of the saved game, so renaming the object makes it look
    // for a different save.
    _gameId = GetSceneObject().Name;
    auto& progress = UserProgress::Current();
    _gameState = progress.GetGameState(_gameId);
    // A resumable state sets the level, experience and store values here, while its bricks wait
    // for Start. An unusable state object is reset and kept; a new one is made and registered only
    // where none existed.
    _restoring = RestoreFromState();
    if (!_restoring) {
        if (_gameState) {
            _gameState->ResetState();
        } else {
            _gameState = std::make_shared<GameState>();
            _gameState->ResetState();
            progress.SetGameState(_gameId, _gameState);
        }
    }
    progress.SetCurrentGameId(_gameId);

    BuildField();
    if (!_restoring) {
        SetCurrentExperience(0);
        SetCurrentExperienceLevel(0);
        SetLevelMaxExperience(_startLevelMaxXpStats[0]);
        _prevLevelMaxExperience = 0;
        _gameState->score = 0;
        if (_gameState->topScore < 0) _gameState->topScore = 0;
        _gameState->StateUpdate.Invoke();
        // Adding 0 runs the score and top score update without gaining anything; 0 experience is
        // below the first threshold of 40, so no level up follows.
        UpdateLevelExperience(0);
    }
    // The cells must be built first, since their numbers decide which of them open. No brick
    // exists yet, so the open cells become the free list that Start draws from.
    UpdateCoords();

    engine::Ref<GameController> self(this);
    _levelUpSubscription = OnLevelUpEvent.AddListener([self] {
        if (self) self->UpdateFieldSize();
    });
    auto spawn = [self](int level, BrickType type) {
        if (self) self->SpawnBrick(level, type);
    };
    auto experience = [self](int level, BrickType) {
        if (self) self->UpdateLevelExperience(level);
    };
    // A purchase and a used reward each do two things: request a brick and add its level to the
    // score and experience.
    _purchasedSpawn = MergeController::Purchased().AddListener(spawn);
    _rewardSpawn = MergeController::RewardUsed().AddListener(spawn);
    _purchasedXp = MergeController::Purchased().AddListener(experience);
    _rewardXp = MergeController::RewardUsed().AddListener(experience);
}

// A stored board of the right shape comes back as it was left; anything else
// starts a new game. Returns whether it was taken.
bool GameController::WillResume(const GameState* state) const {
    if (!ResumeSavedGame || !state) return false;
    const auto& bricks = state->bricks;
    return bricks.size() == static_cast<size_t>(ROWS * COLUMNS) &&
           std::any_of(bricks.begin(), bricks.end(), [](const BrickState& b) { return !b.IsEmpty(); });
}

// Returns false before touching anything if the state cannot be resumed. Otherwise it restores the
// store and the experience values, but not the bricks, which need the cells from BuildField.
bool GameController::RestoreFromState() {
    if (!WillResume(_gameState.get())) return false;
    auto& presets = MergeController::Instance();
    // Taking the larger value means an older save cannot close levels that are already open.
    presets.SetMaxOpenLevel(std::max(presets.MaxOpenLevel(), _gameState->maxOpenLevel));
    auto prices = _gameState->GetPresetsPrices();
    auto& list = presets.GetPresets();
    // Stops at the shorter list, so presets without a stored price keep the one they have.
    // Negative stored prices become 0.
    for (size_t i = 0; i < list.size() && i < prices.size(); ++i)
        list[i].price = std::max<int64_t>(0, prices[i]);
    // The store's countdown may have started after the board's last save: it never goes back.
    if (_gameState->rewardDateTime)
        presets.UpdateRewardTimer(std::max(presets.RewardTimer(), _gameState->GetRewardTime()));
    _currentExpirienceLevel = std::max(0, _gameState->expirienceLevel);
    _currentExpirience = std::max(0, _gameState->expirience);
    // A threshold of 0 or less would be met by any gain, even 0, and raise the level on every
    // call, so the first threshold of 40 stands in.
    _levelMaxExpirience = _gameState->levelMaxExpirience > 0 ? _gameState->levelMaxExpirience
                                                             : _startLevelMaxXpStats[0];
    _prevLevelMaxExperience = std::max(0, _gameState->prevLevelStats);
    SetCurrentExperience(_currentExpirience);
    SetCurrentExperienceLevel(_currentExpirienceLevel);
    SetLevelMaxExperience(_levelMaxExpirience);
    _gameState->StateUpdate.Invoke();
    engine::Log::Info("GameController: resuming the stored board of \"" + _gameId + "\"");
    return true;
}

void GameController::BuildField() {
    engine::SceneObject* board = fieldTransform ? &fieldTransform->GetSceneObject() : nullptr;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            engine::SceneObject* empty = nullptr;
            if (board && emptyBrickTemplate) {
                empty = emptyBrickTemplate.Instantiate(board, CellName({r, c}));
                // Cell backgrounds stay hidden until UpdateCoords opens their cell.
                empty->SetActive(false);
            }
            _field[r][c] = Brick(fieldIndexes[r][c], empty);
        }
    // Deliberately inverted bounds: the minimum starts past the last index and the maximum at 0,
    // so the first open cell found by UpdateCoords replaces the minimum.
    _minCoords = {ROWS, COLUMNS};
    _maxCoords = {0, 0};
}

// Finds the largest whole-number square that fits both ways. For 5 by 5 cells on a 1000 by 900
// board, the width allows 200, but 5 * 200 is more than 900, so the height decides: 180. Returns 0
// with no board or no open cells.
float GameController::CellSize() {
    auto count = BricksCount();
    if (!fieldTransform || count.x <= 0 || count.y <= 0) return 0;
    engine::Vector2 size = fieldTransform->Size();
    float s = std::trunc(size.x / count.x);
    if (size.y < count.y * s) s = std::trunc(size.y / count.y);
    return s;
}

// Offsets run from the lowest open row and column, then shift by half the grid so that the centre
// is 0. With 5 by 5 cells of size 100 and a centred pivot, cell (2, 3) gets x = 300 + 50 - 250 =
// 100 and y = 200 + 50 - 250 = 0.
engine::Vector2 GameController::CellPosition(engine::Vector2Int coords) {
    auto count = BricksCount();
    float s = CellSize();
    float x = (coords.y - _minCoords.y) * s + s * brickPivot.x - s * count.x / 2.0f;
    float y = (coords.x - _minCoords.x) * s + s * brickPivot.y - s * count.y / 2.0f;
    return {x, y};
}

// The inverse of CellPosition, rounded to the nearest cell. With 5 by 5 cells of size 100 and a
// centred pivot, (130, -20) gives column 3.3 and row 1.8, so cell (2, 3). Positions outside the
// grid are clamped to its nearest edge cell.
engine::Vector2Int GameController::CellOf(engine::Vector2 position) {
    auto count = BricksCount();
    float s = CellSize();
    // Guards the division below, and also the clamps, whose upper limit would fall below 0 if no
    // cell were open.
    if (s <= 0) return _minCoords;
    float column = std::clamp((position.x + s * count.x / 2.0f - brickPivot.x * s) / s, 0.0f, count.x - 1.0f);
    float row = std::clamp((position.y + s * count.y / 2.0f - brickPivot.y * s) / s, 0.0f, count.y - 1.0f);
    return {_minCoords.x + static_cast<int>(std::nearbyint(row)), _minCoords.y + static_cast<int>(std::nearbyint(column))};
}

// Opens the cells the current total allows, rebuilds the free list and lays the board out again.
// It takes two passes because the cell size depends on the final bounds, which are known only once
// every cell has been looked at.
void GameController::UpdateCoords() {
    _freeCoords.clear();
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            Brick& cell = _field[r][c];
            // A cell opens when the total reaches its number in fieldIndexes. A total of 9 would
            // open rows 1 to 3 and columns 1 to 3, the middle square.
            if (_totalBricksCount < cell.Index) continue;
            cell.exist = true;
            _minCoords = {std::min(_minCoords.x, r), std::min(_minCoords.y, c)};
            _maxCoords = {std::max(_maxCoords.x, r), std::max(_maxCoords.y, c)};
            if (!BrickAt({r, c})) _freeCoords.push_back({r, c});
        }
    MergeController::Instance().SetFreeSpace(!_freeCoords.empty());
    float s = CellSize();
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            Brick& cell = _field[r][c];
            if (!cell.exist) continue;
            engine::Vector2 position = CellPosition({r, c});
            if (auto* brick = BrickAt({r, c})) {
                brick->GetSceneObject().SetActive(true);
                brick->SetPosition(position);
                brick->SetSize(s);
            }
            if (cell.EmptyBrick) {
                cell.EmptyBrick->SetActive(true);
                if (auto* rect = cell.EmptyBrick->GetComponent<engine::UiRect>()) {
                    // Board positions have y pointing up, while the anchored position takes it
                    // with the opposite sign. PlayEffect makes the same change.
                    rect->AnchoredPosition = {position.x, -position.y};
                    rect->SizeDelta = {s, s};
                }
            }
        }
}

void GameController::Start() {
    if (_restoring) {
        RestoreBricks();
        _restoring = false;
        return;
    }
    _generatingLevel = true;
    // Each call takes one cell from the free list, so as many requests as there are open cells
    // fill a new board. The flag around the loop mutes the landing sound, which would otherwise
    // play for every brick.
    for (int i = 0; i < _totalBricksCount; ++i)
        SpawnBrick(0, BrickType::Default);
    _generatingLevel = false;
}

void GameController::RestoreBricks() {
    auto& presets = MergeController::Instance();
    const auto& bricks = _gameState->bricks;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            // Bricks are stored row by row, as SaveGame writes them: cell (2, 3) is entry 2 * 5 +
            // 3 = 13.
            const BrickState& b = bricks[r * COLUMNS + c];
            if (b.IsEmpty() || !_field[r][c].exist) continue;
            if (b.level >= presets.PresetCount() || (b.open != 0 && b.open != 1) || b.type < 0 || b.type > 2) {
                engine::Log::Warning("GameController: a stored brick (" + std::to_string(b.level) + ", " +
                                     std::to_string(b.open) + ", " + std::to_string(b.type) +
                                     ") cannot be shown; its cell stays empty");
                continue;
            }
            // Passing false for landing skips the animation and effect, and also the save in
            // PlaceBrick. A save here would hand the state a half-filled field while this loop is
            // still reading the stored one.
            PlaceBrick({r, c}, b.level, static_cast<BrickType>(b.type), b.open == 0, false);
        }
    // One save after the loop records the board as shown, with skipped bricks as empty cells.
    SaveGame();
}

void GameController::Update() {
    if (_stopped || Newest().Get() != this) return;
    _timer -= engine::Time::DeltaTime();
    UpdateSpawnTimer(_timer, true);
}

void GameController::OnBoxClick() {
    if (_stopped) return;
    // A click takes a whole second off the countdown, and the fill then jumps to its new value
    // instead of easing. From 0.3 the timer goes to -0.7, which rounds to -1 and spawns a brick.
    _timer -= 1;
    UpdateSpawnTimer(_timer, false);
}

void GameController::UpdateSpawnTimer(float t, bool smooth) {
    const float dt = engine::Time::DeltaTime();
    if (fullText) fullText->SetActive(_freeCoords.empty());
    if (boxTimer && boxTimer->GetSceneObject().Parent())
        boxTimer->GetSceneObject().Parent()->SetActive(!_freeCoords.empty());
    // The rounded second drives both the text and the spawn. In the default rounding mode 2.6
    // shows as 3 and 1.4 as 1, and a brick comes once the timer is at 0.5 or less, as that rounds
    // to 0.
    const int n = static_cast<int>(std::nearbyint(std::fmod(t, 60.0f)));
    auto setFill = [this](float value) {
        if (boxImage) boxImage->FillAmount = value;
    };
    const float fill = boxImage ? boxImage->FillAmount : 0;
    // A full board holds the timer at its start value, so a cell that becomes free is followed by
    // a full countdown, not an instant brick.
    if (_freeCoords.empty()) {
        _timer = _spawnTime;
        setFill(0);
        return;
    }
    if (n == 3) {
        // Easing starts from 0 and not from the current fill, so the bar left nearly full by the
        // last spawn drops back to almost empty.
        setFill(smooth ? Lerp(0, 0.2f, dt * 0.7f) : 0.1f);
        if (boxTimer) boxTimer->SetText(std::to_string(n));
        return;
    }
    if (n <= 0) {
        // The timer is reset before the spawn; left at or below 0.5, it would spawn a brick on
        // every frame.
        _timer = _spawnTime;
        setFill(smooth ? Lerp(fill, 1, dt) : 1);
        SpawnBrick(0, BrickType::Default);
        return;
    }
    if (boxTimer) boxTimer->SetText(std::to_string(n));
    // The target rises as the seconds fall: easing aims at about 0.53 for 2 and 0.87 for 1, while
    // a click sets about 0.43 and 0.77 directly.
    setFill(smooth ? Lerp(fill, 1.2f - n / 3.0f, dt) : 1.1f - n / 3.0f);
}

// Puts a brick in a random free cell. With no free cell the request is dropped, not queued.
void GameController::SpawnBrick(int level, BrickType type) {
    MergeController::Instance().SetFreeSpace(!_freeCoords.empty());
    if (_freeCoords.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(_freeCoords.size()));
    // Copied by value on purpose: the experience added below can raise the level, and UpdateCoords
    // then rebuilds _freeCoords.
    const engine::Vector2Int coords = _freeCoords[pick];
    // Only requests for level 0 go through the random preset check, so a brick asked for at a
    // higher level keeps that level.
    if (level == 0) MergeController::Instance().CheckForRandomPreset(RandomIconProbability, level, type);
    // Experience comes before placing, so that a level up has already changed the layout when
    // PlaceBrick measures the cell.
    if (type == BrickType::Random) UpdateLevelExperience(level);
    PlaceBrick(coords, level, type, false, true);
}

// Creates the brick object, ties it to its cell and connects its input. Each failure returns null
// before the cell or the free list is touched, so the cell stays available. The caller must pass
// an open, empty cell, as this is not checked here.
BrickController* GameController::PlaceBrick(engine::Vector2Int coords, int level, BrickType type, bool open,
                                            bool landing) {
    MergePreset* preset = MergeController::Instance().GetPresset(level);
    if (!preset || !brickTemplate || !fieldTransform) return nullptr;
    engine::Vector2 position = CellPosition(coords);
    engine::SceneObject* object = brickTemplate.Instantiate(&fieldTransform->GetSceneObject(), BrickName(coords));
    object->SetActive(true);
    auto* brick = object->GetComponent<BrickController>();
    if (!brick) {
        engine::Log::Error("GameController: the brick template has no BrickController");
        engine::DestroyImmediate(object);
        return nullptr;
    }
    _field[coords.x][coords.y].BrickController = brick;
    brick->SetSize(CellSize());
    brick->SetPosition(position);
    brick->SetBrick(*preset, level, type, open);
    if (landing) brick->DoLandingAnimation(position + engine::Vector2{0, _spawnVerticalOffset}, position);

    engine::Ref<GameController> self(this);
    brick->OpenClick.AddListener([self](engine::Ref<BrickController> b) {
        if (self) self->BrickOnClick(b);
    });
    brick->PointerUp.AddListener([self](engine::Ref<BrickController> b, engine::Vector2 p) {
        if (self) self->BrickOnPointerUp(b, p);
    });
    brick->PointerDown.AddListener([self](engine::Ref<BrickController> b) {
        if (self) self->BrickOnPointerDown(b);
    });
    // The cell must leave the free list before the save below, and before another spawn could pick
    // it.
    RemoveFree(coords);
    if (landing) {
        if (!_generatingLevel && landingSfx) landingSfx->Play();
        PlayEffect(spawnEffect, position);
        SaveGame();
    }
    return brick;
}

void GameController::PlayEffect(const engine::Template& effect, engine::Vector2 position) {
    if (!effect || !fieldTransform) return;
    engine::SceneObject* object = effect.Instantiate(&fieldTransform->GetSceneObject());
    if (auto* rect = object->GetComponent<engine::UiRect>()) rect->AnchoredPosition = {position.x, -position.y};
}

// NOTE: FreeSpace follows every change of the free cells, not only spawn
// requests: the store sells bricks only while it is true, and a stale true
// after the last cell filled would take the coins for a brick with no room.
void GameController::RemoveFree(engine::Vector2Int coords) {
    std::erase(_freeCoords, coords);
    MergeController::Instance().SetFreeSpace(!_freeCoords.empty());
}

void GameController::AddFree(engine::Vector2Int coords) {
    // A cell listed twice would be twice as likely to be picked by SpawnBrick.
    if (std::find(_freeCoords.begin(), _freeCoords.end(), coords) == _freeCoords.end())
        _freeCoords.push_back(coords);
    MergeController::Instance().SetFreeSpace(true);
}

// Finds a brick by identity, not by its object name, and leaves coords unchanged when it returns
// false.
bool GameController::FindCell(const BrickController& brick, engine::Vector2Int& coords) const {
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            if (_field[r][c].BrickController.Get() == &brick) {
                coords = {r, c};
                return true;
            }
    return false;
}

void GameController::Rename(BrickController& brick, engine::Vector2Int coords) {
    brick.GetSceneObject().Name = BrickName(coords);
}

void GameController::BrickOnClick(engine::Ref<BrickController> brick) {
    if (!brick) return;
    if (clickSfx) clickSfx->Play();
    PlayEffect(openEffect, brick->Position());
    // The box is open now: the saved cell must say so.
    SaveGame();
}

void GameController::BrickOnPointerDown(engine::Ref<BrickController> brick) {
    if (!brick || _stopped) return;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            if (auto* other = BrickAt({r, c})) other->HighlightBrick(brick.Get(), true);
}

// Settles a drag. The brick goes back if the board is stopped or the cell is not open, moves into
// an empty cell, merges with an equal brick, or else swaps places with the one it was dropped on.
// Highlights are cleared before any of the early returns, so none stays lit.
void GameController::BrickOnPointerUp(engine::Ref<BrickController> brick, engine::Vector2 position) {
    if (!brick) return;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            if (auto* other = BrickAt({r, c})) other->HighlightBrick(brick.Get(), false);

    engine::Vector2Int from;
    // A brick collected while it was being dragged no longer has a cell, and is left alone.
    if (!FindCell(*brick, from)) return;
    if (_stopped) {
        brick->SetPosition(CellPosition(from));
        return;
    }
    // CellOf clamps, so a release beyond the edge counts as a drop on the nearest edge cell.
    const engine::Vector2Int to = CellOf(position);
    if (!InBoard(to) || !_field[to.x][to.y].exist) {
        brick->SetPosition(CellPosition(from));
        SaveGame();
        return;
    }
    BrickController* target = BrickAt(to);
    if (!target || to == from) {
        brick->SetPosition(CellPosition(to));
        if (to == from) {
            SaveGame();
            return;
        }
        _field[to.x][to.y].BrickController = brick.Get();
        _field[from.x][from.y].BrickController = nullptr;
        Rename(*brick, to);
        // One cell is taken and one given back, so the number of free cells is the same after a
        // move.
        RemoveFree(to);
        AddFree(from);
        SaveGame();
        return;
    }
    if (MergeBricks(*brick, *target)) {
        // What the merge ends (a treatment won: one merge level more) is kept
        // together with the board it leaves.
        engine::Prefs::Batch batch(engine::Prefs::Current());
        brick->SetPosition(CellPosition(to));
        // The dragged brick survives the merge and takes over the target's cell, which was never
        // in the free list; only the cell it came from is freed.
        _field[to.x][to.y].BrickController = brick.Get();
        _field[from.x][from.y].BrickController = nullptr;
        Rename(*brick, to);
        if (mergingSfx) mergingSfx->Play();
        AddFree(from);
        ++_mergesMade;
        // Runs after the cells are updated, because a level up lays out and saves the board from
        // _field.
        UpdateLevelExperience(brick->Level());
        PlayEffect(mergeEffect, brick->Position());
        // A listener may collect the merged brick while this runs, which empties its cell. The
        // save therefore comes last and records the board after that.
        Events::Instance().Raise(std::make_shared<MergeBrickEvent>(brick, to, position));
        OnMerged.Invoke();
        SaveGame();
        return;
    }
    target->IsLandingCheck();
    target->SetPosition(CellPosition(from));
    // Both cells stay occupied in a swap, so the free list does not change.
    _field[to.x][to.y].BrickController = brick.Get();
    _field[from.x][from.y].BrickController = target;
    Rename(*target, from);
    Rename(*brick, to);
    brick->SetPosition(CellPosition(to));
    SaveGame();
}

// Merges target into brick if both are open and of equal level, and otherwise changes nothing. The
// caller must then move brick into the target's cell.
bool GameController::MergeBricks(BrickController& brick, BrickController& target) {
    if (brick.Level() != target.Level() || !brick.Open() || !target.Open()) return false;
    auto& presets = MergeController::Instance();
    // Two bricks of the top level have nothing to become: they swap instead.
    if (brick.Level() + 1 >= presets.PresetCount()) return false;
    brick.LevelUp(*presets.GetPresset(brick.Level() + 1));
    presets.UpdateMaxOpenLevel(brick.Level());
    engine::Destroy(&target.GetSceneObject());
    return true;
}

// Adds the value to the score and to the experience of the current level. A call raises the level
// at most once, and experience beyond the threshold is not carried over: 38 + 5 against 40 starts
// the next level at 0. Below the threshold it returns without saving.
void GameController::UpdateLevelExperience(int value) {
    engine::Log::Debug(Format("Game Score: {0}", {_gameState->score}));
    _gameState->score += value;
    if (_gameState->score > _gameState->topScore) _gameState->topScore = _gameState->score;
    _gameState->StateUpdate.Invoke();
    engine::Log::Debug(Format("New Score: {0}, Curr Experience: {1}", {_gameState->score, _currentExpirience}));
    SetCurrentExperience(_currentExpirience + value);
    engine::Log::Debug(
        Format("Curr Experience: {0}, LevelMaxExp: {1}", {_currentExpirience, _levelMaxExpirience}));
    if (_currentExpirience < _levelMaxExpirience) return;
    SetCurrentExperienceLevel(_currentExpirienceLevel + 1);
    engine::Log::Info(
        Format("New Experience Level: {0}, total bricks: {1}", {_currentExpirienceLevel, _totalBricksCount}));
    SetCurrentExperience(0);
    const int level = _currentExpirienceLevel;
    int next;
    // The first thresholds come from the table: 40, 46, 74 and 110 for levels 0 to 3.
    if (level < static_cast<int>(_startLevelMaxXpStats.size())) {
        next = _startLevelMaxXpStats[level];
        if (level > 1) _prevLevelMaxExperience = _startLevelMaxXpStats[level - 1];
    } else {
        const int previous = _prevLevelMaxExperience;
        const int reached = _levelMaxExpirience;
        _prevLevelMaxExperience = reached;
        // Past the table, each step between thresholds is the last step plus the number of cells.
        // With 25 cells, level 4 needs 2 * 110 + 25 - 74 = 171 and level 5 needs 2 * 171 + 25 -
        // 110 = 257, so the steps are 36, 61 and 86.
        next = 2 * reached + _totalBricksCount - previous;
    }
    SetLevelMaxExperience(next);
    // The listener may enlarge the field, so the save follows it.
    OnLevelUpEvent.Invoke();
    SaveGame();
}

void GameController::UpdateFieldSize() {
    // The total stops at _maxBricksCount, the highest cell number; the layout and animation below
    // run even then.
    if (_totalBricksCount <= _maxBricksCount - 1) ++_totalBricksCount;
    UpdateCoords();
    if (fieldAnimation) fieldAnimation->SetTrigger("LevelUp");
}

void GameController::OnPreGoalItemCollected(const PreGoalItemCollectedEvent& e) {
    // The coordinates come from whoever raised the event and index _field directly below, so they
    // are checked first.
    if (!InBoard(e.Coords)) {
        engine::Log::Error("GameController: a collected brick's cell (" + std::to_string(e.Coords.x) + ", " +
                           std::to_string(e.Coords.y) + ") is not on the board");
        return;
    }
    if (e.Brick) engine::Destroy(&e.Brick->GetSceneObject());
    // The cell is cleared even if the event carries no brick, so that AddFree never lists a cell
    // that still holds one.
    _field[e.Coords.x][e.Coords.y].BrickController = nullptr;
    AddFree(e.Coords);
}

void GameController::SaveGame() {
    // An older controller still on its way out stops here, before it can write its board into the
    // shared state.
    if (!_gameState || Newest().Get() != this) return;
    auto& presets = MergeController::Instance();
    std::vector<BrickState> field;
    field.reserve(ROWS * COLUMNS);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            // BrickAt passes over bricks awaiting destruction, so a merged or collected brick is
            // stored as an empty cell. Empty cells are written too, because WillResume accepts
            // only a full list of 25 entries.
            auto* brick = BrickAt({r, c});
            field.push_back(brick ? BrickState(brick->Level(), brick->Open(), static_cast<int32_t>(brick->Type()))
                                  : BrickState(-1));
        }
    std::vector<int64_t> prices;
    prices.reserve(presets.GetPresets().size());
    for (const auto& preset : presets.GetPresets())
        prices.push_back(preset.Price());
    _gameState->bricksCount = _totalBricksCount;
    _gameState->maxOpenLevel = presets.MaxOpenLevel();
    _gameState->expirienceLevel = _currentExpirienceLevel;
    _gameState->expirience = _currentExpirience;
    _gameState->levelMaxExpirience = _levelMaxExpirience;
    _gameState->prevLevelStats = _prevLevelMaxExperience;
    _gameState->SetField(std::move(field));
    _gameState->SetPresetsPrices(std::move(prices));
    _gameState->SetRewardTimer(presets.RewardTimer());
    UserProgress::Current().SaveGameState(_gameId);
}

void GameController::SetBoardStopped(bool stopped) {
    // Set before the check for a board, so the countdown, box button and drops stop even without
    // one.
    _stopped = stopped;
    // The bricks stop taking touches altogether (boxes do not open either).
    if (!fieldTransform) return;
    engine::SceneObject& field = fieldTransform->GetSceneObject();
    auto* group = field.GetComponent<engine::UiGroup>();
    // The group is added on first use and found again by later calls.
    if (!group) group = field.AddComponent<engine::UiGroup>();
    group->BlocksRaycasts = !stopped;
}

void GameController::MinimizeCurrentGame(bool value) {
    auto reset = [this] {
        if (!fieldAnimation) return;
        fieldAnimation->ResetTrigger(BIG);
        fieldAnimation->ResetTrigger(SMALL);
    };
    // Clears both triggers first, so that a quick change back and forth does not leave the
    // opposite one waiting to fire later.
    reset();
    _minimized = value;
    engine::Time::SetTimeScale(value ? 0.0f : 1.0f);
    if (fieldAnimation) fieldAnimation->SetTrigger(value ? "Small" : "Big");
}

void GameController::OnDisable() {
    // A minimised game stops the whole game's clock; leaving the screen must
    // not leave every fade and wait standing still.
    if (_minimized) {
        _minimized = false;
        engine::Time::SetTimeScale(1);
    }
}

void GameController::OnDestroy() {
    if (_minimized) engine::Time::SetTimeScale(1);
    if (_isAppQuiting) return;
    // These events are shared beyond this object, so its listeners must be taken off.
    // OnLevelUpEvent is a member and goes with the controller, so its subscription needs no
    // removal.
    Events::Instance().RemoveListener<PreGoalItemCollectedEvent>(this, &GameController::OnPreGoalItemCollected);
    MergeController::Purchased().RemoveListener(_purchasedSpawn);
    MergeController::RewardUsed().RemoveListener(_rewardSpawn);
    MergeController::Purchased().RemoveListener(_purchasedXp);
    MergeController::RewardUsed().RemoveListener(_rewardXp);
    if (boxButton) boxButton->OnClick.RemoveListener(_boxClickListener);
}

} // namespace wildmend
