#pragma once
// The level's sounds: played on the interface mixer group, and only while
// sound is enabled and a sound manager exists.
#include "audio/AudioIdentifier.h"

namespace wildmend {

void PlayMatch3Sound(AudioIdentifier id);

} // namespace wildmend
