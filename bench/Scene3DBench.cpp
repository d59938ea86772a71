// The 3D map's costs: a whole frame of a 20,000-triangle landscape at 540 x 960 (target:
// at most 12 ms median in software), beside a frame that only fills the screen once with
// one picture (the floor any frame pays), the draw-list work on its own, and 1,000 ray
// casts against the terrain (target: at most 2 ms).
//
// Headless (software) by default; with WILDMEND_BENCH_WINDOW=1 the frames go to a window
// with the platform's accelerated renderer where there is one (run under Xvfb on CI).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriangleBvh.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshBuilder.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Scene3DRenderSystem.h"
#include "engine/scene3d/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// At 45 degrees: the map's usual view (ground to the top third, sky above, about half the
// triangles in view), and far enough back that every triangle is in view.
const Vector3 MAP_VIEW{0, 30, -40};
const Vector3 WHOLE_VIEW{0, 120, -150};

float Ground(float x, float z) {
    return 2.2f * std::sin(x * 0.09f) * std::cos(z * 0.07f) + 1.1f * std::sin((x + z) * 0.05f) +
           0.4f * std::sin(x * 0.31f + z * 0.17f);
}

Color32 GroundColour(float height, float slope) {
    float t = Mathf::Clamp01(slope * 2.5f + (height - 1.0f) * 0.2f);
    auto mix = [t](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
    return {mix(0x8C, 0x5E), mix(0xCB, 0x9E), mix(0x5E, 0x3F), 255};
}

// A landscape of about 20,000 triangles: the terrain (19,200) plus a road, a pond, a house
// and trees, with the camera at 45 degrees over it and the whole of it in view.
class Landscape {
public:
    Landscape() {
        Log::SetConsoleLevel(LogLevel::Warning);
        DisplayConfig config;
        config.Headless = std::getenv("WILDMEND_BENCH_WINDOW") == nullptr;
        config.Width = WIDTH;
        config.Height = HEIGHT;
        config.VSync = false;
        std::string error;
        display = Display::Install(engine, config, error);
        if (!display) return;

        MeshBuilder::TerrainSettings terrain;
        terrain.CellsX = 96;
        terrain.CellsZ = 100;
        terrain.CellSize = 1.0f;
        terrain.Origin = {-48, 0, -50};
        terrain.Height = Ground;
        terrain.ColorAt = GroundColour;
        ground = Place("Ground", MeshBuilder::Terrain(terrain), Vector3::zero);
        ground->GetSceneObject().Layer = PhysicsLayers::MAP_COLLIDER;
        ground->GetSceneObject().AddComponent<MeshCollider>();

        MeshBuilder::RoadSettings road;
        road.Width = 2.0f;
        road.Ground = Ground;
        road.Step = 1.0f;
        Place("Road", MeshBuilder::Road({{-48, 0, -20}, {-10, 0, -5}, {5, 0, 10}, {48, 0, 18}}, road), {})
            ->SortBias = 1.0f;
        Place("Pond", MeshBuilder::Disc(5, 16, {0x5B, 0xB7, 0xE0, 255}), {20, Ground(20, -20) + 0.1f, -20})
            ->SortBias = 1.0f;
        MeshBuilder house;
        house.Add(MeshBuilder::Box({4, 3, 3}, {0xF7, 0xF4, 0xEE, 255}), Matrix4x4::Translate({0, 1.5f, 0}));
        house.Add(MeshBuilder::GableRoof({4.5f, 1.8f, 3.6f}, {0xD8, 0x43, 0x3B, 255}),
                  Matrix4x4::Translate({0, 3, 0}));
        Place("House", house.Build(), {-15, Ground(-15, 10), 10});
        MeshBuilder tree;
        tree.Add(MeshBuilder::Cylinder(0.3f, 1.0f, 6, {0x8A, 0x5A, 0x32, 255}));
        tree.Add(MeshBuilder::Cone(1.2f, 3.0f, 7, {0x4A, 0x8C, 0x3A, 255}), Matrix4x4::Translate({0, 0.8f, 0}));
        auto treeMesh = tree.Build();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-44.0f, 44.0f);
        for (int i = 0; i < 12; ++i) {
            float x = spread(random), z = spread(random);
            Place("Tree", treeMesh, {x, Ground(x, z), z});
        }
        for (MeshRenderer* renderer : MeshRenderer::All()) triangles += renderer->Mesh->TriangleCount();

        Transform* eye = Make("Main Camera", MAP_VIEW, Quaternion::Euler(45, 0, 0));
        camera = eye->GetSceneObject().AddComponent<Camera>();
        camera->IsMain = true;
        camera->FarClipPlane = 500.0f;
        renderSystem = RenderSystem::Get();
    }

    MeshRenderer* Place(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position) {
        Transform* t = Make(name, position);
        return t->GetSceneObject().AddComponent<MeshRenderer>(std::move(mesh));
    }
    Transform* Make(const char* name, Vector3 position, Quaternion rotation = Quaternion::identity) {
        return engine.CreateObject(name)->AddComponent<Transform>(position, rotation);
    }
    void Frame() {
        renderSystem->DrawFrame();
        display->GetRenderer().Present();
    }

    Engine engine;
    Display* display = nullptr;
    RenderSystem* renderSystem = nullptr;
    Camera* camera = nullptr;
    MeshRenderer* ground = nullptr;
    int triangles = 0;
};

