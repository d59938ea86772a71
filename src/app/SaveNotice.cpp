#include "app/SaveNotice.h"

#include "engine/core/Time.h"
#include "flow/GameManager.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

SaveNotice::Words SaveNotice::WordsFor(engine::Prefs::Notice notice) {
    switch (notice) {
    case engine::Prefs::Notice::CannotSave:
        return {"Cannot save", "There is no room to save your progress right now.\n\nPlay on: nothing is lost, it is saved as soon as there is room again.", "OK"};
    case engine::Prefs::Notice::ReadOnly:
        return {"Cannot save", "Your progress cannot be saved on this device.\n\nYou can play on, but what you do now will not be kept.", "OK"};
    case engine::Prefs::Notice::Rewritten:
        return {"Save restored", "The saved game had gone missing.\n\nYour progress has been saved again.", "OK"};
    }
    return {};
}

void SaveNotice::OnFrameEnd() {
    engine::Prefs* prefs = engine::Prefs::Current();
    _sinceRetry += engine::Time::UnscaledDeltaTime();
    if (prefs->HasUnsaved() && _sinceRetry >= RETRY_SECONDS) {
        _sinceRetry = 0;
        prefs->RetryUnsaved();
    }
    if (!_waiting) _waiting = prefs->TakeNotice();
    if (!_waiting || !FakeShopManager::Exists()) return;
    // A change of screen hides the dialogs, and another dialog has its own words.
    if (GameManager::Exists() && GameManager::Instance()->IsChangingState()) return;
    FakeShopManager* shop = FakeShopManager::Instance();
    if (shop->AnyDialogOpen()) return;
    const Words words = WordsFor(*_waiting);
    shop->SetMessagePopupContent(words.Title, words.Message, words.Button);
    shop->ShowMessagePopup(true);
    _waiting.reset();
    ++_shown;
}

} // namespace wildmend
