/*
 * Opens on a popup event and lets the rescue button act on the animal's status at the time of the
 * press: WaitingRescue raises GoToMatch3Event, while Idle is moved on to WaitingRescue. Both
 * buttons share _closing, so the first press wins and later ones do nothing.
 */
#include "map/PopupMapRescue.h"

#include "animals/AnimalManager.h"
#include "audio/GuiSound.h"
#include "foundation/Events.h"

namespace wildmend {

void PopupMapRescue::Awake() {
    Events::Instance().AddListener<ShowRescuePopupEvent>(this, &PopupMapRescue::OnShowRescuePopup, false);
}

void PopupMapRescue::OnDestroy() {
    if (_isAppQuiting) return;
    Events::Instance().RemoveListener<ShowRescuePopupEvent>(this, &PopupMapRescue::OnShowRescuePopup);
}

void PopupMapRescue::OnShowRescuePopup(const ShowRescuePopupEvent& e) { OpenFor(e.Animal); }

void PopupMapRescue::OnRescueButton() {
    if (_closing) return;
    PlayGuiSound(AudioIdentifier::ButtonTap04);
    // Set before the event or status change below, so anything they set off already finds the
    // popup closing.
    _closing = true;
    Fire(JUMP_TRIGGER);
    Fire(CLOSE_TRIGGER);
    // Without an animal the popup still closes.
    if (!_animal) return;
    switch (_animal->Status) {
    case AnimalStatus::WaitingRescue:
        Events::Instance().Raise(std::make_shared<GoToMatch3Event>(_animal));
        break;
    case AnimalStatus::Idle:
        if (AnimalManager::Exists()) AnimalManager::Instance()->ChangeStatus(_animal, AnimalStatus::WaitingRescue);
        break;
    default:
        break;
    }
}

void PopupMapRescue::OnCloseButton() {
    if (_closing) return;
    _closing = true;
    PlayGuiSound(AudioIdentifier::ButtonTap03);
    Fire(CANCEL_TRIGGER);
    PlayGuiSound(AudioIdentifier::PopupClose);
}

} // namespace wildmend
