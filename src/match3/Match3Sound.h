#pragma once
// The level's sounds: played on the interface mixer group, and only while
// sound is enabled and a sound manager exists.
#include "audio/AudioIdentifier.h"

namespace wildmend {

void PlayMatch3Sound(AudioIdentifier id);
// The tune of the level's end (WinLoop, LoseLoop): music, played on the music
// handler until the next screen chooses its own.
void PlayMatch3Music(AudioIdentifier id);

} // namespace wildmend
