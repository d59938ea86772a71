#pragma once
// Says once what the merge puzzle's coins are for: the first time the player
// has any, a line shows under the coins for a few seconds. Kept in the
// preference store, so it is said once per save.
#include "engine/core/Ref.h"
#include "foundation/ComponentKOV.h"

namespace engine {
class SceneObject;
}

namespace wildmend {

class MergeCoinsTip : public ComponentKOV {
public:
    static constexpr const char* SHOWN_KEY = "MergeCoinsTipShown";
    static constexpr float SECONDS = 6.0f;

    // Scene settings.
    engine::Ref<engine::SceneObject> Tip;

    bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    bool _said = false;
    double _hideAt = -1;
};

} // namespace wildmend