Landscape& Scene() {
    static Landscape landscape;
    return landscape;
}

bool Ready(benchmark::State& state) {
    if (Scene().display) return true;
    state.SkipWithError("no display");
    return false;
}

void BM_LandscapeFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    Landscape& scene = Scene();
    scene.camera->GetSceneObject().SetActive(true);
    scene.camera->GetTransform()->SetPosition(state.range(0) ? WHOLE_VIEW : MAP_VIEW);
    for (auto _ : state) scene.Frame();
    // WILDMEND_BENCH_SCREENSHOT=DIR keeps a picture of each view, to see what was measured.
    if (const char* folder = std::getenv("WILDMEND_BENCH_SCREENSHOT")) {
        scene.renderSystem->DrawFrame();
        scene.display->GetRenderer().SaveScreenshot(std::string(folder) + "/landscape-" +
                                                    (state.range(0) ? "whole" : "map") + ".png");
    }
    auto* system = scene.engine.GetSystem<Scene3DRenderSystem>();
    state.counters["triangles"] = scene.triangles;
    state.counters["drawn"] = system ? system->LastTriangleCount() : 0;
    state.SetLabel(scene.display->GetRenderer().Describe());
}
BENCHMARK(BM_LandscapeFrame)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The floor: the same frame path with the 3D layer idle and one full-screen picture.
void BM_FillOnceFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    Landscape& scene = Scene();
    Renderer& renderer = scene.display->GetRenderer();
    std::vector<Color32> pixels(static_cast<size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            pixels[static_cast<size_t>(y) * WIDTH + x] = {static_cast<std::uint8_t>(x / 3),
                                                          static_cast<std::uint8_t>(y / 4), 160, 255};
    auto picture = renderer.CreateTexture(WIDTH, HEIGHT, pixels.data(), WIDTH * 4);
    scene.camera->GetSceneObject().SetActive(false);
    int layer = scene.renderSystem->AddLayer(RenderSystem::LAYER_3D, [&](Renderer& r) {
        r.DrawTexture(*picture, Rect{0, 0, static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
    });
    for (auto _ : state) scene.Frame();
    scene.renderSystem->RemoveLayer(layer);
    scene.camera->GetSceneObject().SetActive(true);
    state.SetLabel(renderer.Describe());
}
BENCHMARK(BM_FillOnceFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Transforming, culling, lighting and sorting alone, without the rasteriser.
void BM_LandscapeDrawList(benchmark::State& state) {
    if (!Ready(state)) return;
    Landscape& scene = Scene();
    auto& system = scene.engine.GetOrAddSystem<Scene3DRenderSystem>();
    scene.camera->GetTransform()->SetPosition(state.range(0) ? WHOLE_VIEW : MAP_VIEW);
    for (auto _ : state) {
        const auto& list = system.BuildDrawList(*scene.camera, {WIDTH, HEIGHT});
        benchmark::DoNotOptimize(list.Corners().data());
    }
    state.counters["drawn"] = system.LastTriangleCount();
}
BENCHMARK(BM_LandscapeDrawList)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// 1,000 taps' worth of rays from the camera through spread-out screen points.
void BM_Raycast1000(benchmark::State& state) {
    if (!Ready(state)) return;
    Landscape& scene = Scene();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0.0f, WIDTH), y(0.0f, HEIGHT);
    scene.camera->GetTransform()->SetPosition(MAP_VIEW);
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) rays.push_back(scene.camera->ScreenPointToRay({x(random), y(random)}));
    int mask = PhysicsLayers::GetMask({"MapCollider"});
    RaycastHit warm;
    Physics::Raycast(rays.front(), warm, Mathf::Infinity, mask); // builds the tree once
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& ray : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(ray, hit, Mathf::Infinity, mask);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Building the terrain's search tree, paid once per mesh change.
void BM_TerrainTreeBuild(benchmark::State& state) {
    MeshBuilder::TerrainSettings terrain;
    terrain.CellsX = 100;
    terrain.CellsZ = 100;
    terrain.Height = Ground;
    auto mesh = MeshBuilder::Terrain(terrain);
    for (auto _ : state) {
        TriangleBvh tree;
        tree.Build(*mesh);
        benchmark::DoNotOptimize(tree.RootBounds());
    }
}
BENCHMARK(BM_TerrainTreeBuild)->Unit(benchmark::kMillisecond);

} // namespace
