#pragma once
// One memory budget for all of a renderer's caches that can be made again
// (pictures, text, shapes): past it, the entry used longest ago among all of
// them goes first, whichever cache holds it. Each cached texture is counted
// once, at its pixels' size: the window's backend holds it as a texture only,
// with no copy of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class CacheBudget {
public:
    // 16 MB, a phone's share for rebuildable pictures: every screen draws from
    // under 12 MB of them (a long automatic session runs no slower with 12 MB
    // than with 40), so this holds a screen and most of the one before, and
    // with the floor program's 13 MB and the game's own data a long session
    // stays under 70 MB.
    static constexpr size_t DEFAULT_BYTES = 16u << 20;

    // A cache under the budget.
    class Member {
    public:
        virtual size_t Bytes() const = 0;
        // The use stamp of its entry used longest ago; false when it holds none.
        virtual bool OldestUse(uint64_t& stamp) const = 0;
        virtual void DropOldest() = 0;

    protected:
        ~Member() = default;
    };

    void Add(Member* member);
    void Remove(Member* member);
    // A stamp for a use, later than every one before.
    uint64_t Use() { return ++_clock; }

    size_t Limit() const { return _limit; }
    void SetLimit(size_t bytes);
    size_t Bytes() const;
    // Drops entries, oldest use first across the members, until within the limit.
    void Trim();

private:
    std::vector<Member*> _members;
    size_t _limit = DEFAULT_BYTES;
    uint64_t _clock = 0;
};

} // namespace engine
