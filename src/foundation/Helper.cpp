#include "foundation/Helper.h"

#include "engine/text/Language.h"

namespace wildmend {

engine::Routine Helper::DelayThenComplete(float delay, std::function<void()> onComplete) {
    co_await engine::WaitForSecondsRealtime{delay};
    if (onComplete) onComplete();
}

// As the player's language writes it ("9,500" in English, "9.500" in German).
std::string Helper::FormatN0(int64_t value) { return engine::Language::Current().Number(value); }

} // namespace wildmend
