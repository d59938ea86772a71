/*
 * Runs one treatment on the merge panel: it counts the merges left and the items collected, and
 * settles the result. Start picks or resumes a goal set, then builds the counters and the goals
 * popup from it. After that each merge event updates the counts, sends an icon flying to its
 * counter, stores the progress in the board's state and tests for an end. Once _result leaves
 * Playing, further merges are ignored and nothing more is stored.
 */
#include "merge/PanelMergeGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "animals/AnimalManager.h"
#include "audio/GuiSound.h"
#include "engine/anim/Animator.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "merge/BrickController.h"
#include "merge/BrickItem.h"
#include "merge/GameController.h"
#include "merge/MergeController.h"
#include "merge/MergeGameGoalItem.h"
#include "merge/PopupMergeGameLose.h"
#include "merge/PopupMergeGameWin.h"
#include "merge/PopupMergeGoalsRequired.h"
#include "merge/ScoreFX.h"
#include "persistence/ResourceManager.h"
#include "persistence/UserProgress.h"

namespace wildmend {

const PanelMergeGame::MergeGameGoals* PanelMergeGame::CurrentGoals() const {
    // Null also before Start, while the table is still empty; OnMergeBrick relies on this to
    // ignore merges that come too early.
    if (_currMergeLevel < 0 || _currMergeLevel >= static_cast<int>(_mergeGameGoals.size())) return nullptr;
    return &_mergeGameGoals[_currMergeLevel];
}

int PanelMergeGame::BricksCollected(int level) const {
    auto it = _bricksCollected.find(level);
    return it == _bricksCollected.end() ? 0 : it->second;
}

void PanelMergeGame::Awake() {
    Events::Instance().AddListener<MergeBrickEvent>(this, &PanelMergeGame::OnMergeBrick, false);
    // A popup fades in when its object becomes active, so one left active in the scene has to be
    // switched off first.
    for (engine::SceneObject* popup : {_popupWin ? &_popupWin->GetSceneObject() : nullptr,
                                       _popupLose ? &_popupLose->GetSceneObject() : nullptr,
                                       _popupMergeGoalsRequired ? &_popupMergeGoalsRequired->GetSceneObject() : nullptr})
        if (popup) popup->SetActive(false);
    _mergeGameGoals.reserve(16);
    _guiGoalItems.reserve(4);
}

void PanelMergeGame::Start() {
    _currentAnimalType = UpdateAnimalIcon();
    _mergeGameGoals = MergeGameGoals::LoadTable();
    const int sets = static_cast<int>(_mergeGameGoals.size());
    _currMergeLevel = ResourceManager::Exists() ? ResourceManager::Instance()->PlayerMergeLevel() : 0;
    // A level outside the table gets a random set: with 10 sets, level 10 draws one of 0 to 9.
    if (_currMergeLevel < 0 || _currMergeLevel >= sets) _currMergeLevel = engine::Random::Range(0, sets);
    _bricksCollected.clear();
    // Has to come after the level is picked and before goals is bound, because resuming replaces
    // _currMergeLevel with the kept set.
    const bool resumed = ResumeTreatment();

    const MergeGameGoals& goals = _mergeGameGoals[_currMergeLevel];
    if (!resumed) _numMergesRemaining = goals.MaxAttempts();
    _brickPresets = MergeController::Instance().GetPresets();
    ShowMergesRemaining();

    const std::string animal = AnimalTypeName();
    for (const auto& [item, count] : goals.BricksRequired()) {
        const int level = static_cast<int>(item);
        // What the counter still asks for: 3 required with 1 collected leaves 2, and a surplus
        // leaves 0 rather than a negative number.
        const int left = std::max(0, count - BricksCollected(level));
        // Adds a zero entry for an item not collected yet; a count brought back by ResumeTreatment
        // stays.
        _bricksCollected.try_emplace(level, 0);
        engine::Sprite icon = level < static_cast<int>(_brickPresets.size()) ? _brickPresets[level].Icon : engine::Sprite{};
        if (_containerGoalItems && _pfbGoalItem) {
            engine::SceneObject* object =
                _pfbGoalItem.Instantiate(_containerGoalItems.Get(), GOAL_ITEM_PREFIX + std::string(ToString(item)));
            if (auto* counter = object->GetComponent<MergeGameGoalItem>()) {
                counter->InitGoalItem(level, icon, left);
                _guiGoalItems.emplace_back(counter);
            }
        }
        // The popup is given the full requirement, while the counters above show only what is
        // left.
        if (_popupMergeGoalsRequired) _popupMergeGoalsRequired->UpdateGoals(level, icon, count, animal);
    }
    // NOTE: one show for the whole set; it stays until the player taps it.
    engine::Ref<PopupMergeGoalsRequired> popup = _popupMergeGoalsRequired;
    StartRoutine(Helper::DelayThenComplete(GOALS_POPUP_DELAY, [popup] {
        if (popup) popup->Show();
    }));
    if (_animalBlinkIcon) StartRoutine(Blink());
    // Stored and saved before the first merge as well, so a randomly drawn goal set is already on
    // record if the player leaves at once.
    StoreTreatment();
    if (BoardState()) UserProgress::Current().SaveGameState(game->GetSceneObject().Name);
}

GameState* PanelMergeGame::BoardState() const {
    if (!game) return nullptr;
    // The board's own state comes first; the one saved under the board's object name serves while
    // the board has none.
    if (auto state = game->State()) return state.get();
    return UserProgress::Current().GetGameState(game->GetSceneObject().Name).get();
}

bool PanelMergeGame::ResumeTreatment() {
    GameState* state = BoardState();
    // The counts belong to one particular board, so they are taken up only if the board itself is
    // going to resume.
    if (!state || !state->treatment || !game || !game->WillResume(state)) return false;
    const GameState::Treatment& kept = *state->treatment;
    // The kept index is checked against the table just loaded, since Start uses it as a subscript.
    if (kept.goalSet < 0 || kept.goalSet >= static_cast<int>(_mergeGameGoals.size())) return false;
    const int set = _currMergeLevel;
    // The kept values go into the members first, because TestCurrentGoal judges the members and
    // not the stored record.
    _currMergeLevel = kept.goalSet;
    _numMergesRemaining = kept.mergesRemaining;
    _bricksCollected = {kept.collected.begin(), kept.collected.end()};
    // A game that had ended (a kill before its board was cleared) is not
    // played on: its result was kept together with its last merge.
    if (TestCurrentGoal() || _numMergesRemaining <= 0) {
        // Start's own pick comes back. _numMergesRemaining needs no reset, as Start overwrites it
        // after a refusal.
        _currMergeLevel = set;
        _bricksCollected.clear();
        return false;
    }
    engine::Log::Info("PanelMergeGame: the treatment goes on with " + std::to_string(_numMergesRemaining) +
                      " merges left");
    return true;
}

void PanelMergeGame::StoreTreatment() {
    GameState* state = BoardState();
    // Nothing is stored after the end, so OnMergeBrick has to call this before Finish for the last
    // merge to be kept.
    if (!state || _result != Result::Playing) return;
    GameState::Treatment treatment;
    treatment.goalSet = _currMergeLevel;
    treatment.mergesRemaining = _numMergesRemaining;
    for (const auto& [level, count] : _bricksCollected) treatment.collected[level] = count;
    state->treatment = std::move(treatment);
}

AnimalType PanelMergeGame::UpdateAnimalIcon() {
    AnimalType type;
    if (AnimalManager::Exists()) {
        AnimalManager* animals = AnimalManager::Instance();
        type = animals->GetAnimalType(animals->CurrentAnimalInMergeGame());
        if (type == AnimalType::Null) return type;
    } else if (_testMergeGameLocally) {
        type = static_cast<AnimalType>(0);
    } else {
        return AnimalType::Null;
    }
    const std::string name(ToString(type));
    if (_animalIcon) _animalIcon->SetSprite(engine::Sprite::Load(name));
    if (_animalBlinkIcon) _animalBlinkIcon->SetSprite(engine::Sprite::Load(name + "Blink"));
    return type;
}

void PanelMergeGame::ShowMergesRemaining() {
    if (_txtMergesRemaining) _txtMergesRemaining->SetText(std::to_string(std::max(0, _numMergesRemaining)));
}

void PanelMergeGame::OnMergeBrick(const MergeBrickEvent& e) {
    // The game ends at its first result: later merges (a drop already under
    // way) count for nothing.
    if (_result != Result::Playing || !e.Brick || !CurrentGoals()) return;
    --_numMergesRemaining;
    ShowMergesRemaining();
    const int level = e.Brick->Level();
    // Counted for every level, whether it is a goal or not; TestCurrentGoal looks up only the
    // required ones.
    ++_bricksCollected[level];

    auto found = std::find_if(_guiGoalItems.begin(), _guiGoalItems.end(),
                              [level](const auto& item) { return item && item->GoalType() == level; });
    if (found != _guiGoalItems.end() && (*found)->NumItems() >= 1) {
        engine::Ref<MergeGameGoalItem> counter = *found;
        engine::Vector2 start{};
        // The position is read now, because the flight starts later and the brick may have moved
        // by then.
        if (auto* rect = e.Brick->Rect()) start = rect->Position();
        Events::Instance().Raise(std::make_shared<PreGoalItemCollectedEvent>(e.Brick, e.Coords));
        // The count drops at once but its text waits for the icon to land. With 1 left, a second
        // merge during the flight finds 0 and sends no icon.
        counter->DecNumItems();
        engine::Ref<BrickController> brick = e.Brick;
        const engine::Vector2Int coords = e.Coords;
        engine::Ref<engine::Animator> jump = _animalJump;
        FireScoreFx(*counter, start, [counter, brick, coords, jump] {
            if (counter) counter->UpdateText();
            if (jump) jump->SetTrigger("Jump");
            Events::Instance().Raise(std::make_shared<GoalItemCollectedEvent>(brick, coords));
        });
    }

    // Kept with the board, which the merge saves right after this.
    StoreTreatment();
    // The goal is tested before the merges left, so the last allowed merge can still win: with 1
    // left, a merge that completes the goal brings it to 0 and the result is Won.
    if (TestCurrentGoal())
        Finish(Result::Won);
    else if (_numMergesRemaining <= 0)
        Finish(Result::Lost);
}

void PanelMergeGame::Finish(Result result) {
    // Set before anything else, so that whatever follows already finds the game ended.
    _result = result;
    if (game) game->SetBoardStopped(true);
    if (result == Result::Won) {
        if (_popupWin) {
            _popupWin->Show();
            _popupWin->UpdateAnimalTypeInMessage(AnimalTypeName());
        }
        // Only a win raises the merge level; after a loss it is left alone.
        if (ResourceManager::Exists()) ResourceManager::Instance()->IncreaseMergeLevel();
    } else if (_popupLose) {
        _popupLose->Show();
        _popupLose->UpdateAnimalTypeInMessage(AnimalTypeName());
    }
    // The finished board is not brought back by the next treatment. It is
    // cleared a frame later, after the merge that ended the game has saved it.
    StartRoutine(Helper::DelayThenComplete(0, [] { UserProgress::Current().ClearState(); }));
}

bool PanelMergeGame::TestCurrentGoal() const {
    const MergeGameGoals* goals = CurrentGoals();
    if (!goals) return false;
    for (const auto& [item, count] : goals->BricksRequired())
        if (BricksCollected(static_cast<int>(item)) < count) return false;
    return true;
}

void PanelMergeGame::FireScoreFx(MergeGameGoalItem& target, engine::Vector2 start, std::function<void()> onComplete) {
    if (!_pfbGoalItemFx) {
        // Without an effect to fly, the callback runs at once, so the counter's text and the
        // collected event do not depend on the prefab.
        if (onComplete) onComplete();
        return;
    }
    engine::SceneObject* fx = _pfbGoalItemFx.Instantiate(&GetSceneObject(), "GoalItemFx");
    if (auto* score = fx->GetComponent<ScoreFX>()) score->SetIcon(target.GoalIconSprite());
    StartRoutine(Flight(fx, start, &target, std::move(onComplete)));
}

// The routine outlives the call that started it, so it takes its objects as Refs and the callback
// by value, and tests the Refs again after each wait. The callback runs at the end even if the
// icon or the counter has gone.
engine::Routine PanelMergeGame::Flight(engine::Ref<engine::SceneObject> fx, engine::Vector2 start,
                                       engine::Ref<MergeGameGoalItem> target, std::function<void()> onComplete) {
    auto* rect = fx ? fx->GetComponent<engine::UiRect>() : nullptr;
    auto* score = fx ? fx->GetComponent<ScoreFX>() : nullptr;
    if (rect) rect->SetPosition(start);
    if (score) score->SetAlpha(_curveAlpha ? _curveAlpha(0) : 1);
    co_await engine::WaitForSeconds{0.1f};
    // Taken after the short wait, so the wait does not use up flight time.
    const double t0 = engine::Time::Now();
    // With the setting on, about half of the flights arc the other way.
    const float sign = _curveYRandomizeSign && engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    // The arc is in reference units; the screen may be drawn smaller.
    const float unit = rect ? rect->Frame().Scale.y : 1.0f;
    // The lower bound keeps the division by duration below away from zero; a setting of 5 becomes
    // 3 seconds.
    const float duration = std::clamp(_duration, 0.25f, 3.0f);
    const float height = std::clamp(_curveYMultiplier, 0.0f, 150.0f);
    float t = 0;
    while (t <= 1) {
        // The loop tests the t of the previous frame, so the last pass runs with t above 1. That
        // is why the curves below are given at most 1.
        t = static_cast<float>((engine::Time::Now() - t0) / duration);
        // With reduced motion the item shows at its goal at once and fades there.
        const float e = engine::Accessibility::MotionProgress(std::clamp(std::sin(t * std::numbers::pi_v<float> / 2), 0.0f, 1.0f));
        engine::Vector2 end = start;
        // Read anew each frame, so the icon follows a counter that moves during the flight.
        if (target)
            if (auto* targetRect = target->GetSceneObject().GetComponent<engine::UiRect>()) end = targetRect->Position();
        // The arc is dropped once e reaches 1, so an icon placed at its goal by reduced motion
        // does not swing away from it.
        const float arc = _curveMotion && e < 1 ? _curveMotion(std::min(t, 1.0f)) : 0.0f;
        if (fx && rect) rect->SetPosition(start + (end - start) * e + engine::Vector2{0, arc * height * sign * unit});
        if (fx && score) score->SetAlpha(_curveAlpha ? _curveAlpha(std::min(t, 1.0f)) : 1.0f);
        co_await engine::NextFrame{};
    }
    if (fx) engine::Destroy(fx.Get());
    if (onComplete) onComplete();
}

// NOTE: a fixed rhythm: looks must not take draws from the game's random
// numbers, or a seeded run would play differently.
engine::Routine PanelMergeGame::Blink() {
    _animalBlinkIcon->GetSceneObject().SetActive(false);
    for (int i = 0; _animalBlinkIcon; ++i) {
        // Even rounds wait 3.2 seconds and odd ones 4.4, each followed by 0.15 seconds with the
        // blink picture on. The icon is tested after each wait because it may be destroyed
        // meanwhile.
        co_await engine::WaitForSeconds{i % 2 == 0 ? 3.2f : 4.4f};
        if (!_animalBlinkIcon) break;
        _animalBlinkIcon->GetSceneObject().SetActive(true);
        co_await engine::WaitForSeconds{0.15f};
        if (!_animalBlinkIcon) break;
        _animalBlinkIcon->GetSceneObject().SetActive(false);
    }
}

void PanelMergeGame::ShowGoalsPopup() {
    if (_result != Result::Playing || !_popupMergeGoalsRequired) return;
    // Returning here also keeps the tap sound from playing while the popup is already open.
    if (_popupMergeGoalsRequired->IsShown()) return;
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    _popupMergeGoalsRequired->Show();
}

void PanelMergeGame::OnGoToRescueCentre() {
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToRescueCentreEvent();
}

void PanelMergeGame::OnDestroy() {
    if (!_isAppQuiting) Events::Instance().RemoveListener<MergeBrickEvent>(this, &PanelMergeGame::OnMergeBrick);
}

} // namespace wildmend
