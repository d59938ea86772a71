/*
 * Gives pointer tests a ready scene and a written record of what its elements receive. The
 * constructor installs the display, registers the scene builder, loads the scene, runs one frame
 * and empties the log, so a test starts with a laid-out UI and no entries. A test then finds a
 * point by object name, feeds touches at it and steps the engine after each change. Recorders and
 * listeners append to the one shared log, so its order is the order of delivery across objects,
 * and tests compare it as a whole.
 */
#pragma once
// A small UI on a 540 x 960 headless display (half the reference layout, so
// every pixel threshold is scaled), built from engine objects in the scene
// "Showcase". Recorder components write what they receive into one log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/UiLocator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine::testing {

using EventLog = std::vector<std::string>;

// Writes "<object>:<event>" for the events it handles.
class PressRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    // Has to be set right after the component is added, as Write uses it at the first event. The
    // log belongs to the fixture.
    EventLog* Log = nullptr;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }

protected:
    // The prefix is the object that handled the event, not the one under the finger, which makes
    // bubbling visible in the log. Protected so that the drag recorder adds its events to the same
    // sequence.
    void Write(const std::string& what) { Log->push_back(GetSceneObject().Name + ":" + what); }
};

class DragRecorder : public PressRecorder,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // One entry per drag event, kept over several gestures, so a count is only meaningful before a
    // second drag.
    std::vector<Vector2> DragPositions;
    void OnBeginDrag(PointerEventData&) override { Write("beginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Write("drag");
        DragPositions.push_back(e.Position);
    }
    void OnEndDrag(PointerEventData& e) override {
        Write("endDrag");
        EndPosition = e.Position;
    }
    Vector2 EndPosition;
};

