#pragma once
// The treatment's side of the merge screen: the animal with its goals and
// merges left, the goal counter and its flying icon, and the goals, win,
// lose, settings and exit popups.
#include "engine/core/Template.h"

namespace engine {
class SceneObject;
}

namespace wildmend {

class GameController;
class PanelMergeGame;
class PopupMergeSettings;

class MergeTreatmentParts {
public:
    // A goal counter (MergeGameGoalItem) of the given side.
    static engine::Template GoalItem(float side);
    // The icon that flies from the board to its counter (ScoreFX).
    static engine::Template GoalItemFx();

    // "TreatmentPanel" with "AnimalIcon", the goal counters "GoalItem_<item>"
    // and "MergesRemaining", and the popups "MergeGoalsPopup", "MergeWinPopup"
    // (the level's win popup, button "WinToRescueCentreButton") and
    // "MergeLosePopup" ("MergeLoseRetryButton", "MergeLoseLeaveButton").
    // The popups go under canvas, above everything built before.
    static PanelMergeGame* BuildPanel(engine::SceneObject* canvas, engine::SceneObject* panelParent,
                                      GameController* game);
    // "MergeSettingsPopup" with "SettingsSoundButton", "SettingsMusicButton",
    // "SettingsExitButton" and "SettingsClose"; its exit makes "ExitGamePopup"
    // ("ExitLeaveButton", "ExitStayButton").
    static PopupMergeSettings* BuildSettings(engine::SceneObject* canvas);
};

} // namespace wildmend
