// The display and render system: headless and window backends, layers,
// screenshots, the event pump, and running with no display at all.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <unistd.h>

#include "../ui/DrawFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/PictureCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "support/FullDisk.h"

namespace engine::testing {
namespace {

// A small UI with a panel, text and a picture under root, for comparing backends.
void BuildScene(SceneObject* root) {
    // Gives the child its UiRect and hands back the object, so that the caller can add the
    // component that draws.
    auto box = [&](const char* name, Vector2 at, Vector2 size) {
        auto* o = root->CreateChild(name);
        o->AddComponent<UiRect>()->SetRect({0, 0}, {0, 0}, at, size);
        return o;
    };
    box("Panel", {90, 200}, {900, 600})->AddComponent<RoundedRect>();
    auto* text = box("Title", {90, 250}, {900, 120})->AddComponent<Text>();
    text->SetText("Rescue Centre");
    text->FontSize = 96;
    text->Bold = true;
    box("Raccoon", {400, 400}, {280, 280})->AddComponent<Image>()->SetSprite(Sprite::Load("Raccoon"));
    // A dimming sheet over part of it all (blended fills take a faster way headless).
    box("Dim", {300.5f, 150.25f}, {501, 700})->AddComponent<Image>()->Color = Color::black.WithAlpha(0.4f);
}

// Sets an environment variable for a scope, then puts back what was there.
class ScopedEnv {
public:
    // The old value is copied because setenv may invalidate the pointer getenv returned. The name
    // is kept as a bare pointer and must outlive this object, as a literal does.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        const char* old = std::getenv(name);
        _had = old != nullptr;
        if (old) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again, not left behind as an empty string.
        if (_had)
            setenv(_name, _old.c_str(), 1);
        else
            unsetenv(_name);
    }
    // A copy would put the old value back a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::string _old;
    bool _had = false;
};

TEST(Renderer, HeadlessFrameStartsWithTheSkyAndLayersDrawInOrder) {
    DrawFixture f(300, 200);
    f.render->BackgroundColor = RenderSystem::DEFAULT_BACKGROUND;
    EXPECT_EQ(f.display->Width(), 300);
    EXPECT_EQ(f.display->Height(), 200);
    EXPECT_TRUE(f.display->IsHeadless());
    std::vector<int> calls;
    // The UI layer is added first yet must be called second: the order follows the layer number,
    // not the order of adding. The returned id is what RemoveLayer takes further down.
    int ui = f.render->AddLayer(RenderSystem::LAYER_UI, [&](Renderer& r) {
        calls.push_back(100);
        r.FillRect({0, 0, 10, 10}, Color::green);
    });
    f.render->AddLayer(RenderSystem::LAYER_3D, [&](Renderer& r) {
        calls.push_back(0);
        r.FillRect({0, 0, 20, 20}, Color::red);
    });
    f.Draw();
    EXPECT_EQ(calls, (std::vector<int>{0, 100}));
    // (5, 5) lies in both squares, so the later one wins; (15, 15) is outside the 10-pixel green
    // square and shows the red one.
    EXPECT_EQ(f.Pixel(5, 5), Color32(0, 255, 0, 255)) << "UI over 3D";
    EXPECT_EQ(f.Pixel(15, 15), Color32(255, 0, 0, 255));
    EXPECT_EQ(f.Pixel(100, 100), Color32(0xBF, 0xE6, 0xF5, 255)) << "the sky";
    f.render->RemoveLayer(ui);
    calls.clear();
    f.Draw();
    EXPECT_EQ(calls, (std::vector<int>{0}));
}

TEST(Renderer, GeometryDrawsTrianglesWithVertexColours) {
    DrawFixture f(100, 100);
    const Vertex2D quad[] = {{{10, 10}, {255, 0, 0, 255}, {}},
                             {{90, 10}, {255, 0, 0, 255}, {}},
                             {{90, 50}, {255, 0, 0, 255}, {}},
                             {{10, 50}, {255, 0, 0, 255}, {}}};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const int indices[] = {0, 1, 2, 0, 2, 3};
    f.render->AddLayer(0, [&](Renderer& r) { r.DrawGeometry(quad, 4, indices, 6, nullptr); });
    f.Draw();
    // (50, 30) is on the shared diagonal, where a gap between the triangles would show. (12, 48)
    // is in the second triangle alone, and (50, 60) is below the bottom edge at 50.
    EXPECT_EQ(f.Pixel(50, 30), Color32(255, 0, 0, 255));
    EXPECT_EQ(f.Pixel(12, 48), Color32(255, 0, 0, 255));
    EXPECT_EQ(f.Pixel(50, 60), Color32(0, 0, 0, 255));
}

TEST(Renderer, DrawTimeIsSummedOnlyWhileMeasuring) {
    DrawFixture f(200, 200);
    Renderer& renderer = f.display->GetRenderer();
    // Fifty blended fills of the whole frame give the timer something to measure.
    f.render->AddLayer(0, [](Renderer& r) {
        for (int i = 0; i < 50; ++i) r.FillRect({0, 0, 200, 200}, Color::red.WithAlpha(0.5f));
    });
    f.Draw();
    EXPECT_EQ(renderer.DrawSeconds(), 0) << "off by default";
    renderer.MeasureDrawTime(true);
    f.Draw();
    double measured = renderer.DrawSeconds();
    EXPECT_GT(measured, 0);
    renderer.MeasureDrawTime(false);
    f.Draw();
    // Exact equality is meant: with measuring off, a frame must leave the sum untouched.
    EXPECT_EQ(renderer.DrawSeconds(), measured) << "kept, not grown, once off";
}

TEST(Renderer, ScreenshotWritesAPngThatReloadsWithTheFrame) {
    ScratchFolder folder;
    DrawFixture f(270, 480);
    f.Box("Green", {0, 0}, {540, 960})->AddComponent<Image>()->Color = Color::green;
    // Nothing here makes the folder "next", so saving the requested picture has to create it.
    auto requested = folder.path / "next" / "frame.png";
    // A request is served by a coming frame, hence the step after it; SaveScreenshotNow saves
    // during the call and returns whether that worked.
    f.render->RequestScreenshot(requested.string());
    f.engine.StepFrames(1);
    auto now = folder.path / "now.png";
    EXPECT_TRUE(f.render->SaveScreenshotNow(now.string()));
    for (const auto& path : {requested, now}) {
        SCOPED_TRACE(path.string());
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        EXPECT_EQ(loaded->w, 270);
        EXPECT_EQ(loaded->h, 480);
        // The loader picks the surface's format from the file. Converting to RGBA32 puts the bytes
        // in the order red, green, blue, alpha, so they can be indexed directly.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        auto* p = static_cast<const Uint8*>(rgba->pixels);
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[1], 255) << "top-left quarter is green";
        EXPECT_EQ(p[2], 0);
        // Rows are pitch bytes apart, which may be more than width times 4. For 270 x 480 the last
        // pixel is 479 pitches plus 269 * 4 = 1076 bytes in.
        const Uint8* last = p + (rgba->h - 1) * rgba->pitch + (rgba->w - 1) * 4;
        EXPECT_EQ(last[1], 0) << "bottom-right is the background";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
    }
}

