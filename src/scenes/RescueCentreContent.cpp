/*
 * Turns the centre's layout JSON into a RescueCentreContent and refuses the whole layout at the
 * first bad value. Load fetches the JSON and passes it to FromJson, which works through small
 * readers that each take one key or one room. A reader that fails returns false and passes the
 * shared error string up, so Load can log one reason. Optional keys that are absent leave the
 * struct's defaults standing.
 */
#include "scenes/RescueCentreContent.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;
// Layout numbers stay within a few screens of the reference layout.
constexpr double LIMIT = 10000;

// Keeps the first reason: a later call while the failure travels up cannot replace the more exact
// text. Returns false so that a bool reader can report and leave in one statement.
bool Fail(std::string& error, const std::string& what) {
    if (error.empty()) error = what;
    return false;
}

// An absent key counts as success and leaves out at its default; a key that is present but
// unusable fails.
bool ReadFloat(const Json& object, const char* key, float& out, std::string& error, double min = -LIMIT,
               double max = LIMIT) {
    if (!object.contains(key)) return true;
    auto value = engine::content::ReadNumber(object, key, error, min, max);
    if (!value) return false;
    out = static_cast<float>(*value);
    return true;
}

// Wants exactly count numbers. Values go into out one by one, so a bad third entry leaves the
// first two already written; the callers pass a local array and copy it on success.
bool ReadNumbers(const Json& object, const char* key, float* out, size_t count, std::string& error, bool required) {
    auto it = object.find(key);
    if (it == object.end()) return required ? Fail(error, std::string("\"") + key + "\" is missing") : true;
    if (!it->is_array() || it->size() != count) return Fail(error, std::string("\"") + key + "\" does not hold " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
        const Json& v = (*it)[i];
        if (!v.is_number()) return Fail(error, std::string("\"") + key + "\" holds something that is not a number");
        double d = v.get<double>();
        // The finite test is needed beside the range test: NaN compares false with LIMIT and would
        // otherwise pass as in range.
        if (!std::isfinite(d) || std::fabs(d) > LIMIT) return Fail(error, std::string("\"") + key + "\" is out of range");
        out[i] = static_cast<float>(d);
    }
    return true;
}

// The array starts from the present point, so an absent optional key writes the same point back.
// On failure out is left alone.
bool ReadPoint(const Json& object, const char* key, engine::Vector2& out, std::string& error, bool required = true) {
    float v[2] = {out.x, out.y};
    if (!ReadNumbers(object, key, v, 2, error, required)) return false;
    out = {v[0], v[1]};
    return true;
}

// Takes x, y, width and height. The position may be negative, but the size must be above zero:
// [40, 300, 0, 200] is refused.
bool ReadArea(const Json& object, const char* key, engine::Rect& out, std::string& error) {
    float v[4] = {};
    if (!ReadNumbers(object, key, v, 4, error, true)) return false;
    if (v[2] <= 0 || v[3] <= 0) return Fail(error, std::string("\"") + key + "\" has no size");
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Fills room as it goes, so after a failure it can be half set; FromJson then drops it with the
// rest of the layout.
bool ReadRoom(const Json& entry, RescueCentreContent::Room& room, std::string& error) {
    if (!entry.is_object()) return Fail(error, "a room is not an object");
    auto name = engine::content::ReadText(entry, "Name", error);
    if (!name) return false;
    if (name->empty() || name->size() > 64) return Fail(error, "a room's \"Name\" is not a usable name");
    room.Name = *name;
    auto location = engine::content::ReadName<AnimalLocation>(entry, "Location", ParseAnimalLocation, error);
    if (!location) return false;
    // The range test leans on the order of the AnimalLocation values: whatever is declared between
    // Reception and Recovery passes as a room.
    bool isRoom = *location == AnimalLocation::RescueVehicleRC ||
                  (*location >= AnimalLocation::Reception && *location <= AnimalLocation::Recovery);
    if (!isRoom) return Fail(error, "room \"" + room.Name + "\" stands for no room of the centre");
    room.Location = *location;
    if (!ReadArea(entry, "Area", room.Area, error) || !ReadPoint(entry, "Card", room.Card, error)) return false;
    // Furniture is optional, but once "Prop" is there "PropAt" must be too. The name is not
    // checked here; the scene skips a prop for which no model exists.
    if (entry.contains("Prop")) {
        auto prop = engine::content::ReadText(entry, "Prop", error);
        if (!prop) return false;
        room.Prop = *prop;
        if (!ReadPoint(entry, "PropAt", room.PropAt, error)) return false;
    }
    return true;
}

} // namespace

