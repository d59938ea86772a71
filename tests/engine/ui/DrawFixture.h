#pragma once
// A headless display and one canvas, for tests that draw a frame and look at
// its pixels. Placement helpers use reference units, y down.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine::testing {

class DrawFixture {
public:
    explicit DrawFixture(int width = 540, int height = 960) {
        std::string error;
        display = Display::Install(engine, {.Headless = true, .Width = width, .Height = height}, error);
        EXPECT_NE(display, nullptr) << error;
        render = engine.GetSystem<RenderSystem>();
        render->BackgroundColor = Color::black;
        root = engine.CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
    }

    // A fixed-size element at an anchor point of its parent (default: the canvas).
    SceneObject* Element(std::string name, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size,
                         SceneObject* parent = nullptr) {
        SceneObject* o = (parent ? parent : root)->CreateChild(std::move(name));
        o->AddComponent<UiRect>()->SetRect(anchor, pivot, position, size);
        return o;
    }
    // Placed by its top-left corner from the parent's top-left corner.
    SceneObject* Box(std::string name, Vector2 topLeft, Vector2 size, SceneObject* parent = nullptr) {
        return Element(std::move(name), {0, 0}, {0, 0}, topLeft, size, parent);
    }

    // Draws one frame (without presenting) and keeps its pixels.
    void Draw() {
        render->DrawFrame();
        ASSERT_TRUE(display->GetRenderer().ReadPixels(pixels));
    }
    Color32 Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * display->Width() + x]; }
    Color32 Pixel(Vector2 p) const { return Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // The screen pixel at a reference-layout point.
    Color32 At(Vector2 reference) const { return Pixel(canvas->CanvasToScreen(reference)); }

    // Pixels of rect (screen) whose brightness is below threshold.
    int CountDark(const Rect& rect, int threshold = 128) const {
        int count = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x) {
                Color32 c = Pixel(x, y);
                if (c.r + c.g + c.b < threshold * 3) ++count;
            }
        return count;
    }

    Engine engine;
    Display* display = nullptr;
    RenderSystem* render = nullptr;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
    std::vector<Color32> pixels;
};

inline bool Near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        path = std::filesystem::temp_directory_path() /
               ("wildmend-draw-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
};

} // namespace engine::testing
