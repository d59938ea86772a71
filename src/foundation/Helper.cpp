#include "foundation/Helper.h"

namespace wildmend {

engine::Routine Helper::DelayThenComplete(float delay, std::function<void()> onComplete) {
    co_await engine::WaitForSecondsRealtime{delay};
    if (onComplete) onComplete();
}

} // namespace wildmend
