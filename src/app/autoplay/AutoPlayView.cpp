/*
 * Indexes a dump once, in the constructor, and answers questions about it. Usable "ui" elements go
 * into a map from name to box for quick lookups and into an ordered list, from which TapPoint
 * works out what is drawn on top. The field readers check types and fall back to a default, so a
 * missing or odd section reads as empty instead of throwing. The pointers from AnimalsWithStatus
 * lead into the stored dump and are valid only while the view lives.
 */
#include "app/autoplay/AutoPlayView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wildmend {

namespace {
// Gives Section something to return by reference for a missing key. It is a JSON null, so it fails
// the is_object and is_array checks made before a section is read.
const nlohmann::ordered_json NOTHING;

// Anything but an object gives null too, so callers can pass any JSON value, NOTHING included.
const nlohmann::ordered_json* Field(const nlohmann::ordered_json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
} // namespace

double NumberField(const nlohmann::ordered_json& object, std::string_view key) {
    const auto* field = Field(object, key);
    if (!field || !field->is_number()) return 0;
    double value = field->get<double>();
    // The constructor builds boxes from these numbers, and a NaN would slip through its size test,
    // since NaN <= 1 is false.
    return std::isfinite(value) ? value : 0;
}

int IntField(const nlohmann::ordered_json& object, std::string_view key, int fallback) {
    const auto* field = Field(object, key);
    if (!field || !field->is_number()) return fallback;
    double value = field->get<double>();
    // Checked before the cast, because converting a double outside int's range is undefined. The
    // negated form also catches NaN, which fails both comparisons. A fraction is cut off: 12.9
    // gives 12.
    if (!(value > -2e9 && value < 2e9)) return fallback;
    return static_cast<int>(value);
}

bool BoolField(const nlohmann::ordered_json& object, std::string_view key, bool fallback) {
    const auto* field = Field(object, key);
    return field && field->is_boolean() ? field->get<bool>() : fallback;
}

std::string TextField(const nlohmann::ordered_json& object, std::string_view key) {
    const auto* field = Field(object, key);
    return field && field->is_string() ? field->get<std::string>() : std::string();
}

AutoPlayView::AutoPlayView(Json dump, double screenWidth, double screenHeight)
    : _dump(std::move(dump)), _screenWidth(screenWidth), _screenHeight(screenHeight) {
    // The screen name stays empty when "changingTo" is missing, as well as when it names a state.
    const Json& game = Section("game");
    if (game.is_object() && Field(game, "changingTo") && (*Field(game, "changingTo")).is_null())
        _screen = TextField(game, "state");
    const Json& ui = Section("ui");
    if (ui.is_array())
        for (const Json& element : ui) {
            const Json* rect = Field(element, "rect");
            if (!rect || !rect->is_object()) continue;
            Box box{NumberField(*rect, "x"), NumberField(*rect, "y"), NumberField(*rect, "w"), NumberField(*rect, "h")};
            if (box.w <= 1 || box.h <= 1) continue;
            // The first element of a name wins here, while the list below keeps them all. TapPoint
            // also searches from the front, so both mean the same element.
            _shown.try_emplace(TextField(element, "name"), box);
            // The last value tests only that the key is present: a button whose "interactable" is
            // false still counts as one, and so still covers what lies under it.
            _elements.push_back({TextField(element, "name"), TextField(element, "path"), box,
                                 Field(element, "interactable") != nullptr});
        }
}

const AutoPlayView::Json& AutoPlayView::Section(std::string_view key) const {
    const Json* field = Field(_dump, key);
    return field ? *field : NOTHING;
}

bool AutoPlayView::Shows(std::string_view name) const { return _shown.contains(std::string(name)); }

std::optional<AutoPlayView::Box> AutoPlayView::RectOf(std::string_view name) const {
    auto it = _shown.find(std::string(name));
    if (it == _shown.end()) return std::nullopt;
    return it->second;
}

bool AutoPlayView::OnScreen(std::string_view name) const {
    auto box = RectOf(name);
    if (!box) return false;
    if (_screenWidth <= 0 || _screenHeight <= 0) return true;
    // Left and top edges are included, right and bottom are not: on a screen 540 wide, a centre at
    // 539.5 is on it and one at 540 is off.
    return box->CentreX() >= 0 && box->CentreY() >= 0 && box->CentreX() < _screenWidth &&
           box->CentreY() < _screenHeight;
}

std::vector<const AutoPlayView::Json*> AutoPlayView::AnimalsWithStatus(std::string_view status) const {
    std::vector<const Json*> found;
    const Json& animals = Section("animals");
    if (animals.is_array())
        for (const Json& animal : animals)
            if (TextField(animal, "Status") == status) found.push_back(&animal);
    return found;
}

std::optional<engine::Vector2> AutoPlayView::TapPoint(std::string_view name) const {
    auto target = std::find_if(_elements.begin(), _elements.end(), [&](const Element& e) { return e.Name == name; });
    if (target == _elements.end()) return std::nullopt;
    // The canvas is the part of the path before the first slash, or the whole path when there is
    // none.
    const std::string canvas = target->Path.substr(0, target->Path.find('/'));
    // The closing slash keeps siblings apart: for "Hud/Buy", the element "Hud/Buy/Icon" is inside,
    // but "Hud/BuyAll" is not.
    const std::string inside = target->Path + "/";
    std::vector<Box> covers;
    // Later elements are drawn on top, so the search starts just after the target. Buttons inside
    // the target are left out, as they are part of it.
    for (auto e = std::next(target); e != _elements.end(); ++e)
        if (e->IsButton && e->Path.starts_with(canvas + "/") && !e->Path.starts_with(inside)) covers.push_back(e->Rect);
    const Box& box = target->Rect;
    auto free = [&](double x, double y) {
        return std::none_of(covers.begin(), covers.end(), [&](const Box& c) {
            return x >= c.x && y >= c.y && x < c.x + c.w && y < c.y + c.h;
        });
    };
    // The centre, then rings within the inner part of round markers and buttons.
    if (free(box.CentreX(), box.CentreY()))
        return engine::Vector2{static_cast<float>(box.CentreX()), static_cast<float>(box.CentreY())};
    // Eight points on each ring, 45 degrees apart, with the inner ring first to stay near the
    // centre. The radius follows the box's sides: for a 100 by 40 box, the first ring reaches 20
    // pixels across and 8 along y. The outer ring stops at 0.35, short of the edge at 0.5.
    for (double ring : {0.2, 0.35})
        for (int step = 0; step < 8; ++step) {
            const double angle = step * std::numbers::pi / 4;
            const double x = box.CentreX() + ring * box.w * std::cos(angle);
            const double y = box.CentreY() + ring * box.h * std::sin(angle);
            if (free(x, y)) return engine::Vector2{static_cast<float>(x), static_cast<float>(y)};
        }
    return std::nullopt;
}

std::optional<int> AutoPlayView::Gold() const {
    const Json* gold = Field(Section("resources"), "Gold");
    // IntField alone would turn missing gold into 0, a real amount. AutoPlayStats relies on the
    // difference: it counts nothing from a look without gold.
    if (!gold || !gold->is_number()) return std::nullopt;
    return IntField(Section("resources"), "Gold");
}

} // namespace wildmend
