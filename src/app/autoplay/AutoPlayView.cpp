#include "app/autoplay/AutoPlayView.h"

#include <cmath>

namespace wildmend {

namespace {
const nlohmann::ordered_json NOTHING;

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
    return std::isfinite(value) ? value : 0;
}

int IntField(const nlohmann::ordered_json& object, std::string_view key, int fallback) {
    const auto* field = Field(object, key);
    if (!field || !field->is_number()) return fallback;
    double value = field->get<double>();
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
    const Json& game = Section("game");
    if (game.is_object() && Field(game, "changingTo") && (*Field(game, "changingTo")).is_null())
        _screen = TextField(game, "state");
    const Json& ui = Section("ui");
    if (ui.is_array())
        for (const Json& element : ui) {
            const Json* rect = Field(element, "rect");
            if (!rect || !rect->is_object()) continue;
            Box box{NumberField(*rect, "x"), NumberField(*rect, "y"), NumberField(*rect, "w"), NumberField(*rect, "h")};
            if (box.w > 1 && box.h > 1) _shown.try_emplace(TextField(element, "name"), box);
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

std::optional<int> AutoPlayView::Gold() const {
    const Json* gold = Field(Section("resources"), "Gold");
    if (!gold || !gold->is_number()) return std::nullopt;
    return IntField(Section("resources"), "Gold");
}

} // namespace wildmend
