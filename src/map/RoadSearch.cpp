/*
 * Searches the road network by taking the open point with the lowest estimate, offering its
 * neighbours a way through it, and repeating until the goal itself is taken. The previous-point
 * links recorded on the way are then followed back from the goal to build the result.
 */
#include "map/RoadSearch.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "map/RoadPoint.h"

namespace wildmend {

RoadSearch::Result RoadSearch::Run(const RoadPoint& start, const RoadPoint& goal, float startLength) {
    using engine::Vector3;
    const Vector3 goalPosition = goal.LocalPosition();
    // The open set in the order its entries were added; a replaced estimate keeps its place.
    std::vector<std::pair<const RoadPoint*, float>> open{{&start, 0.0f}};
    std::unordered_map<const RoadPoint*, const RoadPoint*> cameFrom{{&start, nullptr}};
    std::unordered_map<const RoadPoint*, float> known{{&start, startLength}};

    bool reached = false;
    while (!open.empty()) {
        auto best = open.begin();
        for (auto it = open.begin() + 1; it != open.end(); ++it)
            if (it->second < best->second) best = it;
        const RoadPoint* current = best->first;
        open.erase(best);
        // The search stops when the goal is taken, not when it is first seen, because a shorter
        // way to it may still be open.
        if (current == &goal) {
            reached = true;
            break;
        }
        const Vector3 here = current->LocalPosition();
        const float lengthHere = known[current];
        for (const auto& slot : current->Neighbours) {
            const RoadPoint* next = slot.Get();
            if (!next) {
                if (!current->_warnedEmptySlot) {
                    current->_warnedEmptySlot = true;
                    engine::Log::Warning("RoadPoint \"" + current->GetSceneObject().Name +
                                         "\" has an empty neighbour slot; it is skipped");
                }
                continue;
            }
            const Vector3 there = next->LocalPosition();
            float length = lengthHere + Vector3::Distance(here, there);
            // Only a strictly shorter way replaces a known one: 9 replaces 12, but a second 12 is
            // skipped and the first way stays.
            auto knownIt = known.find(next);
            if (knownIt == known.end())
                known.emplace(next, length);
            else if (length < knownIt->second)
                knownIt->second = length;
            else
                continue;
            float estimate = length + Vector3::Distance(there, goalPosition);
            // A point taken earlier is no longer in the list, so a shorter way to it appends it
            // again.
            auto entry = std::find_if(open.begin(), open.end(), [next](const auto& e) { return e.first == next; });
            if (entry == open.end())
                open.emplace_back(next, estimate);
            else if (estimate < entry->second)
                entry->second = estimate;
            cameFrom[next] = current;
        }
    }

    // An unreachable goal returns this untouched result: not reached, no points, length 0. When
    // start and goal are the same point, the list holds just that point and the length is
    // startLength.
    Result result;
    if (!reached) return result;
    result.Reached = true;
    result.Length = known[&goal];
    // NOTE: a point's previous point always had a strictly shorter known length, so the
    // chain ends; the bound is a guard all the same.
    for (const RoadPoint* p = &goal; p && result.GoalToStart.size() <= cameFrom.size(); p = cameFrom[p])
        result.GoalToStart.push_back(p);
    return result;
}

} // namespace wildmend
