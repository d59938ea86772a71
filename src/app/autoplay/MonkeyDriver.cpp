/*
 * Feeds the script runner one random touch at a time. When the runner is idle, OnFrameBegin takes
 * a dump, Observe updates the visit counts and the heading from it, and Choose turns it into a
 * command. Guided, OnElement and AtRandom return nothing when the finger would go down on an
 * off-limits element, and Choose then makes another try. All draws come from the generator in
 * _context, so the seed fixes their sequence while the screens met decide how they are used.
 */
#include "app/autoplay/MonkeyDriver.h"

#include <algorithm>
#include <cstdio>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRaycaster.h"

namespace wildmend {

namespace {

using Command = engine::ScriptCommand;
using Json = nlohmann::ordered_json;

// Shares of the choice of each touch (the rest are random touches anywhere).
constexpr double GUIDED_SHARE = 0.1;
// These two are added up against one draw: below 0.1 is guided, from there to 0.6 is on an
// element, and the last 0.4 is anywhere.
constexpr double ELEMENT_SHARE = 0.5;
// Longest drag, pinch or two-finger drag, in seconds.
constexpr double LONGEST_GESTURE = 0.15;

engine::Vector2 Centre(const AutoPlayView::Box& box) {
    return {static_cast<float>(box.CentreX()), static_cast<float>(box.CentreY())};
}

} // namespace

MonkeyDriver::MonkeyDriver(engine::Engine& engine, uint64_t seed, long long touches)
    : _runner(engine.GetOrAddSystem<engine::ScriptRunner>()), _touches(touches) {
    _context.Random.seed(seed);
    _runner.StartLive();
}

// _played goes up when a touch is handed over, so the last one may still be running; the runner
// must be idle too.
bool MonkeyDriver::Finished() const { return _played >= _touches && _runner.IsIdle(); }

void MonkeyDriver::OnFrameBegin() {
    // The clock starts at the first frame rather than in the constructor, so time before the first
    // frame does not lower the reported rate.
    if (!_start) _start = std::chrono::steady_clock::now();
    // The next touch waits for the last to end, so it is chosen from a dump that already shows
    // what that one did.
    if (!_runner.IsIdle() || _played >= _touches) return;
    AutoPlayView view = Look(false);
    Observe(view);
    if (auto touch = Choose(view)) {
        _runner.Append(std::move(*touch));
        ++_played;
    } else {
        // Nothing safe to press (every try fell on an element that leaves the game): look again next frame.
        _runner.Append(AutoAction::Wait(0).ToCommand(0));
    }
}

AutoPlayView MonkeyDriver::Look(bool everything) const {
    engine::Vector2 screen = engine::Canvas::ScreenSize();
    // Most touches need only what is on screen; the automatic player's choice needs every section.
    return AutoPlayView(everything ? _runner.BuildDump() : _runner.BuildDump({"ui", "game", "popups"}), screen.x,
                        screen.y);
}

// Called once for each look, before Choose, which relies on the screen and counts set here.
void MonkeyDriver::Observe(const AutoPlayView& view) {
    auto here = ScreenOf(view);
    if (!here) return; // a change of screen runs
    // _screen keeps its old value during a change of screen, so coming back to the same screen
    // adds to the stay and is no new arrival.
    if (here == _screen) {
        ++_touchesHere;
        return;
    }
    _screen = here;
    _touchesHere = 0;
    if (_heading == here) _heading.reset();
    // The enum value is the index, so the values of PlayerScreen must stay within the size of
    // ALL_PLAYER_SCREENS.
    ++_arrivals[static_cast<size_t>(*here)];
}

// Gathers the screens that share the lowest count and picks one at random, so ties do not favour
// the list's order. If counts of 2, 0 and 0 come up in turn, the first 0 clears the list, the
// second joins it, and either may be picked.
PlayerScreen MonkeyDriver::LeastSeen(PlayerScreen here) {
    std::vector<PlayerScreen> least;
    long long fewest = -1;
    for (PlayerScreen screen : ALL_PLAYER_SCREENS) {
        if (screen == here) continue;
        long long seen = Arrivals(screen);
        if (fewest < 0 || seen < fewest) {
            fewest = seen;
            least.clear();
        }
        if (seen == fewest) least.push_back(screen);
    }
    return least[_context.Pick(least.size())];
}

std::optional<Command> MonkeyDriver::Choose(const AutoPlayView& view) {
    // Long on one screen: head for the least seen one, most touches on the way there.
    if (_screen && !_heading && _touchesHere >= TOUCHES_BEFORE_MOVING_ON) {
        _heading = LeastSeen(*_screen);
        _touchesHeading = 0;
    }
    // The heading lasts for 100 calls and is dropped on the next. If the screen has not changed by
    // then, _touchesHere is still over its limit, so the following call picks a heading again.
    if (_heading && ++_touchesHeading > TOUCHES_HEADING) _heading.reset();
    // About four in ten touches stay random even while heading somewhere, and so does a touch for
    // which no way is shown.
    if (_heading && Uniform(0, 1) < 0.6)
        if (auto way = Guided(view, ChooseWayTo(view, *_heading))) return *way;
    // A try can come to nothing, for lack of an element or because of an off-limits one, so the
    // kind is drawn again up to eight times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        double kind = Uniform(0, 1);
        std::optional<Command> command;
        if (kind < GUIDED_SHARE) {
            AutoPlayView all = Look(true);
            command = Guided(all, ChooseNextAction(all, _context));
        } else if (kind < GUIDED_SHARE + ELEMENT_SHARE) {
            command = OnElement(view);
        } else {
            command = AtRandom(view);
        }
        if (command) return command;
    }
    return std::nullopt;
}

