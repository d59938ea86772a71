/*
 * Offers the automatic player's next step to a person in two ways: as a gesture of the guide hand
 * after a rest, and as the answer to a tap while the Assist switch is on. Filter judges touches as
 * they arrive and stores a chosen step in _pending; OnFrameBegin then hands it to the driver's own
 * script runner, and OnFrameEnd measures the rest and keeps the hand up to date. Both ways pick
 * through Choose, so they agree on an unchanged view. While a step waits or plays, the hand is
 * hidden and new taps do not choose another.
 */
#include "app/autoplay/AssistDriver.h"

#include <array>
#include <string_view>
#include <vector>

#include "app/autoplay/Choosers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene3d/ScreenPointOfObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "flow/AccessibilityToggles.h"
#include "rescue_centre/FTUEHand.h"
#include "rescue_centre/GuideHand.h"

namespace wildmend {

namespace {

// Taps on these, or inside them, are the player's own: the way to the
// settings and the settings' windows (with their veils).
constexpr std::array<std::string_view, 7> OWN_TAPS{"OptionsToggle", "OptionsPanel",    "SettingsButton",
                                                   "SettingsToggle", "SettingsHolder", "SettingsPopup",
                                                   "SettingsContent"};

// The same view gives the same step, so the hand and the tap agree.
constexpr uint64_t CHOICE_SEED = 27;

// Limits the hand alone: Suggestion does not ask this, so a tap can play a step on other screens
// too.
bool HandScreen(const std::string& screen) {
    return screen == "Map" || screen == "RescueClinic" || screen == "MergeGame";
}

// A screen's own guide hand is showing, or about to: one hand at a time.
bool AnotherHandShows(const AutoPlayView& view) {
    if (auto* centre = engine::FindObjectOfType<FTUEHand>(); centre && centre->HasGesture()) return true;
    const auto& merge = view.Section("merge");
    return merge.is_object() && merge.contains("guideHand") && !merge["guideHand"].is_null();
}

} // namespace

AssistDriver::AssistDriver(engine::Engine& engine)
    : _game(engine.GetOrAddSystem<engine::ScriptRunner>()), _input(&engine.GetOrAddSystem<engine::Input>()) {
    _player.AddNameResolver([](std::string_view name) { return engine::ScreenPointOfObject(name); });
    _player.StartLive();
    _input->SetFilter([this](int fingerId, engine::Vector2 point, engine::TouchPhase phase) {
        return Filter(fingerId, point, phase);
    });
}

void AssistDriver::OnShutdown() {
    // The filter's lambda holds this driver, so it must be gone from the input before the driver
    // is. Clearing _input makes a second call harmless.
    if (_input) _input->SetFilter({});
    _input = nullptr;
}

AutoPlayView AssistDriver::Look() const {
    engine::Vector2 screen = engine::Canvas::ScreenSize();
    return AutoPlayView(_game.BuildDump(), screen.x, screen.y);
}

// A fresh context is seeded on each call; a generator kept between calls would move on, and the
// hand could show one of several equal moves while the tap plays another. A Wait counts as no
// step.
std::optional<AutoAction> AssistDriver::Choose(const AutoPlayView& view) const {
    AutoPlayContext context;
    context.Random.seed(CHOICE_SEED);
    auto action = ChooseNextAction(view, context);
    if (!action || action->Type == AutoAction::Kind::Wait) return std::nullopt;
    return action;
}

std::optional<AutoAction> AssistDriver::Suggestion() const { return Choose(Look()); }

std::optional<std::pair<engine::Vector2, engine::Vector2>> AssistDriver::GesturePoints(const AutoPlayView& view,
                                                                                     const AutoAction& action) {
    auto centre = [&](const std::string& name) -> std::optional<engine::Vector2> {
        auto box = view.RectOf(name);
        if (!box) return std::nullopt;
        return engine::Vector2{static_cast<float>(box->CentreX()), static_cast<float>(box->CentreY())};
    };
    // Points given in the action win over its names. A name without a box leaves its end empty,
    // and then there is no gesture at all.
    std::optional<engine::Vector2> from = action.FromPoint, to = action.ToPoint;
    if (action.Type == AutoAction::Kind::Tap) {
        if (!from) from = view.TapPoint(action.From);
        to = from;
    } else if (action.Type == AutoAction::Kind::Drag) {
        if (!from) from = centre(action.From);
        if (!to) to = centre(action.To);
    }
    if (!from || !to) return std::nullopt;
    return std::pair{*from, *to};
}

bool AssistDriver::Filter(int fingerId, engine::Vector2 point, engine::TouchPhase phase) {
    // Set only around _player.Tick, so the touches of a step being played are not taken for the
    // person's own.
    if (_playing) return true;
    // A finger whose press was swallowed stays swallowed until it lifts, so the game gets no move
    // or release without its press. This stands before the switch is read, so turning Assist off
    // in mid-touch changes nothing for that finger.
    if (_taken.contains(fingerId)) {
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled) _taken.erase(fingerId);
        return false;
    }
    // Only a press is judged: a finger let through at its start passes to its end.
    if (phase != engine::TouchPhase::Began || !AccessibilityToggles::Assist()) return true;
    // A step still playing: the tap is spent on it.
    if (_pending || !_player.IsIdle()) {
        _taken.insert(fingerId);
        return false;
    }
    if (KeepsItsTap(point)) return true;
    auto step = Suggestion();
    if (!step) return true; // nothing to suggest: an ordinary tap
    _taken.insert(fingerId);
    // Kept for OnFrameBegin to play; until then a further press is spent on it.
    _pending = std::move(step);
    return false;
}

