#pragma once
// The rescue centre's layout as data (assets/content/RescueCentre.json), in
// units of the 1080 x 1920 reference layout (y down): the rooms with their drop
// areas, card places and figure spots, the truck and its badge, the guides'
// bubble and the 3D camera that looks down on the rooms' floors.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/records/AnimalLocation.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace wildmend {

struct RescueCentreContent {
    struct Room {
        // The stable name of the drop area ("ExaminationRoom").
        std::string Name;
        AnimalLocation Location = AnimalLocation::Null;
        engine::Rect Area;
        // Where the room's first card stands.
        engine::Vector2 Card;
        // A piece of furniture drawn on its floor ("Desk", "Table", "Lamp", "Bed"; empty for none).
        std::string Prop;
        engine::Vector2 PropAt;
    };

    struct Camera {
        float Height = 13;
        float Back = 9;
        float Pitch = 56;
        float FieldOfView = 42;
    };

    Camera View;
    std::vector<Room> Rooms;
    // Where figures stand: reception, examination, treatment, recovery.
    std::vector<engine::Vector2> FigureSpots;
    float CardSize = 160;
    engine::Vector2 CardSlotStep{180, 0};
    int CardsPerRow = 2;
    engine::Vector2 CardRowStep{0, 180};
    // World units between figures sharing a spot.
    float FigureSlotStep = 0.8f;
    engine::Vector2 TruckAt;
    float TruckScale = 1.6f;
    engine::Rect TruckBadge;
    engine::Rect Bubble;

    // Reads and checks the file; nothing (with an error line) when it is
    // missing or malformed.
    static std::optional<RescueCentreContent> Load(std::string_view contentName = "content/RescueCentre");
    static std::optional<RescueCentreContent> FromJson(const nlohmann::ordered_json& json, std::string& error);
};

} // namespace wildmend