TEST(Renderer, ScreenshotFailuresAreLoggedNotFatal) {
    LogCapture log;
    {
        DrawFixture f(10, 10);
        EXPECT_FALSE(f.render->SaveScreenshotNow("/proc/no-such-dir/shot.png"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save the screenshot /proc/no-such-dir/shot.png"));
        // This device opens normally and then fails on writing with "No space left on device", a
        // different failure from the missing folder above. It does not exist on every system,
        // hence the check.
        if (std::filesystem::exists("/dev/full")) {
            EXPECT_FALSE(f.render->SaveScreenshotNow("/dev/full"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save the screenshot /dev/full: No space left on device"));
        }
        // The process id keeps test processes running at the same time from using the same file.
        const auto file = std::filesystem::temp_directory_path() / ("wildmend-full-" + std::to_string(::getpid()) + ".png");
        {
            // The inner scope ends the full disk before the check that the file is gone.
            wildmend::testing::FullDisk full(16);
            EXPECT_FALSE(f.render->SaveScreenshotNow(file.string())) << "the disk fills inside the picture";
        }
        EXPECT_FALSE(std::filesystem::exists(file)) << "no empty or cut picture is left";
    }
    // An engine with a render system but no display: stepping must go on, draw nothing and answer
    // the pending request with an error.
    Engine bare;
    auto& render = bare.GetOrAddSystem<RenderSystem>();
    render.RequestScreenshot("/tmp/never.png");
    bare.StepFrames(2);
    EXPECT_EQ(render.FramesRendered(), 0) << "no display, no frames";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save the screenshot /tmp/never.png: no display"));
}

TEST(Renderer, ADrawIntervalDrawsOneFrameInSoManyAndNeverDropsAScreenshot) {
    DrawFixture f(10, 10);
    f.render->SetDrawInterval(4);
    int before = f.render->FramesRendered();
    f.engine.StepFrames(8);
    // Any eight frames in a row hold exactly two multiples of four, so the result does not depend
    // on where the count stood before.
    EXPECT_EQ(f.render->FramesRendered() - before, 2);
    // Four frames in a row, three of them off the interval.
    ScratchFolder folder;
    for (int i = 0; i < 4; ++i) {
        auto shot = folder.path / ("shot" + std::to_string(i) + ".png");
        // The interval alone would draw at most one of these four frames; a pending request has to
        // force the others.
        f.render->RequestScreenshot(shot.string());
        f.engine.StepFrames(1);
        EXPECT_TRUE(std::filesystem::exists(shot)) << "a screenshot's frame is drawn: " << i;
    }
}

TEST(Renderer, WindowAndHeadlessDrawTheSameFrame) {
    // SDL's dummy video driver: a window with no screen, drawn in software.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    std::vector<Color32> headless, window;
    {
        // The scopes destroy one display before the other is made, so the pixels are copied to
        // vectors outside them for the comparison at the end.
        DrawFixture f(270, 480);
        f.render->BackgroundColor = RenderSystem::DEFAULT_BACKGROUND;
        BuildScene(f.root);
        f.Draw();
        headless = f.pixels;
    }
    {
        Engine engine;
        std::string error;
        Display* display = Display::Install(engine, {.Headless = false, .Width = 270, .Height = 480}, error);
        ASSERT_NE(display, nullptr) << error;
        EXPECT_FALSE(display->IsHeadless());
        EXPECT_NE(display->GetRenderer().Describe().find("window"), std::string::npos);
        auto* root = engine.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        BuildScene(root);
        auto* render = engine.GetSystem<RenderSystem>();
        render->DrawFrame();
        // Read before any stepping: after a present, SDL no longer guarantees what the back buffer
        // holds.
        ASSERT_TRUE(display->GetRenderer().ReadPixels(window));
        engine.StepFrames(2); // presents and pumps events on the window
        // One frame from DrawFrame and two from the steps.
        EXPECT_EQ(render->FramesRendered(), 3);
        ScratchFolder folder;
        auto shot = folder.path / "window.png";
        ASSERT_TRUE(render->SaveScreenshotNow(shot.string())) << "screenshots from the window too";
        SDL_Surface* loaded = IMG_Load(shot.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        EXPECT_EQ(loaded->w, 270);
        SDL_FreeSurface(loaded);
        // A resized window: the drawable follows, and the canvas letterboxes in it.
        ASSERT_TRUE(display->Resize(480, 480));
        engine.StepFrames(2);
        EXPECT_EQ(display->Width(), 480);
        EXPECT_EQ(display->Height(), 480);
        Rect letterbox = root->GetComponent<Canvas>()->ScreenRect();
        EXPECT_FLOAT_EQ(letterbox.height, 480.0f);
        EXPECT_FLOAT_EQ(letterbox.x, 105.0f); // (480 - 270) / 2
        std::vector<Color32> resized;
        render->DrawFrame();
        ASSERT_TRUE(display->GetRenderer().ReadPixels(resized));
        EXPECT_EQ(resized.size(), 480u * 480u);
    }
    // Must stop the test on a mismatch, since the loop indexes both vectors by the length of one.
    ASSERT_EQ(headless.size(), window.size());
    int differing = 0;
    // Red, green and blue are compared; alpha is left out.
    for (size_t i = 0; i < headless.size(); ++i)
        if (!(headless[i].r == window[i].r && headless[i].g == window[i].g && headless[i].b == window[i].b))
            ++differing;
    EXPECT_EQ(differing, 0);
}

// Draws the same on a headless renderer and on a window's (SDL's own software
// paths); the pixels that differ, and those that are not black.
std::pair<int, int> HeadlessAgainstSdl(int width, int height, const std::function<void(Renderer&)>& draw) {
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    std::vector<Color32> headless, window;
    {
        DrawFixture f(width, height);
        // The callback runs once for each renderer, straight on it and outside any layer, so it
        // must issue the same drawing both times.
        draw(f.display->GetRenderer());
        EXPECT_TRUE(f.display->GetRenderer().ReadPixels(headless));
    }
    {
        Engine engine;
        std::string error;
        Display* display = Display::Install(engine, {.Headless = false, .Width = width, .Height = height}, error);
        EXPECT_NE(display, nullptr) << error;
        // -1 can never equal the 0 the callers expect, so they fail without a null display being
        // used.
        if (!display) return {-1, 0};
        draw(display->GetRenderer());
        EXPECT_TRUE(display->GetRenderer().ReadPixels(window));
    }
    if (headless.size() != window.size()) return {-1, 0};
    int differing = 0, lit = 0;
    for (size_t i = 0; i < headless.size(); ++i) {
        differing += headless[i] == window[i] ? 0 : 1;
        // Counted so that callers can tell a real match from two frames that are both blank.
        lit += headless[i] == Color32{0, 0, 0, 255} ? 0 : 1;
    }
    return {differing, lit};
}

// Opaque triangles headless are filled span by span; SDL's own fill must give
// the very same pixels: both windings, edges shared by neighbours, corners off
// the screen and between pixels, axis-aligned pairs that SDL fills as
// rectangles, shaded triangles, a clip, and none at all.
TEST(Renderer, HeadlessTrianglesArePixelForPixelSdlsOwn) {
    constexpr int W = 160, H = 120;
    // A fixed seed repeats the same shapes on every run of the same build, so a difference can be
    // reproduced.
    std::mt19937 random(17);
    auto coordinate = [&](int size) {
        // Reaches 40 pixels beyond either side, -40 to 200 across the width of 160, so that
        // triangles cross the screen's edges.
        return std::uniform_real_distribution<float>(-40.0f, size + 40.0f)(random);
    };
    auto color = [&] {
        auto byte = [&] { return static_cast<uint8_t>(random() % 256); };
        // Alpha stays at 255, since it is the opaque fill that is under test. A braced list is
        // evaluated from left to right, so the random bytes always land in the same channels.
        return Color32{byte(), byte(), byte(), 255};
    };
    std::vector<Vertex2D> soup, mesh;
    std::vector<int> meshIndices;
    for (int i = 0; i < 300; ++i) {
        Color32 c = color();
        // Every 17th triangle draws a new colour for each corner and is shaded; the others have
        // one colour throughout.
        for (int k = 0; k < 3; ++k) soup.push_back({{coordinate(W), coordinate(H)}, i % 17 == 0 ? color() : c, {}});
        if (i % 23 == 0) { // a rectangle of two triangles, by value
            float x0 = coordinate(W), y0 = coordinate(H), x1 = x0 + 30.5f, y1 = y0 + 12.25f;
            for (Vector2 p : {Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}, Vector2{x0, y0}, Vector2{x1, y1},
                              Vector2{x0, y1}})
                soup.push_back({p, c, {}});
        }
    }
    // Squares cut along a diagonal into two colours: that edge runs through pixel
    // centres, and the fill rule alone says whose they are.
    for (int i = 0; i < 40; ++i) {
        // Position and side are whole numbers, 8 to 12 for the side, so a diagonal from (10, 20)
        // passes through (10.5, 20.5), (11.5, 21.5) and so on, all pixel centres.
        float x = static_cast<float>(random() % W), y = static_cast<float>(random() % H), side = 8.0f + i % 5;
        Vector2 a{x, y}, b{x + side, y}, c{x + side, y + side}, d{x, y + side};
        Color32 first = color(), second = color();
        for (auto [p, q] : {std::pair{a, first}, {b, first}, {c, first}, {a, second}, {c, second}, {d, second}})
            soup.push_back({p, q, {}});
        // The same square over the first, now cut from b to d. Its first triangle runs the
        // opposite way round to its second, so both windings meet on this edge.
        for (auto [p, q] : {std::pair{b, second}, {a, second}, {d, second}, {b, first}, {c, first}, {d, first}})
            soup.push_back({p, q, {}});
    }
    // A grid whose cells share corners by index, half of them skewed off the axes.
    for (int y = 0; y <= 6; ++y)
        for (int x = 0; x <= 8; ++x)
            mesh.push_back({{x * 21.0f - 5 + (y % 2) * 3.3f * (x % 3), y * 21.0f - 5}, color(), {}});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // A row has 9 corners, so the corner below a is a + 9. For y = 1 and x = 2 the cell is
            // 11, 12, 21, 20.
            int a = y * 9 + x, b = a + 1, c = a + 10, d = a + 9;
            for (int v : {a, b, c, a, c, d}) meshIndices.push_back(v);
            mesh[static_cast<size_t>(b)].Color = mesh[static_cast<size_t>(c)].Color =
                mesh[static_cast<size_t>(d)].Color = mesh[static_cast<size_t>(a)].Color;
        }
    auto draw = [&](Renderer& r) {
        // Everything starts black, because the comparison counts pixels that are not black as
        // drawn.
        r.Clear(Color::black);
        r.DrawGeometry(mesh.data(), static_cast<int>(mesh.size()), meshIndices.data(),
                       static_cast<int>(meshIndices.size()), nullptr);
        // Without indices, vertices are taken three at a time. Dividing by 3 and multiplying again
        // keeps the split on a whole triangle: 1464 vertices halve to 732, which is 244 triangles.
        // The rest follows below under the clip.
        r.DrawGeometry(soup.data(), static_cast<int>(soup.size()) / 2 / 3 * 3, nullptr, 0, nullptr);
        r.SetClip(Rect{20.5f, 10, 90, 70});
        r.DrawGeometry(soup.data() + soup.size() / 2 / 3 * 3, static_cast<int>(soup.size() - soup.size() / 2 / 3 * 3),
                       nullptr, 0, nullptr);
        // An empty clip is not the same as none: the whole soup is sent again and must leave no
        // pixel changed. The nullopt afterwards lifts the clip.
        r.SetClip(Rect{0, 0, 0, 0});
        r.DrawGeometry(soup.data(), static_cast<int>(soup.size()), nullptr, 0, nullptr);
        r.SetClip(std::nullopt);
    };
    auto [differing, lit] = HeadlessAgainstSdl(W, H, draw);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, W * H / 2) << "the triangles were drawn";
}

// Blended fills headless are worked out four pixels at a time: SDL's own blend,
// every colour and alpha, widths with a remainder, fractional edges, a clip.
TEST(Renderer, HeadlessBlendedFillsArePixelForPixelSdlsOwn) {
    // A full row of 123 pixels is thirty groups of four with three left over.
    constexpr int W = 123, H = 90;
    std::mt19937 random(29);
    auto draw = [&](Renderer& r) {
        // Drawing happens twice, once per renderer. Without the new seed the second run would
        // carry on in the random sequence and draw other rectangles.
        random.seed(29);
        auto unit = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); };
        r.Clear(Color{0.2f, 0.5f, 0.7f, 1.0f});
        for (int i = 0; i < 200; ++i) {
            // The first 150 fills are unclipped and the last 50 are clipped, with a left edge
            // between two pixels.
            if (i == 150) r.SetClip(Rect{10.5f, 5, 60, 50});
            // Left edges run from -10 to 113, so some rectangles start off the screen or run past
            // its right side. The added 0.5 keeps the width above zero.
            Rect rect{unit() * W - 10, unit() * H - 10, unit() * W * 0.6f + 0.5f, unit() * H * 0.6f};
            // One fill in ten is fully opaque, so the plain and the blended fill are mixed over
            // each other.
            r.FillRect(rect, Color{unit(), unit(), unit(), i % 10 == 0 ? 1.0f : unit()});
        }
        r.SetClip(std::nullopt);
    };
    auto [differing, lit] = HeadlessAgainstSdl(W, H, draw);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, W * H / 2);
}

