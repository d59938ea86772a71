/*
 * Shows a number from the current game state and follows it through two subscriptions. The one on
 * the user progress lasts as long as the component and reports that the current game may have
 * changed; the one on the game state is moved whenever that state is another object.
 * TopScoreCounter overrides only Value, which OnStateUpdate calls to get the number.
 */
#include "merge/ScoreCounter.h"

#include "engine/ui/Text.h"
#include "merge/CounterPop.h"
#include "merge/CounterText.h"
#include "merge/records/GameState.h"
#include "persistence/UserProgress.h"

namespace wildmend {

int64_t ScoreCounter::Value() const { return currentGameState ? currentGameState->score : 0; }

int64_t TopScoreCounter::Value() const { return currentGameState ? currentGameState->topScore : 0; }

void ScoreCounter::Start() {
    label = GetComponent<engine::Text>();
    OnProgressUpdate();
    engine::Ref<ScoreCounter> self(this);
    _progressSubscription = UserProgress::Current().ProgressUpdate.AddListener([self] {
        if (self) self->OnProgressUpdate();
    });
}

void ScoreCounter::OnProgressUpdate() {
    auto& progress = UserProgress::Current();
    auto state = progress.GetGameState(progress.CurrentGameId());
    // Same state and already subscribed: refreshing is enough, and subscribing again would make
    // each change update the label twice.
    if (state == currentGameState && _stateSubscription) {
        OnStateUpdate();
        return;
    }
    if (currentGameState) currentGameState->StateUpdate.RemoveListener(_stateSubscription);
    _stateSubscription = 0;
    currentGameState = state;
    // Without a state there is nothing to follow, and the label keeps its last text.
    if (!state) return;
    OnStateUpdate();
    engine::Ref<ScoreCounter> self(this);
    _stateSubscription = state->StateUpdate.AddListener([self] {
        if (self) self->OnStateUpdate();
    });
}

void ScoreCounter::OnStateUpdate() {
    if (label) CounterPop::Show(*label, CounterText::UpdateText(Value()), _shown);
}

void ScoreCounter::OnDestroy() {
    UserProgress::Current().ProgressUpdate.RemoveListener(_progressSubscription);
    if (currentGameState) currentGameState->StateUpdate.RemoveListener(_stateSubscription);
}

} // namespace wildmend
