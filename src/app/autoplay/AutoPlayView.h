#pragma once
// What the automatic player sees: a dump of the game (the scenes, the named
// elements on screen and every screen's section), read through a few helpers.
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/math/Vector2.h"

namespace wildmend {

class AutoPlayView {
public:
    using Json = nlohmann::ordered_json;

    struct Box {
        double x = 0, y = 0, w = 0, h = 0;
        double CentreX() const { return x + w / 2; }
        double CentreY() const { return y + h / 2; }
    };

    // screenWidth and screenHeight: the screen in the dump's pixels (0: unknown, all is on screen).
    explicit AutoPlayView(Json dump, double screenWidth = 0, double screenHeight = 0);

    const Json& Dump() const { return _dump; }
    // A section of the dump; null when it is missing.
    const Json& Section(std::string_view key) const;
    // The game state's name ("MainMenu", "Map", ...), empty while a change of screen runs.
    const std::string& Screen() const { return _screen; }
    // A named element is on screen with a size (not scaled to nothing while a popup opens).
    bool Shows(std::string_view name) const;
    // Shown, and its centre is on the screen where a finger can reach it.
    bool OnScreen(std::string_view name) const;
    // The screen rect of the first shown element of the name.
    std::optional<Box> RectOf(std::string_view name) const;
    // Where a tap reaches that element: its centre, or the point of it nearest
    // the centre that no button drawn over it (later in its canvas) covers;
    // nothing when they cover it whole.
    std::optional<engine::Vector2> TapPoint(std::string_view name) const;
    double ScreenWidth() const { return _screenWidth; }
    double ScreenHeight() const { return _screenHeight; }
    // The animals in the dump with this status name.
    std::vector<const Json*> AnimalsWithStatus(std::string_view status) const;
    // The player's gold; nothing before the resources exist.
    std::optional<int> Gold() const;

private:
    Json _dump;
    std::string _screen;
    std::unordered_map<std::string, Box> _shown;
    // Every shown element in drawing order (the dump's).
    struct Element {
        std::string Name;
        std::string Path;
        Box Rect;
        bool IsButton = false;
    };
    std::vector<Element> _elements;
    double _screenWidth = 0;
    double _screenHeight = 0;
};

// Reads a field of a dump object with a type check; fallback when it is missing or of another type.
double NumberField(const nlohmann::ordered_json& object, std::string_view key);
int IntField(const nlohmann::ordered_json& object, std::string_view key, int fallback = 0);
bool BoolField(const nlohmann::ordered_json& object, std::string_view key, bool fallback = false);
std::string TextField(const nlohmann::ordered_json& object, std::string_view key);

} // namespace wildmend
