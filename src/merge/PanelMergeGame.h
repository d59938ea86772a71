#pragma once
// The merge board as the treatment of the animal brought from the rescue
// centre: shows the animal, takes the goal set of the player's merge level,
// collects each merged brick that a goal still needs (it flies to its
// counter), counts the merges left and ends the game at its first result: the
// win popup (and one merge level more) or the lose popup.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "animals/records/AnimalType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "foundation/ComponentKOV.h"
#include "foundation/GameEvents.h"
#include "merge/MergeGameGoals.h"
#include "merge/MergePreset.h"

namespace engine {
class Animator;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

class GameController;
class GameState;
class MergeGameGoalItem;
class PopupMergeGameLose;
class PopupMergeGameWin;
class PopupMergeGoalsRequired;

class PanelMergeGame : public ComponentKOV {
public:
    using MergeGameGoals = wildmend::MergeGameGoals;
    enum class Result { Playing, Won, Lost };

    static constexpr const char* GOAL_ITEM_PREFIX = "GoalItem_";
    static constexpr float GOALS_POPUP_DELAY = 1.0f;

    // Scene settings.
    engine::Ref<engine::Image> _animalIcon, _animalBlinkIcon;
    // Plays "Jump" when a goal brick has arrived (optional).
    engine::Ref<engine::Animator> _animalJump;
    engine::Ref<engine::Text> _txtMergesRemaining;
    engine::Ref<engine::SceneObject> _containerGoalItems;
    engine::Template _pfbGoalItem;
    engine::Ref<PopupMergeGoalsRequired> _popupMergeGoalsRequired;
    engine::Ref<PopupMergeGameWin> _popupWin;
    engine::Ref<PopupMergeGameLose> _popupLose;
    engine::Template _pfbGoalItemFx;
    float _duration = 0.75f;
    std::function<float(float)> _curveMotion, _curveAlpha;
    float _curveYMultiplier = 50;
    bool _curveYRandomizeSign = true;
    // The board that stops at the result.
    engine::Ref<GameController> game;
    // Without an animal manager: the first animal type instead of none.
    bool _testMergeGameLocally = false;

    AnimalType CurrentAnimalType() const { return _currentAnimalType; }
    int NumMergesRemaining() const { return _numMergesRemaining; }
    int CurrentMergeLevel() const { return _currMergeLevel; }
    Result GetResult() const { return _result; }
    // The set being played (null before the first frame).
    const MergeGameGoals* CurrentGoals() const;
    const std::vector<engine::Ref<MergeGameGoalItem>>& GoalItems() const { return _guiGoalItems; }
    int BricksCollected(int level) const;

    // The goals popup again (a tap on the goal strip); nothing once the game is over.
    void ShowGoalsPopup();
    // Back to the rescue centre (the panel's back button).
    void OnGoToRescueCentre();
    // Every required item made often enough.
    bool TestCurrentGoal() const;
    // The names the popups are handed ("Null" without an animal).
    std::string AnimalTypeName() const { return std::string(ToString(_currentAnimalType)); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The stored state of the board (null without one).
    GameState* BoardState() const;
    // Takes the treatment kept with a board that comes back; false for a new one.
    bool ResumeTreatment();
    // The goal set, merges left and collected counts into the board's state.
    void StoreTreatment();
    AnimalType UpdateAnimalIcon();
    void OnMergeBrick(const MergeBrickEvent& e);
    void Finish(Result result);
    void ShowMergesRemaining();
    void FireScoreFx(MergeGameGoalItem& target, engine::Vector2 start, std::function<void()> onComplete);
    engine::Routine Flight(engine::Ref<engine::SceneObject> fx, engine::Vector2 start, engine::Ref<MergeGameGoalItem> target,
                           std::function<void()> onComplete);
    engine::Routine Blink();

    AnimalType _currentAnimalType = AnimalType::Null;
    int _numMergesRemaining = 0;
    std::vector<MergeGameGoals> _mergeGameGoals;
    int _currMergeLevel = -1;
    std::map<int, int> _bricksCollected;
    std::vector<MergePreset> _brickPresets;
    std::vector<engine::Ref<MergeGameGoalItem>> _guiGoalItems;
    Result _result = Result::Playing;
};

} // namespace wildmend
