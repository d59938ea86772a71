#include "app/autoplay/AutoPlayView.h"

namespace wildmend {

namespace {
const nlohmann::ordered_json NOTHING;

const nlohmann::ordered_json* Field(const nlohmann::ordered_json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
} // namespace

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

AutoPlayView::AutoPlayView(Json dump) : _dump(std::move(dump)) {
    const Json& game = Section("game");
    if (game.is_object() && Field(game, "changingTo") && (*Field(game, "changingTo")).is_null())
        _screen = TextField(game, "state");
    const Json& ui = Section("ui");
    if (ui.is_array())
        for (const Json& element : ui) {
            const Json* rect = Field(element, "rect");
            if (!rect || !rect->is_object()) continue;
            const Json* w = Field(*rect, "w");
            const Json* h = Field(*rect, "h");
            if (w && h && w->is_number() && h->is_number() && w->get<double>() > 1 && h->get<double>() > 1)
                _shown.insert(TextField(element, "name"));
        }
}

const AutoPlayView::Json& AutoPlayView::Section(std::string_view key) const {
    const Json* field = Field(_dump, key);
    return field ? *field : NOTHING;
}

bool AutoPlayView::Shows(std::string_view name) const { return _shown.contains(std::string(name)); }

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
