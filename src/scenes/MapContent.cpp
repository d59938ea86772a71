/*
 * Turns the map's JSON into a MapContent, or into nothing plus a message saying what is wrong.
 * Load fetches the JSON and logs failures; FromJson does the checking, section by section, through
 * small readers that fill an output and return false on the first fault. One error string runs
 * through them all, and some steps take a non-empty string as failure, so it has to be empty at
 * the start. Road points are read first because places and the rescue centre refer to them by
 * name.
 */
#include "scenes/MapContent.h"

#include <cfloat>
#include <cmath>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// Every reader leaves `error` naming the field that is wrong and returns false.
bool Fail(std::string& error, const std::string& what) {
    // The first message wins. Callers rely on this: after a failed chain of readers they call Fail
    // with a general text, which only takes effect if no reader has already named a field.
    if (error.empty()) error = what;
    return false;
}

// An optional number (a required one when asked), within the map's range.
bool ReadFloat(const Json& object, const char* key, float& out, std::string& error, bool required = false) {
    // A missing optional number counts as success and leaves `out` alone, so the default set in
    // the struct survives. A building without "Angle", for instance, keeps the angle it was
    // constructed with.
    if (!object.contains(key)) return required ? Fail(error, std::string("\"") + key + "\" is missing") : true;
    auto value = engine::content::ReadNumber(object, key, error, -1e6, 1e6);
    if (!value) return false;
    out = static_cast<float>(*value);
    return true;
}

bool ReadName(const Json& object, const char* key, std::string& out, std::string& error) {
    auto text = engine::content::ReadText(object, key, error);
    if (!text) return false;
    out = *text;
    // The limit counts bytes, not letters, so a name with accented letters reaches 64 sooner.
    if (out.empty() || out.size() > 64) return Fail(error, std::string("\"") + key + "\" is not a usable name");
    return true;
}

bool ReadSpot(const Json& value, MapContent::Spot& out, std::string& error, const std::string& what) {
    // The array and size tests come first, because the indexing after them is only valid with two
    // elements present.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return Fail(error, what + " is not [x, z]");
    double x = value[0].get<double>(), z = value[1].get<double>();
    // The finite test is needed beside the range: a NaN compares false with everything and would
    // pass the 10,000 limit by itself.
    if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > 1e4 || std::fabs(z) > 1e4)
        return Fail(error, what + " is out of range");
    out = {static_cast<float>(x), static_cast<float>(z)};
    return true;
}

bool ReadSpotField(const Json& object, const char* key, MapContent::Spot& out, std::string& error,
                   bool required = true) {
    auto it = object.find(key);
    if (it == object.end()) return required ? Fail(error, std::string("\"") + key + "\" is missing") : true;
    return ReadSpot(*it, out, error, std::string("\"") + key + "\"");
}

// Adds names without checking that they exist, since a road point may name one that comes later in
// the list. FromJson looks them all up once every point is read.
bool ReadNames(const Json& object, const char* key, std::vector<std::string>& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) return Fail(error, std::string("\"") + key + "\" is not a list");
    for (const Json& name : *it) {
        if (!name.is_string()) return Fail(error, std::string("\"") + key + "\" holds something that is not a name");
        out.push_back(name.get<std::string>());
    }
    return true;
}

// Null has two meanings: an optional list that is absent, with `error` untouched, or a list that
// could not be read, with `error` filled. Callers of an optional list have to look at `error` to
// tell them apart; for a required list null is always a failure.
const Json* ReadList(const Json& object, const char* key, std::string& error, bool required = false) {
    if (!required && !object.contains(key)) return nullptr;
    return engine::content::ReadArray(object, key, error);
}

// The chain stops at the first reader that fails. The scale is tested last, when it holds either
// the file's value or the default.
bool ReadBuilding(const Json& entry, MapContent::Building& out, std::string& error) {
    if (!entry.is_object()) return Fail(error, "an entry is not an object");
    return ReadSpotField(entry, "Position", out.Position, error) && ReadFloat(entry, "Angle", out.Angle, error) &&
           ReadFloat(entry, "Scale", out.Scale, error) &&
           (out.Scale > 0 ? true : Fail(error, "\"Scale\" is not positive"));
}

