#pragma once
// The map's level path: every tile-matching level in order with its best
// stars, the next level never won marked and those after it locked. A won
// level can be played again for more stars. Playing is handed to the scene
// (PlayLevel), which starts the level for no animal.
#include <array>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "foundation/ComponentKOV.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

class PopupLevelPath : public ComponentKOV {
public:
    static constexpr int MAX_STARS = 3;
    static constexpr const char* LEVEL_PREFIX = "LevelPathLevel";

    struct Slot {
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::Text> Number;
        engine::Ref<engine::SceneObject> Lock;
        engine::Ref<engine::SceneObject> NextMark;
        std::array<engine::Ref<engine::Image>, MAX_STARS> Stars;
    };

    // Scene settings: one slot per level, in order; the veil and window.
    std::vector<Slot> Slots;
    engine::Ref<engine::SceneObject> Content;
    engine::Ref<engine::Text> PlayLabel;
    std::function<void(int level)> PlayLevel;

    void Open();
    void Close();
    bool IsOpen() const;
    // A level's button: plays it unless it is locked.
    void OnLevelPressed(int level);
    // Plays the next level never won (the last level once all are won).
    void OnPlayPressed();
    // The next level never won; the level count when every one is.
    int NextLevel() const;
    bool IsLocked(int level) const { return level > NextLevel(); }
    // Fills the slots from the stored stars.
    void Refresh();

    nlohmann::ordered_json Dump() const;

protected:
    void Awake() override;
};

} // namespace wildmend
