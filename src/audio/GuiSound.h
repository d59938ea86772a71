#pragma once
#include "audio/AudioIdentifier.h"

namespace wildmend {

// An interface sound on the Gui mixer group, after delay seconds; nothing without
// a sound manager or while sound is off.
void PlayGuiSound(AudioIdentifier id, float delay = 0);

} // namespace wildmend
