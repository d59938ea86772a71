/*
 * Runs the speech bubble as a chain of routines and tweens. ShowLine fades the previous line out,
 * fills the hidden bubble, fades and pops it in, and then starts PlayMeepleText, which holds the
 * line and reports its end. Routine and fades meet in _isFadingInOut: it is raised before a fade
 * begins and lowered by the fade's completion, while the routine polls it frame by frame. The
 * group's alpha alone decides whether the bubble counts as shown.
 */
#include "flow/MeeplePanel.h"

#include <utility>

#include "audio/GuiSound.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "foundation/Constant.h"

namespace wildmend {

void MeeplePanel::MeepleData::Shuffle() {
    const int n = static_cast<int>(SprVariants.size());
    if (n <= 0) return;
    // The upper bound is exclusive: with 2 variants r is -1, 0 or 1, and -1 keeps the current
    // picture. Swapping puts the old picture into the variant's slot, so none is lost.
    const int r = engine::Random::Range(-1, n);
    if (r >= 0) std::swap(SprMeeple, SprVariants[static_cast<size_t>(r)]);
}

std::string_view MeeplePanel::MeepleName(RcMeepleType type) {
    switch (type) {
    case RcMeepleType::Admin: return "Admin";
    case RcMeepleType::Nurse: return "Nurse";
    case RcMeepleType::Vet: return "Vet";
    case RcMeepleType::Driver: return "Driver";
    default: return "";
    }
}

size_t MeeplePanel::CharacterCount(std::string_view text) {
    size_t characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "né" is three bytes but
    // counts as 2.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return characters;
}

void MeeplePanel::Awake() {
    // The map holds copies, so shuffling leaves the scene's list as it was; for a type listed
    // twice the first entry stays.
    for (const MeepleData& data : _meeples) _dictMeeples.try_emplace(data.Type, data);
}

void MeeplePanel::Start() { SetAlpha(0); }

void MeeplePanel::OnDestroy() {
    StopAllRoutines();
    _showRoutine = {};
    _lineTimer = {};
    _tweenFadeMeeple.Cancel();
    _pop.Cancel();
}

engine::Sprite MeeplePanel::GetMeepleSprite(RcMeepleType type) {
    auto it = _dictMeeples.find(type);
    if (it == _dictMeeples.end()) {
        DisplayOutput("GetMeepleSprite: meeple type not found!", true);
        return {};
    }
    it->second.Shuffle();
    return it->second.SprMeeple;
}

float MeeplePanel::Alpha() const {
    const engine::UiGroup* group = _bubbleGroup.Get();
    return group ? group->Alpha : 0.0f;
}

void MeeplePanel::SetAlpha(float alpha) {
    if (engine::UiGroup* group = _bubbleGroup.Get()) group->Alpha = alpha;
}

bool MeeplePanel::Shown() const { return Alpha() > 0; }

MeeplePanel::RcMeepleType MeeplePanel::Speaker() const { return Shown() ? _speaker : RcMeepleType::Null; }

std::string MeeplePanel::Line() const {
    const engine::Text* text = _txtMeeple.Get();
    return Shown() && text ? text->GetText() : std::string();
}

// Ends just the show routine; a line already held by _lineTimer and tweens already begun run on.
void MeeplePanel::StopShow() {
    if (_showRoutine) StopRoutine(_showRoutine);
    _showRoutine = {};
}

void MeeplePanel::StartShow(engine::Routine show) {
    StopShow();
    if (!IsActiveAndEnabled()) return;
    _showRoutine = StartRoutine(std::move(show));
}

engine::Routine MeeplePanel::ShowLine(RcMeepleType meepleType, std::string text, float fadeInDelay,
                                      std::function<void()> onComplete) {
    // Cleared first because HideMeeple leaves the flag alone when nothing is shown, and a value
    // left by an interrupted show could hold up the wait below.
    _isFadingInOut = false;
    HideMeeple();
    while (_isFadingInOut) co_await engine::NextFrame{};

    // Changed only after the fade-out, so Speaker() still names the old guide while the old line
    // is fading.
    _speaker = meepleType;
    if (engine::Image* picture = _imgMeeple.Get()) picture->SetSprite(GetMeepleSprite(meepleType));
    if (engine::Text* label = _txtMeeple.Get()) label->SetText("");
    if (engine::UiRect* rect = _bubbleRect.Get()) rect->LocalScale = engine::Vector3::zero;
    _isFadingInOut = true;
    FadeMeeple(true, fadeInDelay, Constant::FADE_SPEECH_BUBBLE, [this] {
        _isFadingInOut = false;
        _tweenFadeMeeple = {};
    });
    PlayGuiSound(AudioIdentifier::SpeechBubble, SOUND_DELAY);
    if (engine::Text* label = _txtMeeple.Get()) label->SetText(text);
    TweenBump(_bubbleRect.Get(), POP_DELAY, engine::Vector3::zero, engine::Vector3::one * 1.2f, engine::Vector3::one,
              Constant::SCALE_OUT_SPEECH_BUBBLE, [this] { _pop = {}; });
    while (_isFadingInOut) co_await engine::NextFrame{};

    // The previous line's hold may have run on through both fades; stopping it here keeps its
    // onComplete from running during this line.
    if (_lineTimer) StopRoutine(_lineTimer);
    _lineTimer = StartRoutine(PlayMeepleText(TEXT_DELAY, std::move(text), [this, onComplete = std::move(onComplete)] {
        _currentMeepleTextState = MeepleTextState::Idle;
        _lineTimer = {};
        if (onComplete) onComplete();
    }));
}

engine::Routine MeeplePanel::PlayMeepleText(float delay, std::string text, std::function<void()> onComplete) {
    co_await engine::WaitForSeconds{delay};
    _currentMeepleTextState = MeepleTextState::Playing;
    // One wait of the whole length: a wait per character would drift by a frame each.
    const float hold = Constant::MEEPLE_TEXT_TICKER_DELAY * static_cast<float>(CharacterCount(text));
    // An empty text has no hold and goes straight to AtEnd.
    if (hold > 0) co_await engine::WaitForSeconds{hold};
    _currentMeepleTextState = MeepleTextState::AtEnd;
    if (onComplete) onComplete();
}

void MeeplePanel::HideMeeple() {
    if (!Shown()) return;
    engine::UiRect* rect = _bubbleRect.Get();
    // Starts from the present scale so that a pop cut short does not jump. Middle and end are both
    // zero, so the visible shrink takes only the first half of the duration.
    TweenBump(rect, POP_DELAY, rect ? rect->LocalScale : engine::Vector3::one, engine::Vector3::zero,
              engine::Vector3::zero, Constant::SCALE_OUT_SPEECH_BUBBLE, [this] { _pop = {}; });
    _isFadingInOut = true;
    FadeMeeple(false, 0, Constant::FADE_SPEECH_BUBBLE, [this] {
        _isFadingInOut = false;
        _tweenFadeMeeple = {};
    });
}

void MeeplePanel::FadeMeeple(bool fadeIn, float delay, float duration, std::function<void()> onComplete) {
    engine::UiGroup* group = _bubbleGroup.Get();
    // A running fade wins: the new request is dropped together with its onComplete. A show waiting
    // on _isFadingInOut is then released by the completion of the fade already running.
    if (!group || _tweenFadeMeeple.IsTweening()) return;
    const float target = fadeIn ? 1.0f : 0.0f;
    engine::Ref<engine::UiGroup> ref(group);
    engine::Ref<MeeplePanel> self(this);
    _tweenFadeMeeple = engine::Tween::Alpha(group, target, duration)
                           .SetFrom(fadeIn ? 0.0f : group->Alpha)
                           .SetDelay(delay)
                           .SetEase(engine::Ease::InCubic)
                           .SetCompleteOnOwnerDestroyed(true)
                           .SetOnComplete([ref, self, target, onComplete = std::move(onComplete)] {
                               if (engine::UiGroup* g = ref.Get()) g->Alpha = target;
                               if (onComplete && self) onComplete();
                           });
}

void MeeplePanel::TweenBump(engine::UiRect* rect, float delay, engine::Vector3 start, engine::Vector3 mid,
                            engine::Vector3 end, float duration, std::function<void()> onComplete) {
    if (!rect) return;
    _pop.Cancel();
    // Set at once, because the tween first waits out its delay.
    rect->LocalScale = start;
    engine::Ref<engine::UiRect> ref(rect);
    engine::Ref<MeeplePanel> self(this);
    auto finish = [ref, self, end, onComplete = std::move(onComplete)] {
        if (engine::UiRect* r = ref.Get()) r->LocalScale = end;
        if (onComplete && self) onComplete();
    };
    // The duration is split evenly: with 0.4, the scale takes 0.2 seconds from start to mid and
    // 0.2 from mid to end.
    _pop = engine::Tween::Scale(rect, mid, duration * 0.5f)
               .SetFrom(start)
               .SetDelay(delay)
               .SetEase(engine::Ease::InCirc)
               .SetCompleteOnOwnerDestroyed(true)
               .SetOnComplete([self, ref, mid, end, duration, finish] {
                   engine::UiRect* r = ref.Get();
                   if (!r || !self) {
                       finish();
                       return;
                   }
                   // Stored in the same handle, so a later Cancel reaches the second half too.
                   self->_pop = engine::Tween::Scale(r, end, duration * 0.5f)
                                    .SetFrom(mid)
                                    .SetEase(engine::Ease::OutBack)
                                    .SetCompleteOnOwnerDestroyed(true)
                                    .SetOnComplete(finish);
               });
}

} // namespace wildmend
