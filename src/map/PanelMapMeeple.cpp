/*
 * Chooses what the driver says and runs the bubble that says it. Events and the delayed first
 * check lead to CheckMeeplesToShow, which picks at most one line and hands it through Speak or
 * directly to ShowMeeple. The show routine fades out the old bubble, brings in the new one and
 * then starts a timer that holds the line. _isFadingInOut links the routine to the tweens: it is
 * set before a fade starts and cleared by that fade's completion, and the routine waits on it
 * frame by frame.
 */
#include "map/PanelMapMeeple.h"

#include "animals/AnimalManager.h"
#include "audio/GuiSound.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "flow/GameManager.h"
#include "foundation/Constant.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "foundation/Strings.h"
#include "map/RescueVehicleController.h"

namespace wildmend {

namespace {
using Lines = Strings::Game::MapMeeples;
} // namespace

void PanelMapMeeple::Awake() {
    auto& events = Events::Instance();
    events.AddListener<NewAnimalCreated>(this, &PanelMapMeeple::OnNewAnimalCreated, false);
    events.AddListener<AnimalStatusUpdated>(this, &PanelMapMeeple::OnAnimalStatusUpdated, false);
    KeepMeeples(Meeples);
}

void PanelMapMeeple::Start() {
    // HideMeeple takes an alpha of 0 to mean that no bubble is up, so the first line appears
    // without waiting for a fade-out.
    SetAlpha(0);
    StartRoutine(Helper::DelayThenComplete(FIRST_CHECK_DELAY, [this] { CheckMeeplesToShow(); }));
}

void PanelMapMeeple::OnDestroy() {
    // Routines and tweens are stopped before the quitting check, because their callbacks hold a
    // plain pointer to this object and must not run after it is gone.
    StopRoutine(_showRoutine);
    StopRoutine(_lineTimer);
    _tweenFadeMeeple.Cancel();
    _tweenPop.Cancel();
    if (_isAppQuiting) return;
    auto& events = Events::Instance();
    events.RemoveListener<NewAnimalCreated>(this, &PanelMapMeeple::OnNewAnimalCreated);
    events.RemoveListener<AnimalStatusUpdated>(this, &PanelMapMeeple::OnAnimalStatusUpdated);
}

void PanelMapMeeple::OnNewAnimalCreated(const NewAnimalCreated&) { CheckMeeplesToShow(); }

void PanelMapMeeple::OnAnimalStatusUpdated(const AnimalStatusUpdated& e) {
    // The line about this animal may no longer fit its new status, so the bubble goes even if the
    // check below finds nothing to say.
    if (_showingAnimal && _showingAnimal == e.Animal) HideMeeple();
    CheckMeeplesToShow();
}

std::string PanelMapMeeple::Line() const { return TxtMeeple ? TxtMeeple->GetText() : std::string(); }

float PanelMapMeeple::Alpha() const { return Bubble ? Bubble->Alpha : 0.0f; }

void PanelMapMeeple::SetAlpha(float alpha) {
    if (Bubble) Bubble->Alpha = alpha;
}

// A marked animal is flagged so that its line is not chosen again while the flag stays set. The
// two lines about animals in examination or surgery pass a null mark: they flag nobody, can be
// repeated, and leave _showingAnimal as it was. The named animal only supplies the type put into
// the text.
void PanelMapMeeple::Speak(const std::shared_ptr<AnimalData>& mark, std::string_view line, const AnimalData* named) {
    if (mark) {
        _showingAnimal = mark;
        mark->MapMeepleShown = true;
    }
    std::string text = named ? Strings::Format(line, ToString(named->Type)) : std::string(line);
    ShowMeeple(RcMeepleType::Driver, std::move(text), nullptr);
}

void PanelMapMeeple::CheckMeeplesToShow() {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (game && !game->OnboardingShown) {
        // Set before the line is shown, so the next check goes on to the animals. Returning here
        // keeps the welcome from being replaced at once by an animal's line.
        game->OnboardingShown = true;
        ShowMeeple(RcMeepleType::Driver, std::string(Lines::Onboarding()), nullptr);
        return;
    }
    if (!AnimalManager::Exists()) return;
    const bool free = RescueVehicleController::IsAvailable();
    std::shared_ptr<AnimalData> waiting;
    // The first animal in list order that meets its case's conditions wins, whatever its status;
    // there is no ranking between the statuses that speak at once.
    for (const auto& animal : AnimalManager::Instance()->Animals()) {
        if (!animal) continue;
        const bool unspoken = !animal->MapMeepleShown;
        const bool timer = animal->StatusTimerActive;
        switch (animal->Status) {
        case AnimalStatus::Idle:
            // Idle and recovery lines also wait for a free vehicle. An animal passed over here is
            // not flagged, so a later check can still speak about it.
            if (free && unspoken) return Speak(animal, Lines::AnimalIdle(), animal.get());
            break;
        case AnimalStatus::WaitingRescue:
            if (!timer && unspoken) return Speak(animal, Lines::AnimalWaitingRescue(), animal.get());
            break;
        case AnimalStatus::InReception:
            if (unspoken) return Speak(animal, Lines::AnimalInReception(), animal.get());
            break;
        case AnimalStatus::InRecovery:
            if (!timer && free && unspoken) return Speak(animal, Lines::AnimalInRecovery(), animal.get());
            break;
        case AnimalStatus::InExamination:
        case AnimalStatus::InSurgery:
            if (timer) break;
            // The first untimed animal in examination or surgery is only remembered, and a second
            // one ends the scan with the plural line. With one in surgery followed by an unspoken
            // idle animal and a free vehicle, the idle line wins; with two in surgery listed
            // before it, the plural line does.
            if (!waiting) {
                waiting = animal;
                break;
            }
            return Speak(nullptr, Lines::AnimalsInRescueCentre(), nullptr);
        case AnimalStatus::ReturningToNature:
            if (!timer && unspoken) return Speak(animal, Lines::AnimalReturnedToNature(), animal.get());
            break;
        default:
            break;
        }
    }
    // Reached only when no other animal had a line of its own.
    if (waiting) Speak(nullptr, Lines::AnimalInRescueCentre(), waiting.get());
}

void PanelMapMeeple::ShowMeeple(RcMeepleType meepleType, std::string text, std::function<void()> onComplete) {
    // Only the show routine is stopped here; tweens already running go on, and the new routine
    // deals with them.
    StopRoutine(_showRoutine);
    _showRoutine = StartRoutine(ShowMeepleRoutine(meepleType, std::move(text), std::move(onComplete)));
}

engine::Routine PanelMapMeeple::ShowMeepleRoutine(RcMeepleType meepleType, std::string text,
                                                  std::function<void()> onComplete) {
    // Reset first because HideMeeple sets it again only when a bubble is visible. With nothing
    // visible the wait below is skipped.
    _isFadingInOut = false;
    HideMeeple();
    while (_isFadingInOut) co_await engine::NextFrame{};

    _speaker = meepleType;
    if (ImgMeeple) ImgMeeple->SetSprite(GetMeepleSprite(meepleType));
    if (TxtMeeple) TxtMeeple->SetText("");
    if (BubbleRect) BubbleRect->LocalScale = engine::Vector3::zero;
    _isFadingInOut = true;
    // The sound, pop and fade-in are all started in this frame and told apart by their delays:
    // sound at 0.3 s, pop at 0.42 s, fade at 0.5 s. The routine waits only for the fade.
    FadeMeeple(true, FADE_IN_DELAY, Constant::FADE_SPEECH_BUBBLE, [this] {
        _isFadingInOut = false;
        _tweenFadeMeeple = {};
    });
    PlayGuiSound(AudioIdentifier::SpeechBubble, SOUND_DELAY);
    if (TxtMeeple) TxtMeeple->SetText(text);
    TweenBump(BubbleRect.Get(), POP_DELAY, engine::Vector3::zero, {1.2f, 1.2f, 1}, engine::Vector3::one,
              Constant::SCALE_OUT_SPEECH_BUBBLE, [this] { _tweenPop = {}; });
    while (_isFadingInOut) co_await engine::NextFrame{};

    StopRoutine(_lineTimer);
    // The text is moved only now because the bubble needed it above. The hold runs as its own
    // routine, so the show routine ends here, and the caller's callback runs when the hold is
    // over.
    _lineTimer = StartRoutine(PlayMeepleText(TEXT_DELAY, std::move(text), [this, onComplete = std::move(onComplete)] {
        _currentMeepleTextState = MeepleTextState::Idle;
        _lineTimer = {};
        if (onComplete) onComplete();
    }));
}

// The strings are taken by value because the coroutine outlives the call that started it.
engine::Routine PanelMapMeeple::PlayMeepleText(float delay, std::string text, std::function<void()> onComplete) {
    co_await engine::WaitForSeconds{delay};
    if (TxtMeeple) TxtMeeple->SetText(text);
    _currentMeepleTextState = MeepleTextState::Playing;
    // One tick per character, each due from the start so frames do not stretch the hold.
    const double start = engine::Time::Now();
    // The ticks change nothing on screen; they only add up to the hold. Size counts bytes, so a
    // character stored in several bytes holds longer, and an empty text ends at once.
    for (size_t i = 1; i <= text.size(); ++i) {
        const double due = start + static_cast<double>(i) * Constant::MEEPLE_TEXT_TICKER_DELAY;
        const double left = due - engine::Time::Now();
        // A tick already due is skipped without waiting, so a long frame is caught up by the ticks
        // after it.
        if (left > 1e-6) co_await engine::WaitForSeconds{static_cast<float>(left)};
    }
    _currentMeepleTextState = MeepleTextState::AtEnd;
    if (onComplete) onComplete();
}

void PanelMapMeeple::HideMeeple() {
    if (!(Alpha() > 0)) return;
    // Shrinking starts from the present scale, so a bubble caught halfway through its pop does not
    // jump to full size first.
    const engine::Vector3 now = BubbleRect ? BubbleRect->LocalScale : engine::Vector3::one;
    TweenBump(BubbleRect.Get(), POP_DELAY, now, engine::Vector3::zero, engine::Vector3::zero,
              Constant::SCALE_OUT_SPEECH_BUBBLE, [this] { _tweenPop = {}; });
    _isFadingInOut = true;
    FadeMeeple(false, 0, Constant::FADE_SPEECH_BUBBLE, [this] {
        _isFadingInOut = false;
        _tweenFadeMeeple = {};
    });
}

void PanelMapMeeple::FadeMeeple(bool fadeIn, float delay, float duration, std::function<void()> onComplete) {
    // A running fade is never replaced: the new call is dropped along with its callback, and the
    // running fade's own callback clears the flag. That is why completion callbacks must empty the
    // handle.
    if (!Bubble || _tweenFadeMeeple.IsTweening()) return;
    const float from = fadeIn ? 0.0f : Alpha();
    const float to = fadeIn ? 1.0f : 0.0f;
    engine::Ref<PanelMapMeeple> self(this);
    _tweenFadeMeeple = engine::Tween::Value(this, from, to, duration)
                           .SetDelay(delay)
                           .SetEase(engine::Ease::InCubic)
                           .SetOnUpdate([self](float alpha) {
                               if (self) self->SetAlpha(alpha);
                           })
                           .SetOnComplete([self, to, onComplete = std::move(onComplete)] {
                               if (!self) return;
                               self->SetAlpha(to);
                               if (onComplete) onComplete();
                           });
}

// Scales in two halves, start to mid and then mid to end. A show goes from 0 to 1.2 and settles at
// 1; a hide has zero for both mid and end, so it has shrunk away by the end of the first half.
// Without a rectangle nothing runs, the callback included.
void PanelMapMeeple::TweenBump(engine::UiRect* rectT, float delay, engine::Vector3 start, engine::Vector3 mid,
                               engine::Vector3 end, float duration, std::function<void()> onComplete) {
    if (!rectT) return;
    // Two scale tweens on one rectangle would fight over it, so the earlier one is cancelled, and
    // its callback is not passed on.
    _tweenPop.Cancel();
    rectT->LocalScale = start;
    engine::Ref<engine::UiRect> rect(rectT);
    engine::Ref<PanelMapMeeple> self(this);
    _tweenPop = engine::Tween::Scale(rectT, mid, duration * 0.5f)
                    .SetFrom(start)
                    .SetDelay(delay)
                    .SetEase(engine::Ease::InCirc)
                    .SetOnComplete([self, rect, end, duration, onComplete = std::move(onComplete)]() mutable {
                        if (!self || !rect) return;
                        // The handle moves to the second half, so a cancel reaches whichever half
                        // is running.
                        self->_tweenPop = engine::Tween::Scale(rect.Get(), end, duration * 0.5f)
                                              .SetEase(engine::Ease::OutBack)
                                              .SetOnComplete([rect, end, onComplete = std::move(onComplete)] {
                                                  if (rect) rect->LocalScale = end;
                                                  if (onComplete) onComplete();
                                              });
                    });
}

} // namespace wildmend
