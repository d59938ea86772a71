/*
 * Asks the GUI manager for a new merge game with the current animal, at most once per popup.
 */
#include "merge/PopupMergeGameLose.h"

#include "animals/AnimalManager.h"
#include "audio/GuiSound.h"
#include "flow/GuiManager.h"

namespace wildmend {

void PopupMergeGameLose::Repeat() {
    // Tested before _repeated is set, so a press without a GUI manager does not use up the one
    // allowed.
    if (!GuiManager::Exists() || _repeated) return;
    _repeated = true;
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    // -1 stands for no animal when there is no animal manager.
    const int32_t animal = AnimalManager::Exists() ? AnimalManager::Instance()->CurrentAnimalInMergeGame() : -1;
    GuiManager::Instance()->OnGoToMergeGameEvent(animal);
}

} // namespace wildmend
