#pragma once
// The map's interface sounds: on the interface mixer group, when a sound manager exists.
#include "audio/AudioIdentifier.h"

namespace wildmend {

void PlayMapSound(AudioIdentifier id, float delay = 0);

} // namespace wildmend
