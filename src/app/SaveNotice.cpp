/*
 * At the end of each frame, retries writes that are still unsaved, then holds one notice from the
 * store until the message popup can show it. The early returns leave the notice waiting, and the
 * next one is taken only after it has been shown.
 */
#include "app/SaveNotice.h"

#include "engine/core/Time.h"
#include "engine/text/Language.h"
#include "flow/GameManager.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

namespace {

// The argument is the stem of three text keys: "save.noRoom" gives "save.noRoom.title", ".message"
// and ".button".
SaveNotice::Words Said(const std::string& notice) {
    return {engine::Tr(notice + ".title"), engine::Tr(notice + ".message"), engine::Tr(notice + ".button")};
}

} // namespace

SaveNotice::Words SaveNotice::WordsFor(engine::Prefs::Notice notice) {
    switch (notice) {
    case engine::Prefs::Notice::CannotSave:
        return Said("save.noRoom");
    case engine::Prefs::Notice::ReadOnly:
        return Said("save.readOnly");
    case engine::Prefs::Notice::Rewritten:
        return Said("save.restored");
    }
    return {};
}

void SaveNotice::OnFrameEnd() {
    engine::Prefs* prefs = engine::Prefs::Current();
    // Time adds up even with nothing unsaved, so after two quiet seconds a failed commit is
    // retried at once, and then every RETRY_SECONDS.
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