// Handles the drop alone. A press that starts on such an object leaves no entry from this
// component.
class DropRecorder : public Component, public IDropHandler {
public:
    EventLog* Log = nullptr;
    Ref<SceneObject> Dropped;
    void OnDrop(PointerEventData& e) override {
        Log->push_back(GetSceneObject().Name + ":drop");
        // Keeps the object the pointer was dragging, so a test can tell which one arrived and not
        // just that something did.
        Dropped = e.PointerDrag;
    }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        std::string error;
        display = Display::Install(engine, {.Headless = true, .Width = 540, .Height = 960}, error);
        // Fatal assertions cannot be used in a constructor, so a failed install is recorded as a
        // test failure and construction goes on.
        EXPECT_NE(display, nullptr) << error;
        engine.Scenes().Register("Showcase", [this](Scene& scene) { Build(scene); });
        engine.Scenes().LoadScene("Showcase");
        // Runs the scene through one frame before the test body asks for positions. Clearing the
        // log afterwards keeps anything written during the start out of the expected sequences.
        engine.Step(1.0 / 60.0);
        log.clear();
    }

    // Top-left placement in reference units, y down.
    SceneObject* Element(Scene& scene, SceneObject* parent, std::string name, Vector2 topLeft, Vector2 size) {
        // The position counts from the parent, so nested elements add up: SkipButton at {140, 140}
        // inside Card at {40, 1000} starts at {180, 1140} units, or pixel (90, 570).
        SceneObject* o = scene.CreateObject(std::move(name), parent);
        o->AddComponent<UiRect>()->SetRect({0, 0}, {0, 0}, topLeft, size);
        return o;
    }
    SceneObject* Filler(Scene& scene, SceneObject* parent, std::string name, float inset = 0) {
        SceneObject* o = scene.CreateObject(std::move(name), parent);
        // Covers the parent except for the inset on each side: 20 inside the 400 x 200 panel
        // leaves 360 x 160.
        o->AddComponent<UiRect>()->SetFill(inset);
        return o;
    }

    void Build(Scene& scene) {
        // The overlay is enabled first but sorts above the main canvas.
        SceneObject* overlay = scene.CreateObject("Overlay");
        overlay->AddComponent<UiRect>();
        overlay->AddComponent<Canvas>()->SortOrder = 1;
        // Spans 1700 to 1920 units and so covers the whole footer of the main canvas, which begins
        // at 1750. A point on the footer therefore meets both canvases.
        Element(scene, overlay, "Banner", {0, 1700}, {1080, 220})->AddComponent<Image>();

        SceneObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<UiRect>();
        canvas->AddComponent<Canvas>();
        Element(scene, canvas, "Footer", {0, 1750}, {1080, 170})->AddComponent<Image>();

        SceneObject* panel = Element(scene, canvas, "Panel", {40, 100}, {400, 200});
        panel->AddComponent<RoundedRect>();
        panel->AddComponent<PressRecorder>()->Log = &log;
        // Carries no handler, so a press on the text has to travel up to the panel's recorder.
        auto* label = Filler(scene, panel, "Label", 20)->AddComponent<Text>();
        label->SetText("Hello");
        label->RaycastTarget = true;

        SceneObject* play = Element(scene, canvas, "PlayButton", {600, 100}, {300, 150});
        playImage = play->AddComponent<Image>();
        playImage->Color = Color(1.0f, 0.6f, 0.2f, 1.0f);
        playButton = play->AddComponent<Button>();
        playButton->OnClick.AddListener([this] { log.push_back("PlayButton:onClick"); });
        Filler(scene, play, "Caption")
            ->AddComponent<Text>()
            ->SetText("Play"); // texts are no ray targets by default
        // An overlay that lets rays through to the button below.
        SceneObject* ghostGroup = Filler(scene, canvas, "GhostGroup");
        ghostGroup->AddComponent<UiGroup>()->BlocksRaycasts = false;
        // Reaches from 550 to 950 units across and 80 to 280 down, so it covers the play button
        // entirely. Created later, it also lies in front of it.
        Element(scene, ghostGroup, "Ghost", {550, 80}, {400, 200})->AddComponent<Image>();

        SceneObject* lockedGroup = Filler(scene, canvas, "LockedGroup");
        lockedGroup->AddComponent<UiGroup>()->Interactable = false;
        SceneObject* locked = Element(scene, lockedGroup, "LockedButton", {40, 400}, {300, 150});
        locked->AddComponent<RoundedRect>();
        lockedButton = locked->AddComponent<Button>();
        // The listener is there although the group is not interactable: a click that got through
        // would show up in the log.
        lockedButton->OnClick.AddListener([this] { log.push_back("LockedButton:onClick"); });

        SceneObject* sound = Element(scene, canvas, "SoundToggle", {600, 400}, {150, 150});
        sound->AddComponent<Image>();
        soundToggle = sound->AddComponent<Toggle>();
        SceneObject* check = Filler(scene, sound, "Checkmark", 20);
        check->AddComponent<Image>();
        soundToggle->Checkmark = check;
        soundToggle->SetIsOn(true, false);
        // Added after the initial state is set, so switching the toggle on during the build leaves
        // no entry.
        soundToggle->OnValueChanged.AddListener(
            [this](bool on) { log.push_back(on ? "Sound:on" : "Sound:off"); });

        SceneObject* ring = Element(scene, canvas, "Ring", {40, 700}, {200, 200});
        auto* ringImage = ring->AddComponent<Image>();
        // Just 0.3 of the circle is filled, which leaves parts of the rect without any picture.
        // That makes the ring a probe for whether hits follow the rect or the visible fill.
        ringImage->FillMethod = FillMethod::Radial360;
        ringImage->FillAmount = 0.3f;

        SceneObject* card = Element(scene, canvas, "Card", {40, 1000}, {200, 200});
        card->AddComponent<Image>();
        cardRecorder = card->AddComponent<DragRecorder>();
        cardRecorder->Log = &log;
        Filler(scene, card, "CardIcon", 30)->AddComponent<Image>();
        // Overlaps the icon, which covers 30 to 170 units of the card. Being the later sibling,
        // the button is in front where they meet.
        SceneObject* skip = Element(scene, card, "SkipButton", {140, 140}, {50, 50});
        skip->AddComponent<Image>();
        skipButton = skip->AddComponent<Button>();
        skipButton->OnClick.AddListener([this] { log.push_back("SkipButton:onClick"); });

        SceneObject* zone = Element(scene, canvas, "Zone", {600, 1000}, {400, 400});
        zone->AddComponent<Image>();
        zoneRecorder = zone->AddComponent<DropRecorder>();
        zoneRecorder->Log = &log;
        auto* zoneLabel = Filler(scene, zone, "ZoneLabel", 100)->AddComponent<Text>();
        zoneLabel->SetText("Drop here");
        // Makes the label the topmost hit in the middle of the zone, so a drop there has to bubble
        // up to the recorder.
        zoneLabel->RaycastTarget = true;
    }

    Vector2 Centre(std::string_view name) {
        auto centre = UiLocator::FindCentre(name);
        EXPECT_TRUE(centre.has_value()) << name;
        // An unknown name fails the test and yields the origin, so the rest of the test still runs
        // without reading an empty optional.
        return centre.value_or(Vector2{});
    }
    void Frame() { engine.Step(1.0 / 60.0); }
    void Tap(Vector2 at, int finger = 0) {
        // Positions are screen pixels. Press and release each get a frame of their own, so the
        // event system handles them one after the other.
        Input::BeginTouch(finger, at);
        Frame();
        Input::EndTouch(finger, at);
        Frame();
    }
    // Down, `steps` moves along the line (one a frame), up at the end.
    void Drag(Vector2 from, Vector2 to, int steps = 4, int finger = 0) {
        Input::BeginTouch(finger, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The last step lands exactly on the target: with 4 steps the fractions are 0.25, 0.5,
            // 0.75 and 1. With 0 steps there is no move at all and the finger is lifted at the
            // target directly.
            Input::MoveTouch(finger, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            Frame();
        }
        Input::EndTouch(finger, to);
        Frame();
    }
    // The log without repeated entries in a row ("drag" once per run of drags).
    EventLog Collapsed() const {
        EventLog out;
        // Only neighbours are merged, so a drag that resumes after another entry shows up again:
        // drag, drag, up, drag becomes drag, up, drag.
        for (auto& entry : log)
            if (out.empty() || out.back() != entry) out.push_back(entry);
        return out;
    }

    Engine engine;
    Display* display = nullptr;
    // Recorders hold its address and listeners reach it through the fixture, so tests empty it in
    // place between steps.
    EventLog log;
    // Build fills these pointers. They become invalid when their object is destroyed, so a test
    // that destroys one must not use the pointer afterwards.
    Image* playImage = nullptr;
    Button* playButton = nullptr;
    Button* lockedButton = nullptr;
    Button* skipButton = nullptr;
    Toggle* soundToggle = nullptr;
    DragRecorder* cardRecorder = nullptr;
    DropRecorder* zoneRecorder = nullptr;
};

} // namespace engine::testing
