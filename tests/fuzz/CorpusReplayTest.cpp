// Every corpus file goes through its harness's entry function, so the suite
// (built with any compiler) keeps each input the fuzzer ever broke a loader with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "targets/FuzzTargets.h"

namespace wildmend::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path CORPUS = WILDMEND_FUZZ_CORPUS;

// The names are copied into strings because the suite's parameter type is std::string, while a
// Target holds a view.
std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const Target& target : Targets()) names.emplace_back(target.Name);
    return names;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryFileGoesThroughItsLoader) {
    const Target* target = FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(CORPUS / GetParam()))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // directory_iterator gives no fixed order; sorting makes two runs replay the files in the same
    // one.
    std::sort(files.begin(), files.end());
    // An empty folder fails here, since the loop below would otherwise pass without having run a
    // single input.
    ASSERT_FALSE(files.empty()) << "no corpus for " << GetParam();
    engine::Log::SetConsoleEnabled(false);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this line from being parsed as a
        // function declaration. An empty file gives an empty vector and is passed on with size 0.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target->Run(bytes.data(), bytes.size()), 0);
    }
    engine::Log::SetConsoleEnabled(true);
}

// The target's name becomes the test's suffix, so it has to be unique and made of letters, digits
// and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Harnesses, CorpusReplay, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return info.param; });

// The reverse of the replay above: a folder whose name matches no target would never be replayed,
// for instance after a harness is renamed. Loose files beside the folders are skipped.
TEST(CorpusFolders, EachHasAHarness) {
    std::set<std::string> names;
    for (const Target& target : Targets()) names.emplace(target.Name);
    for (const auto& entry : fs::directory_iterator(CORPUS)) {
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
    }
}

} // namespace
} // namespace wildmend::fuzz
