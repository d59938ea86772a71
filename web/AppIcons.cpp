// Renders the home-screen icons of the browser build: the title badge on the
// sky, drawn by the game's own SVG rasteriser and written by its PNG writer.
// Built for node and run by the web build:
//   app-icons BADGE.svg OUT-FOLDER
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <string>

#include "engine/render/PngFile.h"
#include "scenes/UiKit.h"

namespace {

struct Icon {
    const char* File;
    int Size;
    // The badge's picture width over the icon's. A maskable icon keeps the
    // badge inside the middle circle that every launcher's mask leaves whole.
    float Badge;
};

constexpr Icon ICONS[] = {
    {"icon-192.png", 192, 1.0f},
    {"icon-512.png", 512, 1.0f},
    {"icon-maskable-512.png", 512, 0.86f},
    {"apple-touch-icon.png", 180, 1.0f},
};

Uint8 Channel(float value) { return static_cast<Uint8>(value * 255.0f + 0.5f); }

bool Render(const std::string& badgePath, const Icon& icon, const std::string& path, std::string& error) {
    const int side = static_cast<int>(icon.Size * icon.Badge + 0.5f);
    SDL_RWops* file = SDL_RWFromFile(badgePath.c_str(), "rb");
    SDL_Surface* badge = file ? IMG_LoadSizedSVG_RW(file, side, side) : nullptr;
    if (file) SDL_RWclose(file);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, icon.Size, icon.Size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* opaque = nullptr;
    bool ok = badge && canvas;
    if (ok) {
        const auto sky = wildmend::UiKit::SKY;
        SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, Channel(sky.r), Channel(sky.g), Channel(sky.b)));
        SDL_SetSurfaceBlendMode(badge, SDL_BLENDMODE_BLEND);
        SDL_Rect at{(icon.Size - badge->w) / 2, (icon.Size - badge->h) / 2, badge->w, badge->h};
        ok = SDL_BlitSurface(badge, nullptr, canvas, &at) == 0;
        // Opaque: a home screen shows transparent corners black.
        opaque = ok ? SDL_ConvertSurfaceFormat(canvas, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
        ok = opaque != nullptr;
    }
    if (!ok) error = SDL_GetError();
    ok = ok && engine::SavePngFile(opaque, path, error);
    SDL_FreeSurface(opaque);
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(badge);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: app-icons BADGE.svg OUT-FOLDER\n");
        return 2;
    }
    for (const Icon& icon : ICONS) {
        const std::string path = std::string(argv[2]) + "/" + icon.File;
        std::string error;
        if (!Render(argv[1], icon, path, error)) {
            std::fprintf(stderr, "app-icons: cannot make %s from %s: %s\n", path.c_str(), argv[1], error.c_str());
            return 1;
        }
    }
    return 0;
}
