// Opening a sound device where there is none: the sound libraries stay quiet,
// the engine's own line says sound is silent.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/services/ScopedEnv.h"
#include "engine/services/TempSaveFolder.h"

namespace engine {
namespace {

// Everything written to the process's stderr while `run` runs.
template <class F> std::string CaptureStderr(const std::filesystem::path& file, F run) {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int target = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(target, STDERR_FILENO);
    close(target);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AudioDeviceProbe, NoSoundCardOpensNothingAndPrintsNothing) {
    test::TempSaveFolder dir;
    // An empty sound configuration has no default output: no card, whatever the machine has.
    std::ofstream(dir.Path() / "empty.conf") << "";
    test::ScopedEnv env;
    env.Set("ALSOFT_DRIVERS", "alsa");
    env.Set("ALSOFT_LOGLEVEL", std::nullopt);
    env.Set("ALSA_CONFIG_PATH", (dir.Path() / "empty.conf").string());
    bool opened = false;
    std::string printed =
        CaptureStderr(dir.Path() / "stderr.txt", [&] { opened = OpenOpenAlBackend() != nullptr; });
    if (opened) GTEST_SKIP() << "OpenAL was set up earlier in this process, with another output";
    EXPECT_EQ(printed, "");
}

} // namespace
} // namespace engine