TEST(Renderer, AWindowThatCannotOpenNamesHeadless) {
    Engine engine;
    std::string error;
    Display* display = nullptr;
    {
        // The scope holds the bad driver name just for the attempt; the old value is back before
        // the checks.
        ScopedEnv driver("SDL_VIDEODRIVER", "no-such-video-driver");
        display = Display::Install(engine, {.Headless = false}, error);
    }
    EXPECT_EQ(display, nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    // A failed Install must leave no half-made display in the engine, which can still be stepped
    // without one.
    EXPECT_EQ(engine.GetSystem<Display>(), nullptr);
    engine.StepFrames(1);
}

TEST(Renderer, EventPumpQuitsOnCloseNotOnEscapeAndForwardsEvents) {
    DrawFixture f(50, 50);
    std::vector<Uint32> seen;
    int id = SdlEvents::Get()->AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    f.engine.StepFrames(1);
    // Compares the whole list, so a stray second event would fail as well as a missing one.
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_USEREVENT}));
    EXPECT_FALSE(f.engine.QuitRequested());

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    f.engine.StepFrames(1);
    EXPECT_FALSE(f.engine.QuitRequested()) << "Escape is a back press, answered by the screens";

    // The SDL event queue belongs to the process, not to an engine: whichever engine steps next
    // takes the event. Stepping other therefore makes other quit.
    Engine other;
    std::string error;
    ASSERT_NE(Display::Install(other, {.Headless = true, .Width = 10, .Height = 10}, error), nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    other.StepFrames(1);
    EXPECT_TRUE(other.QuitRequested());
    SdlEvents::Get()->RemoveEventListener(id); // other's list: the id is not there, nothing happens
}

