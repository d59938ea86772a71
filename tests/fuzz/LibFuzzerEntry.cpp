// libFuzzer's entry points for one harness, chosen by WILDMEND_FUZZ_TARGET at build time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "targets/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A line per input would be most of the time spent; WILDMEND_FUZZ_LOG=1 keeps
    // them, to see what a crashing input made the loader say.
    const char* log = std::getenv("WILDMEND_FUZZ_LOG");
    engine::Log::SetConsoleEnabled(log && *log == '1');
    if (!wildmend::fuzz::FindTarget(WILDMEND_FUZZ_TARGET)) {
        std::fprintf(stderr, "no fuzz target %s\n", WILDMEND_FUZZ_TARGET);
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto* target = wildmend::fuzz::FindTarget(WILDMEND_FUZZ_TARGET);
    return target->Run(data, size);
}
