#include "engine/automation/UiLocator.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// Visits every active object with a UiRect whose canvas is drawn (the root
// canvas is enabled), depth first, persistent scene first; stops when visit
// returns true.
void ForEachUiElement(const std::function<bool(const Scene&, const SceneObject&, const UiRect&)>& visit) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    std::vector<const Scene*> scenes{&engine->Scenes().PersistentScene()};
    for (const Scene* scene : engine->Scenes().LoadedScenes())
        scenes.push_back(scene);
    std::function<bool(const Scene&, const SceneObject&)> walk = [&](const Scene& scene,
                                                                     const SceneObject& object) {
        // An inactive object ends the descent, so its whole subtree is skipped. An object without
        // a UiRect or a drawn canvas is only passed over; its children are still visited.
        if (!object.ActiveInHierarchy()) return false;
        if (const UiRect* rect = object.GetComponent<UiRect>()) {
            const Canvas* canvas = rect->GetRootCanvas();
            if (canvas && canvas->IsActiveAndEnabled() && visit(scene, object, *rect)) return true;
        }
        for (auto& child : object.Children())
            if (walk(scene, *child)) return true;
        return false;
    };
    for (const Scene* scene : scenes)
        for (auto& root : scene->Roots())
            if (walk(*scene, *root)) return;
}

// Puts each ancestor's name in front, so Play inside Panel inside Menu gives Menu/Panel/Play.
// Siblings of one name share a path.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name;
    for (const SceneObject* p = object.Parent(); p; p = p->Parent())
        path = p->Name + "/" + path;
    return path;
}

// Presses, clicks or drags of it do something (it, not an ancestor, handles them).
bool TakesTouches(const SceneObject& object) {
    for (auto& c : object.Components()) {
        const Component* component = c.get();
        if ((dynamic_cast<const IPointerDownHandler*>(component) ||
             dynamic_cast<const IPointerClickHandler*>(component) ||
             dynamic_cast<const IBeginDragHandler*>(component)) &&
            component->IsActiveAndEnabled())
            return true;
    }
    return false;
}

// A touch somewhere on the element would reach it now: the UI's own ray cast
// (what is drawn on top, a veil or the change-of-screen cover included) finds
// something whose press, click or drag this element handles. A few points of
// the rect are tried, as a child may handle its own touches over the centre.
bool ReachedNow(const SceneObject& object, Rect r, std::vector<RaycastResult>& hits) {
    EventSystem* events = EventSystem::Get();
    if (!events || !events->IsEnabled() || r.width <= 0 || r.height <= 0) return false;
    const Vector2 screen = Canvas::ScreenSize();
    for (Vector2 at : {Vector2{0.5f, 0.5f}, Vector2{0.2f, 0.2f}, Vector2{0.8f, 0.2f}, Vector2{0.2f, 0.8f},
                       Vector2{0.8f, 0.8f}}) {
        const Vector2 point{r.x + r.width * at.x, r.y + r.height * at.y};
        if (!Rect(0, 0, screen.x, screen.y).Contains(point)) continue;
        events->RaycastAll(point, hits);
        if (hits.empty() || !hits.front().Object) continue;
        SceneObject* over = hits.front().Object.Get();
        if (EventSystem::GetEventHandler<IPointerDownHandler>(over) == &object ||
            EventSystem::GetEventHandler<IPointerClickHandler>(over) == &object ||
            EventSystem::GetEventHandler<IDragHandler>(over) == &object)
            return true;
    }
    return false;
}

// Rounds to hundredths in double, so 10.126 becomes 10.13; a float result would show stray digits
// once widened for the JSON.
double Rounded(float value) {
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

} // namespace

std::optional<Vector2> UiLocator::FindCentre(std::string_view name) {
    std::optional<Vector2> found;
    Vector2 screen = Canvas::ScreenSize();
    ForEachUiElement([&](const Scene&, const SceneObject& object, const UiRect& rect) {
        if (object.Name != name) return false;
        Rect r = rect.ScreenRect().Normalized();
        Vector2 centre = r.Center();
        // A rejected match doesn't end the search: on a screen 800 wide, an element from x -300 to
        // -100 has its centre at -200 and is passed over for a later one of the same name.
        if (r.width <= 0 || r.height <= 0 || !Rect(0, 0, screen.x, screen.y).Contains(centre)) return false;
        found = centre;
        return true;
    });
    return found;
}

nlohmann::ordered_json UiLocator::Dump() {
    auto elements = nlohmann::ordered_json::array();
    std::vector<RaycastResult> hits;
    ForEachUiElement([&](const Scene& scene, const SceneObject& object, const UiRect& rect) {
        if (object.Name.empty()) return false;
        Rect r = rect.ScreenRect().Normalized();
        // NOTE: an object's keys are a vector of pairs with const names, copied
        // whenever it grows; room for every key up front keeps a dump cheap
        // for programs that look at every touch.
        auto element = nlohmann::ordered_json::object();
        element.get_ref<nlohmann::ordered_json::object_t&>().reserve(8);
        element["scene"] = scene.Name();
        element["name"] = object.Name;
        element["path"] = PathOf(object);
        auto& box = element["rect"] = nlohmann::ordered_json::object();
        box.get_ref<nlohmann::ordered_json::object_t&>().reserve(4);
        box["x"] = Rounded(r.x);
        box["y"] = Rounded(r.y);
        box["w"] = Rounded(r.width);
        box["h"] = Rounded(r.height);
        if (const Text* text = object.GetComponent<Text>()) element["text"] = text->GetText();
        const Toggle* toggle = object.GetComponent<Toggle>();
        if (toggle) element["isOn"] = toggle->IsOn();
        const Button* button = object.GetComponent<Button>();
        if (button) element["interactable"] = button->IsInteractable();
        if (((button && button->IsActiveAndEnabled()) || (toggle && toggle->IsActiveAndEnabled()) ||
             TakesTouches(object)) &&
            ReachedNow(object, r, hits))
            element["touchable"] = true;
        elements.push_back(std::move(element));
        return false;
    });
    return elements;
}

} // namespace engine