bool AssistDriver::KeepsItsTap(engine::Vector2 point) const {
    auto* events = engine::EventSystem::Get();
    if (!events) return false;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(point, hits);
    if (hits.empty()) return false;
    // Only the first hit counts, then its parents, so a label inside SettingsPopup keeps its tap,
    // while one lying behind another hit does not.
    for (engine::SceneObject* o = hits.front().Object.Get(); o; o = o->Parent())
        for (std::string_view name : OWN_TAPS)
            if (o->Name == name) return true;
    return false;
}

void AssistDriver::OnFrameBegin() {
    if (_pending) {
        engine::Log::Info("Assist: " + _pending->Text() + " (" + _pending->Why + ")");
        // Appended before the Tick below, so the runner has the step in this same frame.
        _player.Append(_pending->ToCommand(DRAG_SECONDS));
        _pending.reset();
        HideHand();
    }
    _playing = true;
    _player.Tick();
    _playing = false;
}

void AssistDriver::OnFrameEnd() {
    // Read after the frame's touches are built, so the stream is never held up.
    if (engine::Input::TouchCount() > 0 || _pending || !_player.IsIdle()) {
        _idleSeconds = 0;
        HideHand();
        return;
    }
    const double step = engine::Time::UnscaledDeltaTime();
    _idleSeconds += step;
    _sinceLook += step;
    // HideHand leaves _sinceLook at LOOK_EVERY, so the first look comes as soon as the rest
    // reaches 5 seconds, and later ones about 1 second apart, near 6 and 7.
    if (_idleSeconds >= IDLE_SECONDS && _sinceLook >= LOOK_EVERY) {
        _sinceLook = 0;
        UpdateHand();
    }
    FollowTargets();
}

void AssistDriver::FollowTargets() {
    if (_shown.empty() || !_shownAction) return;
    GuideHand* hand = Hand();
    if (!hand) return;
    // Named targets are found again each frame (markers move with the view);
    // a step given by points stays where it was seen.
    const AutoAction& action = *_shownAction;
    auto at = [&](const std::string& name, const std::optional<engine::Vector2>& point) {
        return point ? point : _game.ResolveName(name);
    };
    std::optional<engine::Vector2> from = at(action.From, action.FromPoint);
    std::optional<engine::Vector2> to = action.Type == AutoAction::Kind::Tap ? from : at(action.To, action.ToPoint);
    // When an end cannot be found in this frame, the hand is not moved.
    if (from && to) hand->MoveGestureOnScreen(*from, *to);
}

void AssistDriver::UpdateHand() {
    GuideHand* hand = Hand();
    if (!hand) return;
    AutoPlayView view = Look();
    std::optional<AutoAction> action;
    if (HandScreen(view.Screen()) && !AnotherHandShows(view)) action = Choose(view);
    auto points = action ? GesturePoints(view, *action) : std::nullopt;
    if (!points) {
        // Nothing to show: wait for the next look, since each one reads the whole dump.
        const double sinceLook = _sinceLook;
        // HideHand sets _sinceLook to LOOK_EVERY, which would bring another look in the very next
        // frame, so the value from before is put back.
        HideHand();
        _sinceLook = sinceLook;
        return;
    }
    const std::string text = action->Text();
    // The same step is not started again; otherwise each look would begin the GESTURES count anew
    // and the hand would never come to rest.
    if (text == _shown) return;
    hand->ShowGestureOnScreen(points->first, points->second, 0, GESTURES);
    _shown = text;
    _shownAction = action;
}

void AssistDriver::HideHand() {
    // Looks again at once when the player next rests.
    _sinceLook = LOOK_EVERY;
    // OnFrameEnd calls this in every frame with a touch, so Stop is sent only when a gesture was
    // shown.
    if (_shown.empty()) return;
    _shown.clear();
    _shownAction.reset();
    if (GuideHand* hand = Hand()) hand->Stop();
}

GuideHand* AssistDriver::Hand() {
    // The search runs only while the reference is empty; if several hands bear the name, the last
    // one found is kept.
    if (!_hand) {
        auto* engine = engine::Engine::Current();
        if (!engine) return nullptr;
        for (GuideHand* hand : engine->FindObjectsOfType<GuideHand>(true))
            if (hand->GetSceneObject().Name == "AssistHand") _hand = hand;
    }
    return _hand.Get();
}

} // namespace wildmend