TEST(Renderer, ATextureThatCannotBeFilledIsRefusedNotBlank) {
    DrawFixture f(10, 10);
    LogCapture log;
    const Uint32 pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    Renderer& renderer = f.display->GetRenderer();
    // A row of 2 pixels at 4 bytes each gives the pitch of 8. The same data with a pitch of 0 must
    // yield null and a logged error.
    EXPECT_NE(renderer.CreateTexture(2, 2, pixels, 8, PixelFormat::Argb32), nullptr);
    EXPECT_EQ(renderer.CreateTexture(2, 2, pixels, 0, PixelFormat::Argb32), nullptr) << "a pitch of 0";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot fill a texture of 2 x 2"));
}

TEST(Renderer, AResetGraphicsDeviceHasItsPicturesTextAndShapesMadeAgain) {
    DrawFixture f(270, 480);
    BuildScene(f.root);
    f.engine.StepFrames(1);
    Renderer& renderer = f.display->GetRenderer();
    // These counters tell how often something was made, while Count tells what is held now. A
    // rebuilt entry raises the counter even when Count ends up the same.
    int rasters = renderer.Pictures().RasterCount(), texts = renderer.Texts().RenderCount();
    int shapes = renderer.Shapes().RasterCount();
    ASSERT_GT(renderer.Pictures().Count(), 0);
    ASSERT_GT(renderer.Texts().Count(), 0);
    ASSERT_GT(renderer.Shapes().Count(), 0);
    f.engine.StepFrames(1);
    EXPECT_EQ(renderer.Pictures().RasterCount(), rasters) << "cached while the device lasts";
    EXPECT_EQ(renderer.Shapes().RasterCount(), shapes);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    // The event waits in the queue until the next step, which has to drop what was cached and draw
    // the scene anew in that same frame.
    SDL_PushEvent(&reset);
    f.engine.StepFrames(1);
    // The scene has one sprite and one text, so each is made once more. Shapes double because all
    // those made for the first frame are made again.
    EXPECT_EQ(renderer.Pictures().RasterCount(), rasters + 1);
    EXPECT_EQ(renderer.Texts().RenderCount(), texts + 1);
    EXPECT_EQ(renderer.Shapes().RasterCount(), shapes * 2);
}

TEST(Renderer, SecondDisplayIsRefusedAndBadSizesAreReported) {
    DrawFixture f(20, 20);
    std::string error;
    // One engine takes one display: the second is refused with a message, even though its settings
    // are fine.
    EXPECT_EQ(Display::Install(f.engine, {.Headless = true}, error), nullptr);
    EXPECT_FALSE(error.empty());
    Engine other;
    EXPECT_EQ(Display::Install(other, {.Headless = true, .Width = 0, .Height = 10}, error), nullptr);
    EXPECT_NE(error.find("positive"), std::string::npos);
    LogCapture log;
    EXPECT_FALSE(f.display->Resize(-1, 5));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot resize"));
    // A refused resize leaves the old size in place.
    EXPECT_EQ(f.display->Width(), 20);
}

} // namespace
} // namespace engine::testing
