#pragma once
// The guide bubble that the map, the rescue centre and the treatment speak
// through: who may speak, the pictures each guide is shown with, and one way
// of showing a line (hide the previous one, fade and pop in, hold it for its
// length). Each panel keeps its own choice of lines and its fade-in delay.
//
// One behaviour for every bubble:
// - a line is held MEEPLE_TEXT_TICKER_DELAY per character (UTF-8 code point,
//   not byte), in one wait from the moment it counts, so frames do not stretch it;
// - a new pop or shrink replaces a running one (a shrink still running would
//   otherwise leave the next line at scale 0);
// - the fade's and the pop's completions run only while the panel lives, as
//   their tweens complete when the scene's bubble goes;
// - Speaker() and Line() are Null and empty while the bubble is hidden.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/ComponentKOV.h"

namespace engine {
class Image;
class Text;
class UiGroup;
class UiRect;
} // namespace engine

namespace wildmend {

class MeeplePanel : public ComponentKOV {
public:
    enum class RcMeepleType : int32_t { Admin = 0, Nurse = 1, Vet = 2, Driver = 3, NumTypes = 4, Null = -1 };
    enum class MeepleTextState : int32_t { Idle = 0, Playing = 1, AtEnd = 2, NumStates = 3, Null = -1 };

    // Seconds into a line's show: the speech sound and the pop.
    static constexpr float SOUND_DELAY = 0.3f;
    static constexpr float POP_DELAY = 0.42f;
    // The pause between the fade-in's end and the line's hold.
    static constexpr float TEXT_DELAY = 0.3f;

    struct MeepleData {
        RcMeepleType Type = RcMeepleType::Null;
        engine::Sprite SprMeeple;
        std::vector<engine::Sprite> SprVariants;
        // Swaps the picture with a uniformly chosen variant or keeps it: each of
        // the n + 1 pictures is equally likely to be shown next.
        void Shuffle();
    };

    // Scene settings, read when the component is created.
    engine::Ref<engine::Image> _imgMeeple;
    std::vector<MeepleData> _meeples;
    engine::Ref<engine::UiGroup> _bubbleGroup;
    engine::Ref<engine::UiRect> _bubbleRect;
    engine::Ref<engine::Text> _txtMeeple;

    // "" for Null.
    static std::string_view MeepleName(RcMeepleType type);
    // The characters of a UTF-8 text, which is what a line is held for.
    static size_t CharacterCount(std::string_view text);

    // The guide's picture for its next line; a guide without pictures is logged
    // and gets none.
    engine::Sprite GetMeepleSprite(RcMeepleType type);

    void HideMeeple();
    void FadeMeeple(bool fadeIn, float delay, float duration, std::function<void()> onComplete);
    void TweenBump(engine::UiRect* rect, float delay, engine::Vector3 start, engine::Vector3 mid, engine::Vector3 end,
                   float duration, std::function<void()> onComplete);
    engine::Routine PlayMeepleText(float delay, std::string text, std::function<void()> onComplete);

    // Who speaks (Null while the bubble is hidden) and the line shown.
    RcMeepleType Speaker() const;
    std::string Line() const;
    bool Shown() const;
    MeepleTextState TextState() const { return _currentMeepleTextState; }
    bool IsFadingInOut() const { return _isFadingInOut; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows one line: the previous one is hidden first, the new one fades in
    // after fadeInDelay, pops, and is held; onComplete runs when it was read.
    engine::Routine ShowLine(RcMeepleType meepleType, std::string text, float fadeInDelay,
                             std::function<void()> onComplete);
    void StopShow();
    void StartShow(engine::Routine show);

private:
    float Alpha() const;
    void SetAlpha(float alpha);

    std::map<RcMeepleType, MeepleData> _dictMeeples;
    MeepleTextState _currentMeepleTextState = MeepleTextState::Idle;
    engine::RoutineHandle _lineTimer;
    engine::RoutineHandle _showRoutine;
    engine::TweenHandle _tweenFadeMeeple;
    engine::TweenHandle _pop;
    RcMeepleType _speaker = RcMeepleType::Null;
    bool _isFadingInOut = false;
};

} // namespace wildmend
