/*
 * Turns calls from the screens into events raised on the shared Events instance, one call per
 * destination, so a caller needs no link to whatever changes the screen. The audio part works
 * differently: it maps two toggles to one state and hands that to the sound manager directly.
 */
#include "flow/GuiManager.h"

#include <memory>

#include "animals/records/AnimalData.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"

namespace wildmend {

void GuiManager::OnGoToMainMenuEvent() {
    Events::Instance().Raise(std::make_shared<GoToMainMenuEvent>());
}

void GuiManager::OnGoToMapEvent() {
    Events::Instance().Raise(std::make_shared<GoToMapEvent>());
}

void GuiManager::OnGoToMatch3GameEvent() {
    auto animal = std::make_shared<AnimalData>();
    // Set before the record is handed over, so handlers of the event already see -1.
    animal->Id = -1;
    Events::Instance().Raise(std::make_shared<GoToMatch3Event>(std::move(animal)));
}

void GuiManager::OnGoToRescueCentreEvent() {
    Events::Instance().Raise(std::make_shared<GoToRescueCentreEvent>(std::make_shared<AnimalData>()));
}

void GuiManager::OnGoToMergeGameEvent(int32_t animalId) {
    Events::Instance().Raise(std::make_shared<GoToMergeGameEvent>(animalId));
}

// Covers all four combinations: sound on with music off, for instance, gives SfxOnMusicOff.
AudioManager::AudioState GuiManager::AudioStateFor(bool sfxOn, bool musicOn) {
    using State = AudioManager::AudioState;
    if (sfxOn) return musicOn ? State::Default : State::SfxOnMusicOff;
    return musicOn ? State::MusicOnSfxOff : State::NoAudio;
}

void GuiManager::UpdateAudioState(bool sfxOn, bool musicOn) {
    if (AudioManager::Exists()) AudioManager::Instance()->SetAudioState(AudioStateFor(sfxOn, musicOn));
}

} // namespace wildmend
