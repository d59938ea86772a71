#pragma once
// The map screen's interface, over the 3D world: the markers, the panel with
// the gold counter and the ways to the other screens, the driver's speech
// bubble, the rescue and rewards popups and the ambient sound emitters.
//
// Stable names: "AnimalMarker<id>", "RescueCentreMarker", "GoldCounter",
// "CoinButton", "MenuButton", "SettingsToggle", "SoundToggle", "MusicToggle",
// "NewAnimalButton", "RescueCentreButton" (with "RescueCentreBadge"),
// "LevelButton", "MergeButton", "ShopButton", "MeepleBubble", "RescuePopup"
// ("RescueButton", "RescueCloseButton"), "RewardsPopup" ("CollectButton",
// "RewardsCloseButton", "RewardSlot0".."RewardSlot2"), "FlyingReward".
namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace wildmend {

class MapController;
class RescueVehicleController;

void BuildMapInterface(engine::Scene& scene, MapController* controller, RescueVehicleController* vehicle);
// The ambient emitters of the map (birds, wind, water) under the world.
void BuildMapAmbience(engine::SceneObject* world);

} // namespace wildmend
