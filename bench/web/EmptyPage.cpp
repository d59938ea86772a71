// The yardstick for the browser game's frame times: an SDL page that only
// clears and presents its canvas each frame, built the same way as the game.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

SDL_Renderer* renderer = nullptr;

void Frame() {
    double start = emscripten_get_now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 46, 107, 58, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM({ if (Module.wildmendFrameTime) Module.wildmendFrameTime($0); }, emscripten_get_now() - start);
}

} // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    SDL_Window* window = SDL_CreateWindow("Empty", 0, 0, static_cast<int>(width), static_cast<int>(height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    emscripten_set_main_loop(Frame, 0, true);
}
