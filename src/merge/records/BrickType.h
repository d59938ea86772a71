#pragma once
#include <cstdint>

namespace wildmend {

// What made a brick: the countdown (or the store), a random box, or a reward.
enum class BrickType : int32_t { Default = 0, Random = 1, Rewarded = 2 };

} // namespace wildmend
