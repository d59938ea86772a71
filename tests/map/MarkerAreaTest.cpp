// Where a marker floats: inside the view less its bars, off the guide's
// bubble, and on the view's edge with an arrow towards a place out of sight;
// then the same on the real map, panned away from the animals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/scene3d/Transform.h"
#include "map/MapController.h"
#include "map/AnimalButton.h"
#include "map/MarkerArea.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using engine::Rect;
using engine::Vector2;

// A badge 100 wide floating over its point, as the map's markers do.
const Rect BADGE{-50, -115, 100, 100};
const Rect VIEW{0, 90, 540, 750};

Rect BoxAt(Vector2 point) { return {point.x + BADGE.x, point.y + BADGE.y, BADGE.width, BADGE.height}; }

bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.XMax() <= outer.XMax() + 0.5f &&
           inner.YMax() <= outer.YMax() + 0.5f;
}

TEST(MarkerArea, AMarkerStaysOnItsPlaceInViewAndWaitsOnTheEdgeTowardsOneOutOfIt) {
    const struct {
        const char* What;
        Vector2 Point;
        bool Moved;
        Vector2 Towards; // the arrow's way, when moved (signs only)
    } cases[] = {
        {"in view", {270, 400}, false, {0, 0}},
        {"left of the view", {-300, 400}, true, {-1, 0}},
        {"half out at the right", {520, 400}, true, {1, 0}},
        {"under the top bar", {270, 120}, true, {0, -1}},
        {"below the view", {270, 1400}, true, {0, 1}},
        {"beyond a corner", {900, -200}, true, {1, -1}},
    };
    for (const auto& c : cases) {
        const MarkerArea::Fit fit = MarkerArea::FitInto(c.Point, BADGE, VIEW, {});
        EXPECT_TRUE(Within(BoxAt(fit.Point), VIEW)) << c.What;
        EXPECT_EQ(fit.Moved, c.Moved) << c.What;
        if (!c.Moved) {
            EXPECT_EQ(fit.Point, c.Point) << c.What;
            continue;
        }
        EXPECT_NEAR(std::hypot(fit.Towards.x, fit.Towards.y), 1.0f, 1e-4f) << c.What;
        if (c.Towards.x != 0) {
            EXPECT_GT(fit.Towards.x * c.Towards.x, 0) << c.What;
        }
        if (c.Towards.y != 0) {
            EXPECT_GT(fit.Towards.y * c.Towards.y, 0) << c.What;
        }
    }
}

TEST(MarkerArea, AMarkerOnTheBubbleRisesOverItAndOneBesideItStays) {
    const Rect bubble{60, 600, 480, 130};
    const MarkerArea::Fit under = MarkerArea::FitInto({300, 700}, BADGE, VIEW, {bubble});
    EXPECT_TRUE(under.Moved);
    EXPECT_LE(BoxAt(under.Point).YMax(), bubble.y + 0.5f);
    EXPECT_FLOAT_EQ(under.Point.x, 300) << "straight up";
    EXPECT_GT(under.Towards.y, 0) << "the arrow points down to its place";
    const MarkerArea::Fit beside = MarkerArea::FitInto({30, 700}, BADGE, VIEW, {bubble});
    EXPECT_TRUE(beside.Moved) << "kept off the view's left edge";
    EXPECT_FALSE(BoxAt(beside.Point).XMax() > bubble.x && BoxAt(beside.Point).YMax() > bubble.y)
        << "and off the bubble";
    const MarkerArea::Fit tiny = MarkerArea::FitInto({0, 0}, BADGE, {0, 0, 50, 50}, {});
    EXPECT_TRUE(std::isfinite(tiny.Point.x) && std::isfinite(tiny.Point.y)) << "a view smaller than the badge";
}

class MapMarkerViewTest : public GameFixture {};

TEST_F(MapMarkerViewTest, PannedAwayTheAnimalsMarkerWaitsOnTheEdgeWithItsArrowAndClearOfTheBubble) {
    RunUntilShown(GameManager::GameState::MainMenu);
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameManager::GameState::Map);
    RunUntil([this] { return !Dump("map")["markers"].empty(); }, 10, "the first marker");
    engine::SceneObject* marker = Find(Dump("map")["markers"][0]["name"].get<std::string>());
    ASSERT_NE(marker, nullptr);
    auto* button = marker->GetComponent<AnimalButton>();
    engine::SceneObject* bubble = Find("MeepleBubble");
    ASSERT_NE(bubble, nullptr);
    engine::SceneObject* area = Find("Markers");
    ASSERT_NE(area, nullptr);
    const Rect view = area->GetComponent<engine::UiRect>()->ScreenRect().Normalized();
    // The badge itself: the marker's rect as drawn.
    auto badge = [&] { return marker->GetComponent<engine::UiRect>()->ScreenRect().Normalized(); };
    auto overlaps = [](const Rect& a, const Rect& b) {
        return std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x) > 1 && std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y) > 1;
    };
    // While the guide speaks (it greets the player now), the marker is off its bubble.
    for (int i = 0; i < 12; ++i) {
        StepSeconds(0.25);
        EXPECT_TRUE(Within(badge(), view));
        if (engine::UiGroup::EffectiveAlpha(bubble) > 0.01f) {
            EXPECT_FALSE(overlaps(badge(), bubble->GetComponent<engine::UiRect>()->ScreenRect().Normalized()));
        }
    }
    // Far away in both directions: the marker waits on the edge with its arrow.
    for (const Vector2 drag : {Vector2{-400, -500}, Vector2{-400, -500}, Vector2{-400, -500}}) {
        DragPoints({270, 500}, Vector2{270, 500} + drag * 0.5f);
        StepSeconds(0.5);
    }
    StepSeconds(1);
    EXPECT_TRUE(button->IsOnEdge());
    EXPECT_TRUE(Dump("map")["markers"][0]["onEdge"].get<bool>());
    EXPECT_TRUE(Within(badge(), view));
    engine::SceneObject* arrow = marker->Find("EdgeArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->GetComponent<engine::Image>()->Enabled());
}

} // namespace
} // namespace wildmend::testing
