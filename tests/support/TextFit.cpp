#include "support/TextFit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderSystem.h"

namespace wildmend::testing {

namespace {

// Pixels of slack before two boxes count as overlapping or a box as outside.
constexpr float SLACK = 2.0f;

std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.Name;
    for (const engine::SceneObject* p = object.Parent(); p; p = p->Parent())
        path = p->Name + "/" + path;
    return path;
}

struct Shown {
    engine::Text* Text;
    engine::Rect Box;
    size_t Order;
    bool Faint;
};

// Where the text's glyphs are drawn on screen: its laid-out size, aligned in its rect.
engine::Rect DrawnBox(const engine::Text& text, const engine::UiRenderSystem::DrawItem& item, engine::Vector2 size) {
    const engine::Rect& r = item.ScreenRect;
    const float w = std::min(r.width, size.x * std::fabs(item.PixelScale.x));
    const float h = std::min(r.height, size.y * std::fabs(item.PixelScale.y));
    float x = r.x, y = r.y;
    if (text.Alignment == engine::TextAlignment::Center) x += (r.width - w) * 0.5f;
    if (text.Alignment == engine::TextAlignment::Right) x = r.XMax() - w;
    if (text.VerticalAlignment == engine::TextVerticalAlignment::Middle) y += (r.height - h) * 0.5f;
    if (text.VerticalAlignment == engine::TextVerticalAlignment::Bottom) y = r.YMax() - h;
    return {x, y, w, h};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x) > SLACK &&
           std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y) > SLACK;
}

engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(a.XMax(), b.XMax()) - x, std::min(a.YMax(), b.YMax()) - y};
}

// Whether object is ancestor itself or lies below it.
bool IsBelow(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* p = &object; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK && inner.XMax() <= outer.XMax() + SLACK &&
           inner.YMax() <= outer.YMax() + SLACK;
}

// Whether object or something above it takes this kind of pointer handler.
template <class Handler> const engine::SceneObject* HandlerAbove(const engine::SceneObject& object) {
    for (const engine::SceneObject* p = &object; p; p = p->Parent())
        if (p->GetComponent<Handler>()) return p;
    return nullptr;
}

struct DropArea {
    const engine::SceneObject* Object;
    engine::Rect Box;
    size_t Order;
    const engine::Canvas* Owner;
};

} // namespace

