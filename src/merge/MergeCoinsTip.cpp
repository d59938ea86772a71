/*
 * Polls the coin count and shows the tip object for SECONDS once it is above zero, with a
 * preference flag so it is said once.
 */
#include "merge/MergeCoinsTip.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "persistence/UserProgress.h"

namespace wildmend {

bool MergeCoinsTip::IsShown() const { return Tip && Tip->ActiveSelf(); }

void MergeCoinsTip::Awake() { _said = engine::Prefs::Current()->GetInt(SHOWN_KEY, 0) != 0; }

void MergeCoinsTip::Update() {
    if (!Tip) return;
    // Checked before _said, which is already true while the tip shows; the other order would never
    // hide it.
    if (_hideAt >= 0) {
        if (engine::Time::Now() >= _hideAt) {
            Tip->SetActive(false);
            _hideAt = -1;
        }
        return;
    }
    if (_said || UserProgress::Current().Coins() <= 0) return;
    _said = true;
    engine::Prefs::Current()->SetInt(SHOWN_KEY, 1);
    Tip->SetActive(true);
    _hideAt = engine::Time::Now() + SECONDS;
}

} // namespace wildmend
