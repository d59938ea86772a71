/*
 * Keeps the coins label in step with the player's progress, from Start until OnDestroy drops the
 * subscription.
 */
#include "merge/CoinsCounter.h"

#include "engine/ui/Text.h"
#include "merge/CounterPop.h"
#include "merge/CounterText.h"
#include "persistence/UserProgress.h"

namespace wildmend {

void CoinsCounter::Start() {
    label = GetComponent<engine::Text>();
    // _shown is still false here, so the starting amount appears without a pop.
    OnProgressUpdate();
    engine::Ref<CoinsCounter> self(this);
    _subscription = UserProgress::Current().ProgressUpdate.AddListener([self] {
        if (self) self->OnProgressUpdate();
    });
}

void CoinsCounter::OnProgressUpdate() {
    if (label) CounterPop::Show(*label, CounterText::UpdateText(UserProgress::Current().Coins()), _shown);
}

void CoinsCounter::OnDestroy() { UserProgress::Current().ProgressUpdate.RemoveListener(_subscription); }

} // namespace wildmend
