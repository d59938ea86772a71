#include "match3/Match3Sound.h"

#include "audio/GuiSound.h"

namespace wildmend {

void PlayMatch3Sound(AudioIdentifier id) { PlayGuiSound(id); }

} // namespace wildmend