bool ReadBuildings(const Json& json, const char* key, std::vector<MapContent::Building>& out, std::string& error) {
    const Json* list = ReadList(json, key, error);
    // This has to come before the null test, or a malformed list would pass for an absent one.
    if (!error.empty()) return false;
    if (!list) return true;
    for (const Json& entry : *list) {
        MapContent::Building building;
        if (!ReadBuilding(entry, building, error)) return Fail(error, std::string(key) + ": " + error);
        out.push_back(building);
    }
    return true;
}

// Origin, Spacing, PlayMin, PlayMax and Heights are required; CellSize, Reach and FarHills keep
// their defaults when absent. The single values are checked before the height rows are read.
bool ReadTerrain(const Json& json, MapContent::Terrain& terrain, std::string& error) {
    auto it = json.find("Terrain");
    if (it == json.end() || !it->is_object()) return Fail(error, "\"Terrain\" is missing or not an object");
    const Json& t = *it;
    if (!ReadSpotField(t, "Origin", terrain.Origin, error) || !ReadFloat(t, "Spacing", terrain.Spacing, error, true) ||
        !ReadSpotField(t, "PlayMin", terrain.PlayMin, error) || !ReadSpotField(t, "PlayMax", terrain.PlayMax, error) ||
        !ReadFloat(t, "CellSize", terrain.CellSize, error) || !ReadFloat(t, "Reach", terrain.Reach, error) ||
        !ReadFloat(t, "FarHills", terrain.FarHills, error))
        return false;
    // Written as "not greater" so that a NaN fails as well. A spacing of exactly 0.1 is refused.
    if (!(terrain.Spacing > 0.1f)) return Fail(error, "\"Spacing\" is too small");
    // Has to come before the cell count below, which divides by the cell size. With the smallest
    // cell of 0.25 the limit of 200 cells allows a play area 50 units long; a side of 300 needs
    // cells of at least 1.5.
    if (!(terrain.CellSize >= 0.25f)) return Fail(error, "\"CellSize\" is too small");
    if (!(terrain.PlayMin.X < terrain.PlayMax.X && terrain.PlayMin.Z < terrain.PlayMax.Z))
        return Fail(error, "\"PlayMin\" is not below \"PlayMax\"");
    // NOTE: the ground's cell count grows with the play area over the cell size; keep it drawable.
    if ((terrain.PlayMax.X - terrain.PlayMin.X) / terrain.CellSize > 200 ||
        (terrain.PlayMax.Z - terrain.PlayMin.Z) / terrain.CellSize > 200)
        return Fail(error, "the play area has too many cells");
    const Json* rows = ReadList(t, "Heights", error, true);
    if (!rows) return false;
    for (const Json& row : *rows) {
        if (!row.is_array() || row.empty()) return Fail(error, "\"Heights\" holds a row that is not a list");
        std::vector<float> heights;
        for (const Json& h : row) {
            // The type is tested first because reading a string as a double would throw.
            if (!h.is_number() || !std::isfinite(h.get<double>()) || std::fabs(h.get<double>()) > 1000)
                return Fail(error, "\"Heights\" holds a height that is not a number in range");
            heights.push_back(h.get<float>());
        }
        // The first row sets the length for the rest: after a row of 5 heights a row of 4 is
        // refused. This keeps the heights a full grid.
        if (!terrain.Rows.empty() && heights.size() != terrain.Rows.front().size())
            return Fail(error, "\"Heights\" rows differ in length");
        terrain.Rows.push_back(std::move(heights));
    }
    // A single patch of ground needs four corners, hence two rows of two. The row count is tested
    // first, as front() needs a row to exist.
    if (terrain.Rows.size() < 2 || terrain.Rows.front().size() < 2)
        return Fail(error, "\"Heights\" needs at least 2 rows of 2");
    return true;
}

