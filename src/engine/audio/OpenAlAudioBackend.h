#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Opens the default OpenAL device (ALSOFT_DRIVERS=null selects OpenAL Soft's
// silent null output); nullptr when there is none.
std::unique_ptr<AudioBackend> OpenOpenAlBackend();

} // namespace engine
