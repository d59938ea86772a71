#pragma once
#include "audio/AudioIdentifier.h"

namespace wildmend {

// An interface sound on the Gui mixer group; nothing without a sound manager
// or while sound is off.
void PlayGuiSound(AudioIdentifier id);

} // namespace wildmend
