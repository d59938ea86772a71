#pragma once
// A surface written as a PNG file: encoded whole in memory first, so that a
// failed encoding leaves no half file behind; missing parent folders are made.
#include <string>

struct SDL_Surface;

namespace engine {

// False with the reason in `error` when it cannot be encoded or written.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

} // namespace engine
