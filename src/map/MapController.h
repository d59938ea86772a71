#pragma once
// The map scene's controller: settles the road points and places onto the
// ground, works out each place's road route to the rescue centre, puts a marker
// on the map for every animal that needs one, gives the rescue vehicle its job,
// then keeps markers and vehicle in step with the animal events. It also finds
// the road route between any two points of the map.
//
// Road points, places and the vehicle share one parent frame: routes are made of
// local positions in it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "foundation/ComponentKOV.h"
#include "foundation/Forward.h"
#include "foundation/GameEvents.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace wildmend {

class CameraController;
class MapLocation;
class RescueCentreButton;
class RescueVehicleController;
class RoadPoint;

class MapController : public ComponentKOV {
public:
    // Ground snaps cast from this height straight down, this far, on "MapCollider".
    static constexpr float SNAP_HEIGHT = 50.0f;
    static constexpr float SNAP_LENGTH = 100.0f;
    // Game time between settling the places and placing the animals.
    static constexpr float START_DELAY = 0.25f;
    // Draws of a free place before the last one is taken whatever its travel time.
    static constexpr int MAX_PLACE_DRAWS = 1000;

    // The map of the current map scene: GameManager.Map while it is alive, else the
    // controller above component (a map built without the game managers).
    static MapController* Of(const engine::Component& component);
    // The ground point under a world position, if there is ground there.
    static std::optional<engine::Vector3> GroundBelow(engine::Vector3 world);
    // The vehicle speed of the game, map units per second; 1 without a game manager.
    // NOTE: a speed of 0 or less (or not a number) would turn a drive into an endless
    // time: it is logged once and 1 is used instead.
    static float VehicleSpeed();

    // The place with this index, or null (with an error line) for an index outside
    // the places.
    MapLocation* GetMapLocation(int32_t index) const;
    int32_t MapLocationCount() const { return static_cast<int32_t>(_mapLocations.size()); }

    // The road route between two local positions: from `from` to its nearest road
    // point, along the road, then on to `to`; travelDistance is its whole length.
    // When the road cannot join them the route is empty and its length 0 (with an
    // error line).
    void CalculateRoute(engine::Vector3 from, engine::Vector3 to, std::vector<engine::Vector3>& route,
                        float& travelDistance) const;

    // World position of the rescue centre.
    engine::Vector3 RescueCentrePosition() const;

    // Makes the marker of an animal over its place.
    void CreateAnimalButton(const std::shared_ptr<AnimalData>& animal);
    // Gives the animal a free place whose drive fits its MaxTravelTime when one can
    // be drawn. False (with an error line) when the map has no places.
    bool AssignMapLocation(const std::shared_ptr<AnimalData>& animal);

    // Points the map camera at a target (the first animal's place, the vehicle).
    void FollowWithCamera(engine::Transform* target);

    // Scene wiring.
    void SetRescueCentre(engine::Transform* centre) { _rescueCentrePosition = centre; }
    void SetCanvas(engine::SceneObject* canvas) { _canvas = canvas; }
    // Makes a marker under the canvas: the marker template.
    void SetAnimalButtonTemplate(std::function<engine::SceneObject*(engine::SceneObject* parent)> factory) {
        _animalButtonTemplate = std::move(factory);
    }

    const std::vector<engine::Ref<MapLocation>>& MapLocations() const { return _mapLocations; }
    // The start-up has placed the animals.
    bool IsStarted() const { return _started; }

    engine::Ref<RoadPoint> RescueCentreRoadPoint;
    engine::Ref<CameraController> Camera;
    engine::Ref<RescueVehicleController> RescueVehicle;
    // The rescue centre's marker, refreshed after start-up and each animal event.
    engine::Ref<RescueCentreButton> RescueCentreMarker;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void OnNewAnimalCreated(const NewAnimalCreated& e);
    void OnAnimalStatusUpdated(const AnimalStatusUpdated& e);
    // The animal's place, given anew when its index is unset or stale; null when
    // the map has no places.
    MapLocation* PlaceOf(const std::shared_ptr<AnimalData>& animal);
    // Gives the animal to the vehicle when it needs the vehicle, else releases the
    // vehicle if it served this animal.
    void UpdateVehicle(const std::shared_ptr<AnimalData>& animal);
    void UpdateMarkers();
    std::vector<RoadPoint*> RoadPoints() const;

    engine::Ref<engine::SceneObject> _canvas;
    engine::Ref<engine::Transform> _rescueCentrePosition;
    std::function<engine::SceneObject*(engine::SceneObject*)> _animalButtonTemplate;
    std::vector<engine::Ref<MapLocation>> _mapLocations;
    bool _started = false;
};

} // namespace wildmend
