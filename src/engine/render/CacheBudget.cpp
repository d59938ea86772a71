#include "engine/render/CacheBudget.h"

#include <algorithm>

namespace engine {

void CacheBudget::Add(Member* member) {
    if (std::find(_members.begin(), _members.end(), member) == _members.end()) _members.push_back(member);
}

void CacheBudget::Remove(Member* member) { std::erase(_members, member); }

void CacheBudget::SetLimit(size_t bytes) {
    _limit = bytes;
    Trim();
}

size_t CacheBudget::Bytes() const {
    size_t total = 0;
    for (const Member* member : _members) total += member->Bytes();
    return total;
}

void CacheBudget::Trim() {
    size_t total = Bytes();
    while (total > _limit) {
        Member* oldest = nullptr;
        uint64_t oldestStamp = 0;
        for (Member* member : _members) {
            uint64_t stamp = 0;
            // The entry used last stays even when it alone is over the limit: it is about to be drawn.
            if (member->OldestUse(stamp) && stamp != _clock && (!oldest || stamp < oldestStamp)) {
                oldest = member;
                oldestStamp = stamp;
            }
        }
        if (!oldest) return; // only entries that must stay
        size_t before = oldest->Bytes();
        oldest->DropOldest();
        total -= before - oldest->Bytes();
    }
}

} // namespace engine
