#pragma once
// Between the screens' buttons and the rest of the game: turns a press into a
// change of screen or an audio state, so panels never talk to GameManager.
#include <cstdint>

#include "audio/AudioManager.h"
#include "foundation/PersistentSceneSingleton.h"

namespace wildmend {

class GuiManager : public PersistentSceneSingleton<GuiManager> {
public:
    void OnGoToMainMenuEvent();
    void OnGoToMapEvent();
    // The level is played for a fresh record with Id -1 that belongs to no list.
    void OnGoToMatch3GameEvent();
    void OnGoToRescueCentreEvent();
    void OnGoToMergeGameEvent(int32_t animalId);
    // Maps the two toggles to an audio state and sets it when a sound manager exists.
    void UpdateAudioState(bool sfxOn, bool musicOn);

    static AudioManager::AudioState AudioStateFor(bool sfxOn, bool musicOn);
};

} // namespace wildmend
