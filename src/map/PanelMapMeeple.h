#pragma once
// The map's guide character: the driver welcomes a new player once, and after
// every animal event speaks in a speech bubble about the one animal that most
// needs attention. Lines pop in after the previous bubble has faded out and
// are held for a time that grows with their length.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animals/records/AnimalData.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "flow/MeeplePanel.h"
#include "foundation/GameEvents.h"

namespace engine {
class Image;
class Text;
class UiGroup;
class UiRect;
} // namespace engine

namespace wildmend {

class PanelMapMeeple : public MeeplePanel {
public:
    // Real seconds after the first frame before the first check.
    static constexpr float FIRST_CHECK_DELAY = 0.25f;
    // Seconds into a line's show: the speech sound, the pop, the fade-in.
    static constexpr float SOUND_DELAY = 0.3f;
    static constexpr float POP_DELAY = 0.42f;
    static constexpr float FADE_IN_DELAY = 0.5f;
    static constexpr float TEXT_DELAY = 0.3f;

    // Scene settings, read when the component is created.
    engine::Ref<engine::Image> ImgMeeple;
    std::vector<MeepleData> Meeples;
    engine::Ref<engine::UiGroup> Bubble;
    engine::Ref<engine::UiRect> BubbleRect;
    engine::Ref<engine::Text> TxtMeeple;

    // Decides whether to speak and what.
    void CheckMeeplesToShow();
    // Stops a running show and shows this line.
    void ShowMeeple(RcMeepleType meepleType, std::string text, std::function<void()> onComplete);
    void HideMeeple();
    void FadeMeeple(bool fadeIn, float delay, float duration, std::function<void()> onComplete);
    void TweenBump(engine::UiRect* rectT, float delay, engine::Vector3 start, engine::Vector3 mid,
                   engine::Vector3 end, float duration, std::function<void()> onComplete);

    MeepleTextState CurrentMeepleTextState() const { return _currentMeepleTextState; }
    const std::shared_ptr<AnimalData>& ShowingAnimal() const { return _showingAnimal; }
    // Who speaks the current line (Null before the first).
    RcMeepleType Speaker() const { return _speaker; }
    std::string Line() const;
    bool IsFadingInOut() const { return _isFadingInOut; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnNewAnimalCreated(const NewAnimalCreated& e);
    void OnAnimalStatusUpdated(const AnimalStatusUpdated& e);
    void Speak(const std::shared_ptr<AnimalData>& mark, std::string_view line, const AnimalData* named);
    engine::Routine ShowMeepleRoutine(RcMeepleType meepleType, std::string text, std::function<void()> onComplete);
    engine::Routine PlayMeepleText(float delay, std::string text, std::function<void()> onComplete);
    float Alpha() const;
    void SetAlpha(float alpha);

    MeepleTextState _currentMeepleTextState = MeepleTextState::Idle;
    engine::RoutineHandle _lineTimer;
    engine::RoutineHandle _showRoutine;
    engine::TweenHandle _tweenFadeMeeple;
    engine::TweenHandle _tweenPop;
    std::shared_ptr<AnimalData> _showingAnimal;
    RcMeepleType _speaker = RcMeepleType::Null;
    bool _isFadingInOut = false;
};

} // namespace wildmend