std::vector<TextFault> TextLayoutFaults(engine::Engine& engine) {
    std::vector<TextFault> faults;
    auto* ui = engine.GetSystem<engine::UiRenderSystem>();
    if (!ui) return faults;
    ui->ApplyLayouts();
    std::vector<engine::UiRenderSystem::DrawItem> items;
    ui->CollectDrawOrder(items);
    std::vector<Shown> shown;
    // The areas a dragged card is let go on, as drawn (an area's own graphic
    // first, the place it is seen from).
    std::vector<DropArea> drops;
    for (size_t order = 0; order < items.size(); ++order) {
        const engine::SceneObject& object = items[order].Item->GetSceneObject();
        if (!object.GetComponent<engine::IDropHandler>() || items[order].Alpha < 0.5f) continue;
        // The area under everything that takes a drop over no room.
        if (Inside(items[order].Owner->ScreenRect(), items[order].ScreenRect)) continue;
        if (std::none_of(drops.begin(), drops.end(), [&](const DropArea& d) { return d.Object == &object; }))
            drops.push_back({&object, items[order].ScreenRect, order, items[order].Owner});
    }
    // Whether something mostly opaque drawn between two items hides where they meet
    // (a popup's backdrop or window over the screen behind it).
    // The text's own panels do not count when asked (owner).
    auto covered = [&](size_t below, size_t above, const engine::Rect& where,
                       const engine::SceneObject* owner = nullptr) {
        for (size_t i = below + 1; i < above; ++i) {
            const auto& cover = items[i];
            if (dynamic_cast<engine::Text*>(cover.Item) || cover.Alpha * cover.Item->Color.a < 0.5f) continue;
            if (owner && IsBelow(*owner, cover.Item->GetSceneObject())) continue;
            if (Inside(where, cover.ScreenRect)) return true;
        }
        return false;
    };
    auto faint = [](const engine::UiRenderSystem::DrawItem& item, const engine::Text& text) {
        return item.Alpha * text.Color.a < 0.5f;
    };
    for (size_t order = 0; order < items.size(); ++order) {
        const auto& item = items[order];
        auto* text = dynamic_cast<engine::Text*>(item.Item);
        if (!text || text->GetText().empty() || item.Alpha * text->Color.a <= 0.01f) continue;
        // Scaled to nothing, or scaled by a motion under way (a popup opening, a counter's pop).
        if (item.ScreenRect.width < 1 || item.ScreenRect.height < 1) continue;
        if (std::fabs(std::fabs(item.PixelScale.y) - item.CanvasScale) > 0.01f * item.CanvasScale) continue;
        auto* rect = text->GetUiRect();
        const engine::SceneObject& object = text->GetSceneObject();
        const std::string path = PathOf(object);
        const std::string name = path + " '" + text->GetText() + "'";
        auto fault = [&](const std::string& kind, const std::string& line) {
            faults.push_back({path + " " + kind, name + " " + line});
        };
        const engine::Vector2 preferred = text->PreferredSize();
        // One line and its spacing, measured on the same text.
        const std::string said = text->GetText();
        text->SetText("Hg");
        const float single = text->PreferredSize().y;
        text->SetText("Hg\nHg");
        const float skip = text->PreferredSize().y - single;
        text->SetText(said);
        const engine::Vector2 room = rect->Size();
        const float px = item.CanvasScale;
        // The tests the drawing makes, in whole raster pixels: the width against
        // the rect's, and the lines against as many as its height holds (one at least).
        const int lines = skip > 0 ? 1 + static_cast<int>(std::lround((preferred.y - single) / skip)) : 1;
        const int roomLines =
            skip > 0 ? std::max(1, static_cast<int>(std::floor(room.y * px + 0.01f) / std::lround(skip * px))) : 1;
        const bool cut = std::lround(preferred.x * px) > std::floor(room.x * px + 0.01f) || lines > roomLines;
        if (cut)
            fault("cut", "is cut: it needs " + std::to_string(int(std::ceil(preferred.x))) + " x " +
                             std::to_string(int(std::ceil(preferred.y))) + " in " + std::to_string(int(room.x)) +
                             " x " + std::to_string(int(room.y)));
        const int written = 1 + static_cast<int>(std::count(said.begin(), said.end(), '\n'));
        const bool wrapped = !cut && text->Wrap && lines > written;
        // A short caption broken at each of its blanks ("Board" over "full"):
        // its rect has no room for two words on a line.
        int words = 0;
        for (size_t i = 0; i < said.size(); ++i)
            if (!std::isspace(static_cast<unsigned char>(said[i])) &&
                (i == 0 || std::isspace(static_cast<unsigned char>(said[i - 1]))))
                ++words;
        if (wrapped && words >= 2 && lines >= words)
            fault("word a line", "is broken onto " + std::to_string(lines) + " lines, one word each, in " +
                                     std::to_string(int(room.x)) + " wide");
        engine::Rect box = DrawnBox(*text, item, {preferred.x, std::min(preferred.y, std::max(room.y, single))});
        const engine::Rect lineBox = box;
        // A line's box has room above and below its glyphs.
        const float air = 0.15f * single * std::fabs(item.PixelScale.y);
        box = {box.x, box.y + air, box.width, std::max(0.0f, box.height - 2 * air)};
        // The panel or button the text sits on: a shape on its parent or the one
        // above (a button's label is in the button's content). Texts further
        // down float over what is around them (a brick's coins).
        int up = 0;
        const engine::SceneObject* panel = nullptr;
        for (const engine::SceneObject* p = object.Parent(); p && up < 2; p = p->Parent(), ++up) {
            auto* shape = p->GetComponent<engine::RoundedRect>();
            if (!shape || !shape->Enabled()) continue;
            const engine::Rect outer = p->GetComponent<engine::UiRect>()->ScreenRect();
            if (!Inside(box, outer)) fault("out of " + PathOf(*p), "runs out of " + PathOf(*p));
            // Broken onto more lines than it was written with, the lines reach
            // the panel's edges: its layout has no room for the break (a caption
            // wrapped into the border of its row). A quarter line of air at least.
            const float margin = std::min(lineBox.y - outer.y, outer.YMax() - lineBox.YMax());
            if (wrapped && margin < 0.25f * single * std::fabs(item.PixelScale.y))
                fault("wrapped into " + PathOf(*p), "wraps onto " + std::to_string(lines) +
                                                        " lines into the edges of " + PathOf(*p));
            panel = p;
            break;
        }
        // A button on the same panel, drawn over the text, hides it.
        for (size_t later = order + 1; panel && !faint(item, *text) && later < items.size(); ++later) {
            const engine::SceneObject& over = items[later].Item->GetSceneObject();
            if (!over.GetComponent<engine::Button>() || items[later].Alpha < 0.5f) continue;
            if (!IsBelow(over, *panel) || IsBelow(object, over)) continue;
            if (Overlap(box, items[later].ScreenRect))
                fault("under " + PathOf(over), "lies under " + PathOf(over));
        }
        // A text reaching over the edge of an area a card is dropped on hides
        // where the card goes (a speech panel over the vehicle bay). What lies
        // wholly on the area is placed there for it (a badge, the drop's label),
        // and the cards are what is dropped.
        const engine::Rect reach = panel ? panel->GetComponent<engine::UiRect>()->ScreenRect() : box;
        if (!faint(item, *text) && !HandlerAbove<engine::IBeginDragHandler>(object))
            for (const DropArea& drop : drops)
                if (drop.Order < order && drop.Owner == item.Owner && !IsBelow(object, *drop.Object) &&
                    Overlap(box, drop.Box) && !Inside(reach, drop.Box) &&
                    !covered(drop.Order, order, Intersection(box, drop.Box), &object))
                    fault("over drop " + PathOf(*drop.Object), "reaches over the drop area " + PathOf(*drop.Object));
        // Texts fading in or out are on their way; they are looked at when they rest.
        for (const Shown& other : shown)
            if (!faint(item, *text) && !other.Faint && Overlap(box, other.Box) &&
                !covered(other.Order, order, Intersection(box, other.Box))) {
                const std::string otherPath = PathOf(other.Text->GetSceneObject());
                fault("over " + otherPath, "overlaps " + otherPath + " '" + other.Text->GetText() + "'");
            }
        shown.push_back({text, box, order, faint(item, *text)});
    }
    return faults;
}

} // namespace wildmend::testing
