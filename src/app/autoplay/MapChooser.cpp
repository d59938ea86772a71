#include "app/autoplay/Choosers.h"

#include <algorithm>
#include <cmath>

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

std::string MarkerOf(const Json& animal) { return "AnimalMarker" + std::to_string(IntField(animal, "Id", -1)); }

// A drive that is over (its timer has run out) waits for a tap on the marker.
bool Arrived(const Json& animal) { return !BoolField(animal, "StatusTimerActive"); }

bool VehicleFree(const AutoPlayView& view) {
    const Json& map = view.Section("map");
    return map.is_object() && map.contains("vehicle") && BoolField(map["vehicle"], "free");
}

// The marker is off the screen: drag the map so that it comes towards the
// middle, starting on open ground (a drag from a button or marker moves nothing).
std::optional<AutoAction> BringIntoView(const AutoPlayView& view, const std::string& marker) {
    auto box = view.RectOf(marker);
    double w = view.ScreenWidth(), h = view.ScreenHeight();
    if (!box || w <= 0 || h <= 0) return std::nullopt;
    double dx = w / 2 - box->CentreX(), dy = h / 2 - box->CentreY();
    double length = std::sqrt(dx * dx + dy * dy), longest = 0.4 * h;
    if (length < 1) return std::nullopt;
    if (length > longest) {
        dx *= longest / length;
        dy *= longest / length;
    }
    auto overSomething = [&](double x, double y) {
        const auto& ui = view.Section("ui");
        if (ui.is_array())
            for (const auto& element : ui) {
                auto b = view.RectOf(TextField(element, "name"));
                if (!b || b->w * b->h > 0.25 * w * h) continue; // fills and canvases
                if (x >= b->x && y >= b->y && x < b->x + b->w && y < b->y + b->h) return true;
            }
        return false;
    };
    for (double shift : {0.0, 0.12, -0.12, 0.24, -0.24}) {
        double sx = w / 2 - dx / 2 + shift * w, sy = h / 2 - dy / 2;
        if (overSomething(sx, sy) || overSomething(sx + dx, sy + dy)) continue;
        return AutoAction::DragBetween({static_cast<float>(sx), static_cast<float>(sy)},
                                       {static_cast<float>(sx + dx), static_cast<float>(sy + dy)},
                                       "bring " + marker + " into view");
    }
    return std::nullopt;
}

// Taps the marker, or brings it into view first. A marker placed behind the
// rescue centre's marker is tapped where it shows.
std::optional<AutoAction> TapMarker(const AutoPlayView& view, const std::string& marker, std::string why) {
    if (!view.OnScreen(marker)) return BringIntoView(view, marker);
    auto point = view.TapPoint(marker);
    if (!point) return std::nullopt;
    auto box = view.RectOf(marker);
    if (box && point->x == static_cast<float>(box->CentreX()) && point->y == static_cast<float>(box->CentreY()))
        return AutoAction::Tap(marker, std::move(why));
    return AutoAction::TapAt(marker, *point, std::move(why));
}

} // namespace

bool MapNeedsThePlayer(const AutoPlayView& view) {
    if (VehicleFree(view) && !view.AnimalsWithStatus("Idle").empty()) return true;
    for (const char* status : {"WaitingRescue", "ReturningToNature"})
        for (const Json* animal : view.AnimalsWithStatus(status))
            if (Arrived(*animal)) return true;
    return false;
}

std::optional<AutoAction> ChooseOnMap(const AutoPlayView& view, AutoPlayContext& context) {
    // Popups first: they hold the next step of the animal they show.
    if (auto tap = TapFirstShown(view, {"CollectButton"}, "collect the rewards")) return tap;
    if (auto tap = TapFirstShown(view, {"RescueButton"}, "play the level to rescue the animal")) return tap;
    // The guide's line asks for one of the steps below: that one, so what the
    // player is told and what is played (or the hand shows) agree.
    const Json& map = view.Section("map");
    const std::string asks =
        map.is_object() && map.contains("bubble") && map["bubble"].is_object() ? TextField(map["bubble"], "asks") : "";
    std::optional<AutoAction> first;
    auto offer = [&](std::optional<AutoAction> step, const std::string& name) {
        if (!step) return false;
        if (!asks.empty() && name == asks) {
            first = std::move(step);
            return true;
        }
        if (!first) first = std::move(step);
        return asks.empty();
    };
    for (const char* status : {"ReturningToNature", "WaitingRescue"})
        for (const Json* animal : view.AnimalsWithStatus(status))
            if (Arrived(*animal) && view.Shows(MarkerOf(*animal)))
                if (offer(TapMarker(view, MarkerOf(*animal),
                                    *status == 'W' ? "open the rescue popup" : "open the rewards popup"),
                          MarkerOf(*animal)))
                    return first;
    if (VehicleFree(view)) {
        std::vector<std::string> waiting;
        for (const Json* animal : view.AnimalsWithStatus("Idle"))
            if (view.Shows(MarkerOf(*animal))) waiting.push_back(MarkerOf(*animal));
        if (std::find(waiting.begin(), waiting.end(), asks) != waiting.end()) {
            if (offer(TapMarker(view, asks, "send the vehicle to an animal"), asks)) return first;
        } else if (!waiting.empty() && !first) {
            const std::string& marker = waiting[context.Pick(waiting.size())];
            if (offer(TapMarker(view, marker, "send the vehicle to an animal"), marker)) return first;
        }
    }
    for (const char* status : {"InReception", "InExamination", "InSurgery", "InRecovery", "InShelter"})
        if (!view.AnimalsWithStatus(status).empty()) {
            offer(TapFirstShown(view, {"RescueCentreButton"}, "go to the animals in the rescue centre"),
                  "RescueCentreButton");
            break;
        }
    return first;
}

} // namespace wildmend