// The whole section is optional, and so is each value in it; whatever is absent keeps the default
// of MapContent::Camera.
bool ReadCamera(const Json& json, MapContent::Camera& view, std::string& error) {
    auto it = json.find("Camera");
    if (it == json.end()) return true;
    if (!it->is_object()) return Fail(error, "\"Camera\" is not an object");
    const Json& c = *it;
    if (!ReadSpotField(c, "Pivot", view.Pivot, error, false) || !ReadFloat(c, "Distance", view.Distance, error) ||
        !ReadFloat(c, "Pitch", view.Pitch, error) || !ReadFloat(c, "Yaw", view.Yaw, error))
        return Fail(error, "\"Camera\": " + error);
    if (auto limits = c.find("Limits"); limits != c.end()) {
        // Limits report into a string of their own. Writing to `error` would turn a bad limit into
        // a failure of the whole map.
        std::string problem;
        view.Limits = ReadCameraLimits(*limits, problem);
        // A bad limit keeps its default; the map is still usable.
        if (!problem.empty()) engine::Log::Warning("MapContent: " + problem);
    }
    return true;
}

} // namespace

// A plain search that returns the index into RoadPoints, or -1 for an unknown name. FromJson
// refuses duplicate names, so in a map it returns there is only one match.
int MapContent::FindRoadPoint(std::string_view name) const {
    for (size_t i = 0; i < RoadPoints.size(); ++i)
        if (RoadPoints[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Expects `error` to be empty on entry. The map is built in a local value, so a failure half way
// through hands nothing partial to the caller.
std::optional<MapContent> MapContent::FromJson(const Json& json, std::string& error) {
    MapContent map;
    if (!json.is_object()) {
        Fail(error, "the map is not an object");
        return std::nullopt;
    }
    if (!ReadTerrain(json, map.Ground, error)) return std::nullopt;

    const Json* points = ReadList(json, "RoadPoints", error, true);
    if (!points) return std::nullopt;
    // Names seen so far. Links are made by name and FindRoadPoint stops at the first match, so a
    // second point with the same name could not be reached.
    std::set<std::string> names;
    for (const Json& entry : *points) {
        RoadPoint point;
        if (!entry.is_object() || !ReadName(entry, "Name", point.Name, error) ||
            !ReadSpotField(entry, "Position", point.Position, error) ||
            !ReadNames(entry, "Neighbours", point.Neighbours, error) || !ReadNames(entry, "OneWay", point.OneWay, error)) {
            // Takes effect only when no reader has left a message, that is when the entry is not
            // an object. The next line puts the index in front, counted from 0: if two points are
            // already stored, the message starts with "road point 2: ".
            Fail(error, "a road point is not an object");
            error = "road point " + std::to_string(map.RoadPoints.size()) + ": " + error;
            return std::nullopt;
        }
        if (!names.insert(point.Name).second) {
            error = "two road points are named \"" + point.Name + "\"";
            return std::nullopt;
        }
        map.RoadPoints.push_back(std::move(point));
    }
    // A second pass, once all points are known, so that a point may lead to one listed after it.
    // Both two-way and one-way links are checked.
    for (const RoadPoint& point : map.RoadPoints)
        for (const auto* list : {&point.Neighbours, &point.OneWay})
            for (const std::string& name : *list)
                if (map.FindRoadPoint(name) < 0) {
                    error = "road point \"" + point.Name + "\" leads to \"" + name + "\", which does not exist";
                    return std::nullopt;
                }

    const Json* places = ReadList(json, "Places", error, true);
    if (!places) return std::nullopt;
    for (const Json& entry : *places) {
        Place place;
        if (!entry.is_object() || !ReadName(entry, "Name", place.Name, error) ||
            !ReadSpotField(entry, "Position", place.Position, error) ||
            !ReadName(entry, "NearestRoadPoint", place.NearestRoadPoint, error)) {
            Fail(error, "a place is not an object");
            error = "place " + std::to_string(map.Places.size()) + ": " + error;
            return std::nullopt;
        }
        // An unknown name is refused here, so later lookups of a place's road point in a loaded
        // map find an index and not -1.
        if (map.FindRoadPoint(place.NearestRoadPoint) < 0) {
            error = "place \"" + place.Name + "\" has the unknown road point \"" + place.NearestRoadPoint + "\"";
            return std::nullopt;
        }
        map.Places.push_back(std::move(place));
    }

    auto centre = json.find("RescueCentre");
    // Unlike the houses, the centre is a single required object: it is read as a building first
    // and then needs a road point as well.
    if (centre == json.end() || !centre->is_object() || !ReadBuilding(*centre, map.Centre, error) ||
        !ReadName(*centre, "RoadPoint", map.Centre.RoadPoint, error)) {
        Fail(error, "\"RescueCentre\" is missing or not an object");
        error = "\"RescueCentre\": " + error;
        return std::nullopt;
    }
    if (map.FindRoadPoint(map.Centre.RoadPoint) < 0) {
        error = "\"RescueCentre\" has the unknown road point \"" + map.Centre.RoadPoint + "\"";
        return std::nullopt;
    }

    if (!ReadBuildings(json, "Houses", map.Houses, error) || !ReadBuildings(json, "Trees", map.Trees, error) ||
        !ReadBuildings(json, "Rocks", map.Rocks, error))
        return std::nullopt;
    // Null here means absent or malformed; the code goes on in both cases, and the check of
    // `error` before the camera catches the malformed one.
    if (const Json* ponds = ReadList(json, "Ponds", error)) {
        for (const Json& entry : *ponds) {
            Pond pond;
            if (!entry.is_object() || !ReadSpotField(entry, "Position", pond.Position, error) ||
                !ReadFloat(entry, "Radius", pond.Radius, error) || !ReadFloat(entry, "Depth", pond.Depth, error) ||
                !(pond.Radius > 0)) {
                // Covers both an entry that is not an object and a radius of zero or less, as
                // neither leaves a message of its own.
                Fail(error, "a pond has no positive radius");
                error = "Ponds: " + error;
                return std::nullopt;
            }
            map.Ponds.push_back(pond);
        }
    }
    if (const Json* fences = ReadList(json, "Fences", error)) {
        for (const Json& entry : *fences) {
            Fence fence;
            // "Points" is required, so null means that the entry is not an object or that its list
            // could not be read.
            const Json* line = entry.is_object() ? ReadList(entry, "Points", error, true) : nullptr;
            if (!line) {
                Fail(error, "a fence has no \"Points\"");
                error = "Fences: " + error;
                return std::nullopt;
            }
            for (const Json& p : *line) {
                Spot spot;
                if (!ReadSpot(p, spot, error, "a fence point")) return std::nullopt;
                fence.Points.push_back(spot);
            }
            map.Fences.push_back(std::move(fence));
        }
    }
    // Catches a "Ponds" or "Fences" that is present but could not be read as a list, which the two
    // blocks above step over.
    if (!error.empty() || !ReadCamera(json, map.View, error)) return std::nullopt;
    return map;
}

std::optional<MapContent> MapContent::Load(std::string_view contentName) {
    auto json = engine::Assets::LoadJson(contentName);
    if (!json) {
        engine::Log::Error("MapContent: " + std::string(contentName) + " could not be read; the map is empty");
        return std::nullopt;
    }
    // A fresh string for each load, as FromJson needs it empty. Both kinds of failure are logged
    // here, so a caller only has to handle the empty result.
    std::string error;
    auto map = FromJson(*json, error);
    if (!map) engine::Log::Error("MapContent: " + std::string(contentName) + " is malformed (" + error + "); the map is empty");
    return map;
}

} // namespace wildmend