std::optional<Command> MonkeyDriver::Guided(const AutoPlayView& view, const std::optional<AutoAction>& action) {
    // A wait is no touch, and returning it would count it as one played.
    if (!action || action->Type == AutoAction::Kind::Wait) return std::nullopt;
    // Played at the points seen now: a name gone by the next frame is no failure of the game.
    Command command = action->ToCommand(Uniform(0.05, LONGEST_GESTURE));
    // Swaps a name for the centre of its box and clears it, so the runner gets plain points; false
    // when the name has no box in this view.
    auto place = [&](engine::ScriptTarget& target) {
        if (!target.IsName()) return true;
        auto box = view.RectOf(target.Name);
        if (!box) return false;
        target.Point = Centre(*box);
        target.Name.clear();
        return true;
    };
    if (!place(command.From) || (command.Type == Command::Kind::Drag && !place(command.To))) return std::nullopt;
    // The target no longer has a name, so the tap must be of the kind that goes by point.
    if (command.Type == Command::Kind::Tap) command.Type = Command::Kind::TapXY;
    // Only the start is tested, as a press belongs to the place where the finger goes down.
    if (OffLimits(view, command.From.Point)) return std::nullopt;
    return command;
}

std::optional<Command> MonkeyDriver::OnElement(const AutoPlayView& view) {
    std::vector<AutoPlayView::Box> touchable;
    const Json& ui = view.Section("ui");
    if (ui.is_array())
        for (const Json& element : ui) {
            if (!BoolField(element, "touchable")) continue;
            std::string name = TextField(element, "name");
            if (std::find(OFF_LIMITS.begin(), OFF_LIMITS.end(), name) != OFF_LIMITS.end()) continue;
            auto rect = element.find("rect");
            if (rect == element.end()) continue;
            AutoPlayView::Box box{NumberField(*rect, "x"), NumberField(*rect, "y"), NumberField(*rect, "w"),
                                  NumberField(*rect, "h")};
            if (box.w <= 1 || box.h <= 1) continue;
            // Only the centre has to be on screen; the box may hang over an edge, which is why the
            // point drawn from it is clamped below.
            if (box.CentreX() < 0 || box.CentreY() < 0 || box.CentreX() >= view.ScreenWidth() ||
                box.CentreY() >= view.ScreenHeight())
                continue;
            touchable.push_back(box);
        }
    if (touchable.empty()) return std::nullopt;
    const AutoPlayView::Box& box = touchable[_context.Pick(touchable.size())];
    // Anywhere on it, its edges too.
    engine::Vector2 from{static_cast<float>(Uniform(box.x, box.x + box.w)),
                         static_cast<float>(Uniform(box.y, box.y + box.h))};
    from.x = std::clamp(from.x, 0.0f, static_cast<float>(view.ScreenWidth() - 1));
    from.y = std::clamp(from.y, 0.0f, static_cast<float>(view.ScreenHeight() - 1));
    // Skipping the off-limits names above is not enough: the point may fall where another element
    // overlaps an off-limits one or lies close beside it.
    if (OffLimits(view, from)) return std::nullopt;
    Command command;
    if (Uniform(0, 1) < 0.65) {
        command.Type = Command::Kind::TapXY;
        command.From.Point = from;
        return command;
    }
    command.Type = Command::Kind::Drag;
    command.From.Point = from;
    // Half the drags end on the centre of a touchable element, perhaps the same one, and half at
    // any point. With 0.65 for taps, that makes 0.175 of the touches for each.
    command.To.Point = Uniform(0, 1) < 0.5 ? Centre(touchable[_context.Pick(touchable.size())]) : RandomPoint(view);
    command.Seconds = static_cast<float>(Uniform(0, LONGEST_GESTURE));
    return command;
}