// Builds into a local layout that is returned after the last check has passed, so a caller gets a
// complete layout or nothing.
std::optional<RescueCentreContent> RescueCentreContent::FromJson(const Json& json, std::string& error) {
    if (!json.is_object()) {
        Fail(error, "the file is not an object");
        return std::nullopt;
    }
    RescueCentreContent c;
    if (const Json* view = engine::content::ReadObject(json, "Camera", error)) {
        // A Height of at least 1 keeps the camera above the floor, which the scene's projection of
        // layout points onto y = 0 depends on.
        if (!ReadFloat(*view, "Height", c.View.Height, error, 1, 200) || !ReadFloat(*view, "Back", c.View.Back, error, -200, 200) ||
            !ReadFloat(*view, "Pitch", c.View.Pitch, error, 20, 90) ||
            !ReadFloat(*view, "FieldOfView", c.View.FieldOfView, error, 10, 120))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    const Json* rooms = engine::content::ReadArray(json, "Rooms", error);
    if (!rooms) return std::nullopt;
    for (const Json& entry : *rooms) {
        Room room;
        if (!ReadRoom(entry, room, error)) return std::nullopt;
        // Both must be unique: the scene names its objects after the room's name and keys markers
        // and highlights by its location, where a second entry would replace the first.
        for (const Room& other : c.Rooms)
            if (other.Name == room.Name || other.Location == room.Location) {
                Fail(error, "room \"" + room.Name + "\" is there twice");
                return std::nullopt;
            }
        c.Rooms.push_back(std::move(room));
    }
    if (const Json* spots = engine::content::ReadArray(json, "FigureSpots", error)) {
        for (const Json& spot : *spots) {
            // ReadPoint looks a point up by key, so the bare pair is wrapped in an object first.
            // An error in a spot therefore speaks of "At".
            Json holder = Json::object();
            holder["At"] = spot;
            engine::Vector2 at;
            if (!ReadPoint(holder, "At", at, error)) return std::nullopt;
            c.FigureSpots.push_back(at);
        }
    } else {
        return std::nullopt;
    }
    int perRow = c.CardsPerRow;
    if (json.contains("CardsPerRow")) {
        auto value = engine::content::ReadInt(json, "CardsPerRow", error, 1, 8);
        if (!value) return std::nullopt;
        perRow = *value;
    }
    c.CardsPerRow = perRow;
    // The two card steps may be missing, the truck's place, badge and bubble may not. ReadArea
    // asks for a size, so both areas of a loaded layout pass the scene's width tests.
    if (!ReadFloat(json, "CardSize", c.CardSize, error, 120, 400) || !ReadPoint(json, "CardSlotStep", c.CardSlotStep, error, false) ||
        !ReadPoint(json, "CardRowStep", c.CardRowStep, error, false) ||
        !ReadFloat(json, "FigureSlotStep", c.FigureSlotStep, error, 0, 10) || !ReadPoint(json, "TruckAt", c.TruckAt, error) ||
        !ReadFloat(json, "TruckScale", c.TruckScale, error, 0.1, 10) || !ReadArea(json, "TruckBadge", c.TruckBadge, error) ||
        !ReadArea(json, "Bubble", c.Bubble, error))
        return std::nullopt;
    return c;
}

std::optional<RescueCentreContent> RescueCentreContent::Load(std::string_view contentName) {
    auto json = engine::Assets::LoadJson(contentName);
    if (!json) {
        engine::Log::Error("RescueCentreContent: " + std::string(contentName) + " could not be read; the centre has no rooms");
        return std::nullopt;
    }
    std::string error;
    auto centre = FromJson(*json, error);
    if (!centre) {
        engine::Log::Error("RescueCentreContent: " + std::string(contentName) + " is malformed (" + error + "); the centre has no rooms");
        return centre;
    }
    // Too few spots is a warning and the layout is still returned: with three, the fourth room in
    // the spots' order, recovery, has none.
    if (centre->FigureSpots.size() < 4)
        engine::Log::Warning("RescueCentreContent: " + std::string(contentName) + " has " + std::to_string(centre->FigureSpots.size()) +
                             " figure spots for four rooms; figures in a room without one stay where they are");
    return centre;
}

} // namespace wildmend
