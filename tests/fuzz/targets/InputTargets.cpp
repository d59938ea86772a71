// Pictures, sounds, automation scripts and the command line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "app/App.h"
#include "engine/audio/WavDecoder.h"
#include "engine/automation/ScriptCommand.h"
#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace wildmend::fuzz {

namespace {

// One small headless display for the whole run: pictures are rasterised by its renderer.
engine::Renderer& PictureRenderer() {
    struct Screen {
        Screen() {
            std::string error;
            display = engine::Display::Install(engine, {.Headless = true, .Width = 64, .Height = 64}, error);
            if (!display) Fail("svg", "no headless display: " + error);
        }
        engine::Engine engine;
        engine::Display* display = nullptr;
    };
    static Screen screen;
    return screen.display->GetRenderer();
}

} // namespace

int FuzzSvg(const uint8_t* data, size_t size) {
    engine::PictureCache& cache = PictureRenderer().Pictures();
    ScratchAssets assets;
    assets.Write("pictures/Fuzz.svg", AsText(data, size));
    engine::Sprite sprite = engine::Sprite::Load("Fuzz");
    if (sprite.IsValid()) {
        // An icon and a stretched bar, the two ways pictures are drawn.
        cache.Get(sprite, 24, 24);
        cache.Get(sprite, 40, 8);
    }
    cache.Clear();
    return 0;
}

int FuzzPictureFile(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "picture_file";
    // A picture large enough to be kept on disk; the input is its kept file after
    // the magic and the key (which name the file and so cannot be guessed), so
    // the fuzzer works on the size, the sum and the pixels.
    constexpr std::string_view PICTURE =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\"><circle cx=\"16\" cy=\"16\" r=\"12\" "
        "fill=\"#4CAF50\"/></svg>";
    constexpr size_t MAGIC_AND_KEY = 16;
    engine::PictureCache& cache = PictureRenderer().Pictures();
    ScratchAssets assets;
    assets.Write("pictures/FuzzPicture.svg", PICTURE);
    const std::filesystem::path folder = ScratchRoot() / "picture-files";
    std::filesystem::remove_all(folder);
    cache.SetDiskFolder(folder);
    engine::Sprite sprite = engine::Sprite::Load("FuzzPicture");
    Check(cache.Get(sprite, 48, 48) != nullptr, H, "the plain picture does not draw");
    std::filesystem::path kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pixels") kept = entry.path();
    Check(!kept.empty(), H, "the picture was not kept on disk");
    std::string bytes;
    {
        std::ifstream in(kept, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Check(bytes.size() >= MAGIC_AND_KEY, H, "the kept file has no header");
    bytes.resize(MAGIC_AND_KEY);
    bytes.append(AsText(data, size));
    WriteFile(kept, bytes);

    // The next run: the picture is read back, or drawn afresh when the file is damaged.
    cache.Clear();
    Check(cache.Get(sprite, 48, 48) != nullptr, H, "a damaged kept file leaves the picture undrawn");
    cache.Clear();
    cache.SetDiskFolder({});
    std::filesystem::remove_all(folder);
    return 0;
}

int FuzzWav(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "wav";
    std::string error;
    auto pcm = engine::WavDecoder::Decode(std::span<const uint8_t>(data, size), error);
    if (!pcm) {
        Check(!error.empty(), H, "a refused sound gives no reason");
        return 0;
    }
    Check(pcm->Channels == 1 || pcm->Channels == 2, H, "a sound of neither one nor two channels is accepted");
    Check(pcm->Frequency > 0, H, "a sound without a rate is accepted");
    Check(pcm->Samples.size() % static_cast<size_t>(pcm->Channels) == 0, H, "a sound ends inside a frame");
    return 0;
}

int FuzzScript(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "script";
    std::vector<engine::ScriptCommand> commands;
    std::string error;
    bool ok = engine::ParseScript(AsText(data, size), commands, error);
    Check(ok || error.starts_with("script:"), H, "a refused script does not name its line: " + error);
    for (size_t i = 1; i < commands.size(); ++i)
        Check(commands[i].Line > commands[i - 1].Line, H, "commands are not in the order of their lines");
    return 0;
}

int FuzzCommandLine(const uint8_t* data, size_t size) {
    constexpr std::string_view H = "command_line";
    constexpr size_t MAX_ARGUMENTS = 64;
    // The arguments, separated by NUL bytes as in the process's own argument block.
    std::vector<std::string> arguments{"wildmend"};
    std::string_view input = AsText(data, size);
    while (!input.empty() && arguments.size() < MAX_ARGUMENTS) {
        size_t end = std::min(input.find('\0'), input.size());
        arguments.emplace_back(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    GameOptions options;
    std::string message;
    int code = ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), options, message);
    Check(code == -1 || code == 0 || code == 2, H, "an exit code other than 0 or 2");
    Check(code == -1 || !message.empty(), H, "an early exit without a word");
    if (code != -1) return 0;
    Check(options.Width >= 120 && options.Width <= 8192 && options.Height >= 120 && options.Height <= 8192, H,
          "a frame size out of range is accepted");
    Check(options.Seconds >= 0, H, "negative seconds are accepted");
    Check(!(options.AutoPlay && !options.Script.empty()), H, "both --autoplay and --script are accepted");
    return 0;
}

} // namespace wildmend::fuzz