std::optional<Command> MonkeyDriver::AtRandom(const AutoPlayView& view) {
    Command command;
    command.From.Point = RandomPoint(view);
    command.To.Point = RandomPoint(view);
    command.Seconds = static_cast<float>(Uniform(0, LONGEST_GESTURE));
    double kind = Uniform(0, 1);
    // The limits add up: 0.4 taps, 0.3 drags, 0.15 pinches and 0.15 two-finger drags. The second
    // point and the duration are filled in whatever the kind.
    if (kind < 0.4) {
        command.Type = Command::Kind::TapXY;
    } else if (kind < 0.7) {
        command.Type = Command::Kind::Drag;
    } else {
        command.Type = kind < 0.85 ? Command::Kind::Pinch : Command::Kind::TwoFingerDrag;
        command.Scale = static_cast<float>(Uniform(0.4, 2.5));
        // Both fingers go down beside the centre.
        engine::Vector2 half{engine::ScriptRunner::PINCH_SPREAD * 0.5f, 0};
        // A two-finger gesture presses at two places, so each finger is tested as well as the
        // middle.
        if (OffLimits(view, command.From.Point - half) || OffLimits(view, command.From.Point + half))
            return std::nullopt;
    }
    if (OffLimits(view, command.From.Point)) return std::nullopt;
    return command;
}

bool MonkeyDriver::OffLimits(const AutoPlayView& view, engine::Vector2 point) const {
    // A quick way out that spares the ray casts when no off-limits element is on screen.
    if (std::none_of(OFF_LIMITS.begin(), OFF_LIMITS.end(), [&](std::string_view name) { return view.Shows(name); }))
        return false;
    // Asked of the UI's own ray cast, so a label or icon hanging out of the
    // button counts too; and around the point, as a popup that is still
    // opening grows by the next frame, when the finger goes down.
    auto* events = engine::EventSystem::Get();
    if (!events) return false;
    const float margin = OFF_LIMITS_MARGIN * engine::UiRaycaster::ReferenceToPixels();
    // The point itself and one to each side. At half a pixel per layout unit, the margin of 40
    // reaches 20 pixels out.
    for (engine::Vector2 offset : {engine::Vector2{0, 0}, engine::Vector2{-margin, 0}, engine::Vector2{margin, 0},
                                   engine::Vector2{0, -margin}, engine::Vector2{0, margin}}) {
        events->RaycastAll(point + offset, _hits);
        if (_hits.empty()) continue;
        // Only the first hit is asked, so an off-limits button behind something else does not rule
        // the point out.
        auto* handler = engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(_hits.front().Object.Get());
        if (handler && std::find(OFF_LIMITS.begin(), OFF_LIMITS.end(), handler->Name) != OFF_LIMITS.end())
            return true;
    }
    return false;
}

engine::Vector2 MonkeyDriver::RandomPoint(const AutoPlayView& view) {
    return {static_cast<float>(Uniform(0, view.ScreenWidth())), static_cast<float>(Uniform(0, view.ScreenHeight()))};
}

double MonkeyDriver::Uniform(double low, double high) {
    // An empty range, such as a zero screen size, gives its lower end; the distribution needs low
    // to be no greater than high.
    if (high <= low) return low;
    return std::uniform_real_distribution<double>(low, high)(_context.Random);
}

std::string MonkeyDriver::SummaryLine() const {
    double seconds = 0;
    if (_start) seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - *_start).count();
    char rate[32];
    // 150 touches in 60 seconds print as 2.5; before the first frame the rate is 0.0, which avoids
    // a division by zero.
    std::snprintf(rate, sizeof rate, "%.1f", seconds > 0 ? static_cast<double>(_played) / seconds : 0.0);
    int reached = 0;
    std::string counts;
    for (PlayerScreen screen : ALL_PLAYER_SCREENS) {
        if (Arrivals(screen) > 0) ++reached;
        counts += std::string(counts.empty() ? "" : ", ") + ScreenName(screen) + " " + std::to_string(Arrivals(screen));
    }
    return "Monkey summary: touches " + std::to_string(_played) + ", touches per second " + rate +
           ", screens reached " + std::to_string(reached) + " of " + std::to_string(ALL_PLAYER_SCREENS.size()) +
           " (" + counts + ")";
}

void MonkeyDriver::LogSummary() const { engine::Log::Info(SummaryLine()); }

} // namespace wildmend
