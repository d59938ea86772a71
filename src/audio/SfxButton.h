#pragma once
// The sound-effects button: its state is kept under "Sfx" (1 on, the default;
// anything else off) and each state has its own mix and icon.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class AudioMixerSnapshot;
class Image;
} // namespace engine

namespace wildmend {

class SfxButton : public engine::Component {
public:
    static constexpr const char* KEY = "Sfx";

    struct State {
        std::shared_ptr<engine::AudioMixerSnapshot> snapshot;
        engine::Sprite sprite;
    };

    engine::Ref<engine::Image> icon;
    State sfxOn, sfxOff;

    static bool IsOn();
    static void SetIsOn(bool on);

    void UpdateState();
    void ChangeState();

protected:
    void Start() override;
};

} // namespace wildmend
