/*
 * Checks how touches and mouse input become UI events: which elements a point hits, which ancestor
 * receives the event, and in what order presses, clicks, drags and drops arrive. Most tests find a
 * point in the fixture's scene, feed a gesture frame by frame and compare the shared log with the
 * full expected sequence, so a surplus event fails as surely as a lost one. The raycast tests ask
 * for the hits directly and need no gesture. The last tests destroy objects during a gesture and
 * check that event handling carries on.
 */
#include <SDL.h>

#include "engine/input/SdlInput.h"
#include "engine/ui/EventFixture.h"
#include "engine/ui/UiRaycaster.h"

namespace engine::testing {
namespace {

using EventSystemTest = UiFixture;

// A hit without an object becomes "?" and is not dropped, so the list keeps its length and order
// for the comparison.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> names;
    for (auto& hit : hits)
        names.push_back(hit.Object ? hit.Object->Name : "?");
    return names;
}

TEST_F(EventSystemTest, RaycastsGoFrontToBackAcrossCanvasesAndSkipWhatCannotBeHit) {
    auto* events = EventSystem::Get();
    struct Case {
        const char* Where;
        Vector2 Point;
        EventLog Hits;
    };
    // The points are screen pixels. {520, 700} is {1040, 1400} in reference units, right of the
    // zone that ends at 1000, and so a spot without any graphic.
    const Case cases[] = {
        {"label on panel", Centre("Label"), {"Label", "Panel"}},
        // The ghost's group lets rays through; the caption is no ray target.
        {"button under ghost", Centre("PlayButton"), {"PlayButton"}},
        // The overlay canvas sorts above the main one although enabled first.
        {"banner over footer", Centre("Footer"), {"Banner", "Footer"}},
        {"card corner", Centre("SkipButton"), {"SkipButton", "CardIcon", "Card"}},
        // A radial fill hits over its whole rect.
        {"ring", Centre("Ring"), {"Ring"}},
        {"nothing", {520, 700}, {}},
    };
    for (const Case& c : cases) {
        auto hits = events->RaycastAll(c.Point);
        EXPECT_EQ(Names(hits), c.Hits) << c.Where;
        // The stored index has to agree with the place in the sorted list, front first.
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_EQ(hits[i].Index, static_cast<int>(i));
    }
    auto banner = events->RaycastAll(Centre("Footer"));
    EXPECT_EQ(banner[0].SortOrder, 1);
    EXPECT_EQ(banner[1].SortOrder, 0);
    // The banner is in front, so it must have been drawn later and carry the higher draw index.
    EXPECT_GT(banner[0].DrawIndex, banner[1].DrawIndex);

    // Inactive objects and disabled graphics are not hit.
    Vector2 label = Centre("Label");
    // The point was taken before the label is switched off, so the same pixel is tested before and
    // after and the panel behind it comes to the front.
    engine.Scenes().GetScene("Showcase")->FindDeep("Label")->SetActive(false);
    EXPECT_EQ(Names(events->RaycastAll(label)), EventLog{"Panel"});
    // Disables just the graphic. The press recorder on the panel stays active, which shows that a
    // handler without a graphic is not hit.
    engine.Scenes().GetScene("Showcase")->FindDeep("Panel")->GetComponent<RoundedRect>()->SetEnabled(false);
    EXPECT_TRUE(events->RaycastAll(label).empty());
    // The ghost blocks once its group does.
    Vector2 play = Centre("PlayButton");
    engine.Scenes().GetScene("Showcase")->FindDeep("GhostGroup")->GetComponent<UiGroup>()->BlocksRaycasts =
        true;
    EXPECT_EQ(Names(events->RaycastAll(play)), (EventLog{"Ghost", "PlayButton"}));
}

TEST_F(EventSystemTest, AUiRaycasterSeesOnlyItsOwnCanvas) {
    SceneObject* canvas = engine.Scenes().GetScene("Showcase")->FindRoot("Canvas");
    // Sits on the card, deep in the tree, yet is expected to find the footer: its scope is the
    // canvas it belongs to, not its own subtree. The banner above the footer is missing because it
    // is on the overlay.
    auto* raycaster = canvas->FindDeep("Card")->AddComponent<UiRaycaster>();
    std::vector<RaycastResult> hits;
    raycaster->Raycast(Centre("Footer"), hits);
    EXPECT_EQ(Names(hits), EventLog{"Footer"});
    raycaster->Raycast(Centre("Zone"), hits); // appends
    EXPECT_EQ(Names(hits), (EventLog{"Footer", "ZoneLabel", "Zone"}));
}

TEST_F(EventSystemTest, ATapBubblesToTheNearestAncestorWithAHandler) {
    Tap(Centre("Label"));
    EXPECT_EQ(log, (EventLog{"Panel:down", "Panel:up", "Panel:click"}));
    log.clear();
    // Down on the panel, up off it: no click.
    Input::BeginTouch(0, Centre("Label"));
    Frame();
    // The release happens over nothing, yet the panel is still told: the up event goes to the
    // object that was pressed, not to what is under the finger at the end.
    Input::MoveTouch(0, {520, 700});
    Frame();
    Input::EndTouch(0, {520, 700});
    Frame();
    EXPECT_EQ(log, (EventLog{"Panel:down", "Panel:up"}));
}

TEST_F(EventSystemTest, MovingPastTheScaledThresholdEndsTheClick) {
    // 20 reference units on a half-size screen: 10 pixels.
    EXPECT_FLOAT_EQ(EventSystem::Get()->DragThresholdPixels(), 10.0f);
    // One distance on each side of the limit of 10 pixels. The panel has no drag handler, so the
    // missing click is the sole difference in the log.
    for (float distance : {9.0f, 11.0f}) {
        log.clear();
        Vector2 at = Centre("Panel");
        Input::BeginTouch(0, at);
        Frame();
        Input::MoveTouch(0, at + Vector2{distance, 0});
        Frame();
        Input::MoveTouch(0, at); // coming back does not make it a click again
        Frame();
        Input::EndTouch(0, at);
        Frame();
        EventLog expected{"Panel:down", "Panel:up"};
        if (distance < 10) expected.push_back("Panel:click");
        EXPECT_EQ(log, expected) << distance;
    }
}

TEST_F(EventSystemTest, ADragRunsBeginDragThenDropBeforeEndDrag) {
    // Started on the card's icon, so the drag bubbles up to the card; released
    // over the zone's label, so the drop bubbles up to the zone.
    Vector2 from = Centre("CardIcon"), to = Centre("ZoneLabel");
    Drag(from, to, 4);
    EXPECT_EQ(Collapsed(),
              (EventLog{"Card:down", "Card:beginDrag", "Card:drag", "Card:up", "Zone:drop", "Card:endDrag"}));
    // Four moves give four drag events, so the first move delivers both beginDrag and drag. It
    // covers about 83 pixels, far beyond the threshold of 10.
    EXPECT_EQ(cardRecorder->DragPositions.size(), 4u);
    EXPECT_EQ(cardRecorder->DragPositions.back(), to);
    EXPECT_EQ(cardRecorder->EndPosition, to);
    // The dropped object is the card that handles the drag, not the icon the finger went down on.
    EXPECT_EQ(zoneRecorder->Dropped.Get(), &cardRecorder->GetSceneObject());

    // Released over nothing: no drop, still an end of drag.
    log.clear();
    Drag(from, {520, 700}, 2);
    EXPECT_EQ(Collapsed(), (EventLog{"Card:down", "Card:beginDrag", "Card:drag", "Card:up", "Card:endDrag"}));
}

TEST_F(EventSystemTest, TwoFingersKeepTheirOwnPressAndDrag) {
    Vector2 panel = Centre("Panel"), card = Centre("Card"), zone = Centre("Zone");
    Input::BeginTouch(0, panel);
    Input::BeginTouch(1, card);
    Frame();
    EXPECT_TRUE(EventSystem::Get()->IsPointerOverUi(0));
    EXPECT_TRUE(EventSystem::Get()->IsPointerOverUi(1));
    // Finger 2 has not touched the screen, so it is over nothing.
    EXPECT_FALSE(EventSystem::Get()->IsPointerOverUi(2));
    Input::MoveTouch(1, zone);
    Frame();
    Input::EndTouch(1, zone);
    Frame();
    Input::EndTouch(0, panel);
    Frame();
    // The raw log is compared here, not the collapsed one: a single move must give a single drag,
    // and lifting the finger at the same place must not add another. Finger 0 keeps its press
    // throughout and still gets its click at the end.
    EXPECT_EQ(log, (EventLog{"Panel:down", "Card:down", "Card:beginDrag", "Card:drag", "Card:up", "Zone:drop",
                             "Card:endDrag", "Panel:up", "Panel:click"}));
    EXPECT_FALSE(EventSystem::Get()->IsPointerOverUi(0));
}

TEST_F(EventSystemTest, TheMouseThroughSdlGivesTheSameEventsAsAFinger) {
    Vector2 from = Centre("Card"), to = Centre("Zone");
    Drag(from, to, 3);
    Tap(Centre("Label"));
    // Keeps the finger's events as the expected result, and the log is emptied so that the mouse
    // starts from nothing.
    EventLog fingers = log;
    log.clear();

    SdlInput& sdl = SdlInput::Install(engine);
    auto send = [&](Uint32 type, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // Mouse positions are whole pixels, so a step at y 566.67 arrives as 566. The
            // comparison is not affected, because the log holds names and events but no positions.
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        // Hands the event straight to the input object and then runs a frame, the same rhythm as
        // the touch helpers, so both routes take the same number of frames.
        sdl.HandleEvent(e);
        Frame();
    };
    send(SDL_MOUSEBUTTONDOWN, from);
    for (int i = 1; i <= 3; ++i)
        send(SDL_MOUSEMOTION, Vector2::Lerp(from, to, i / 3.0f));
    send(SDL_MOUSEBUTTONUP, to);
    send(SDL_MOUSEBUTTONDOWN, Centre("Label"));
    send(SDL_MOUSEBUTTONUP, Centre("Label"));
    EXPECT_EQ(log, fingers);
}

TEST_F(EventSystemTest, ACancelledTouchNeitherClicksNorDrops) {
    Input::BeginTouch(0, Centre("Panel"));
    Input::BeginTouch(1, Centre("Card"));
    Frame();
    Input::MoveTouch(1, Centre("Zone"));
    Frame();
    Input::Get()->CancelAll();
    Frame();
    // Both fingers get their up event and the drag is closed with endDrag, so handlers can clean
    // up. The click and the drop are left out, although finger 1 was over the zone.
    EXPECT_EQ(log, (EventLog{"Panel:down", "Card:down", "Card:beginDrag", "Card:drag", "Panel:up", "Card:up",
                             "Card:endDrag"}));
    // Switching the event system off lets go of a held finger the same way.
    log.clear();
    Input::BeginTouch(0, Centre("Panel"));
    Frame();
    EventSystem::Get()->SetEnabled(false);
    Frame();
    // The press was already let go when the system was disabled, so the real release must not add
    // a second up.
    Input::EndTouch(0, Centre("Panel"));
    Frame();
    EXPECT_EQ(log, (EventLog{"Panel:down", "Panel:up"}));
}

// Destroys its own object (and with it the element under the finger) at once,
// from the press event it is told.
class Vanisher : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDropHandler {
public:
    // Names the one event that triggers the destruction; the others are ignored.
    std::string When;
    void OnPointerDown(PointerEventData&) override { Vanish("down"); }
    void OnPointerUp(PointerEventData&) override { Vanish("up"); }
    void OnPointerClick(PointerEventData&) override { Vanish("click"); }
    void OnDrop(PointerEventData&) override { Vanish("drop"); }

private:
    void Vanish(const char* event) {
        // This destroys the component that is running, so nothing may touch its members after the
        // call.
        if (When == event) DestroyImmediate(&GetSceneObject());
    }
};

TEST_F(EventSystemTest, AHandlerMayDestroyItsObjectAtOnce) {
    SceneObject* canvas = playButton->GetSceneObject().Parent();
    for (const char* when : {"down", "up", "click", "drop"}) {
        SCOPED_TRACE(when);
        SceneObject* box = canvas->CreateChild("Vanishing");
        // A free spot between the zone, which ends at 1400 units, and the banner, which starts at
        // 1700, so nothing else covers it.
        box->AddComponent<UiRect>()->SetRect({0, 0}, {0, 0}, {600, 1450}, {400, 250});
        box->AddComponent<Vanisher>()->When = when;
        // The finger lands on the child, so the handler is found by bubbling up.
        SceneObject* face = box->CreateChild("Face");
        face->AddComponent<UiRect>()->SetFill();
        face->AddComponent<Image>();
        // Reads as false once the object is gone, unlike a plain pointer, which could not be
        // asked.
        Ref<SceneObject> alive(box);
        // Lets the new elements take part in a frame before their centre is looked up.
        Frame();
        // A drop needs a drag that began elsewhere, so the card is pulled onto the face. The other
        // events come from a plain tap.
        if (std::string(when) == "drop")
            Drag(Centre("Card"), Centre("Face"), 3);
        else
            Tap(Centre("Face"));
        EXPECT_FALSE(alive);
        // With the finger up, no pointer data may be left over that could still refer to the
        // destroyed object.
        EXPECT_EQ(EventSystem::Get()->GetPointerData(0), nullptr);
        // Cleans up after a failed expectation, so that the next round does not find two objects
        // of the same name.
        if (alive) DestroyImmediate(alive.Get());
        Frame();
    }
    log.clear();
    Tap(Centre("Panel"));
    EXPECT_EQ(log, (EventLog{"Panel:down", "Panel:up", "Panel:click"})) << "the event system goes on as before";
}

TEST_F(EventSystemTest, AHandlerDestroyedMidGestureIsSkipped) {
    Input::BeginTouch(0, Centre("Card"));
    Frame();
    DestroyImmediate(&cardRecorder->GetSceneObject());
    // The recorder went with its object, so the fixture's pointer is cleared.
    cardRecorder = nullptr;
    Input::MoveTouch(0, Centre("Zone"));
    Frame();
    Input::EndTouch(0, Centre("Zone"));
    Frame();
    // The down event was delivered before the card vanished. The rest of the gesture is silent:
    // there is no up or drag to deliver, and the zone gets no drop without a dragged object.
    EXPECT_EQ(log, EventLog{"Card:down"});
}

} // namespace
} // namespace engine::testing
