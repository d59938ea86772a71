// Headless UI frames at 540 x 960 on the software renderer.
// Target: 200 pictures and 100 text labels in at most 8 ms (median); the empty
// frame and a frame filling the screen once with one picture are the baselines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace {

using namespace engine;

const char* const PICTURES[] = {"Raccoon",  "Puppy",    "Gold",      "Water",    "Food",
                                "Bandage",  "Pills",    "IconClose", "IconStar", "TilePaw",
                                "TileLeaf", "TileBone", "TileFish",  "IconTimer"};

struct Frame {
    std::unique_ptr<Engine> Owner = std::make_unique<Engine>();
    SceneObject* Root = nullptr;

    Frame() {
        Log::SetConsoleLevel(LogLevel::Error);
        DisplayConfig config;
        config.Headless = true;
        std::string error;
        if (!Display::Install(*Owner, config, error)) throw std::runtime_error(error);
        Root = Owner->CreateObject("Canvas");
        Root->AddComponent<Canvas>();
    }

    SceneObject* Add(Vector2 position, Vector2 size) {
        auto* object = Root->CreateChild("Item");
        object->AddComponent<UiRect>()->SetRect({0, 0}, {0, 0}, position, size);
        return object;
    }

    void Run(benchmark::State& state) {
        Owner->Step(1.0 / 60.0); // rasterise and cache before timing
        for (auto _ : state)
            Owner->Step(1.0 / 60.0);
        if (Owner->GetSystem<RenderSystem>()->FramesRendered() == 0)
            state.SkipWithError("nothing was rendered");
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    Frame frame;
    frame.Run(state);
}

void BM_FullScreenPicture(benchmark::State& state) {
    Frame frame;
    auto* background = frame.Add({0, 0}, {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT});
    background->AddComponent<Image>()->SetSprite(Sprite::Load("TitleBackground"));
    frame.Run(state);
}

void BM_PicturesAndText(benchmark::State& state) {
    Frame frame;
    // 200 pictures of 120 x 120 (icon and card size), a grid of 8 a row over the screen.
    for (int i = 0; i < 200; ++i) {
        auto* item = frame.Add({float(i % 8) * 130.0f + 20.0f, float(i / 8) * 75.0f + 10.0f}, {120, 120});
        item->AddComponent<Image>()->SetSprite(Sprite::Load(PICTURES[i % std::size(PICTURES)]));
    }
    // 100 labels in body and small sizes; a fifth with an outline.
    for (int i = 0; i < 100; ++i) {
        auto* item = frame.Add({float(i % 4) * 270.0f, float(i / 4) * 76.0f}, {260, 60});
        auto* text = item->AddComponent<Text>();
        text->SetText("Label " + std::to_string(i * 37));
        text->FontSize = i % 2 ? 44.0f : 36.0f;
        text->Bold = i % 3 == 0;
        if (i % 5 == 0) text->SetOutline(4, Text::DEFAULT_COLOR);
    }
    frame.Run(state);
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullScreenPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PicturesAndText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
