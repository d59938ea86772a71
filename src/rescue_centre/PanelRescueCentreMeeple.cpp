/*
 * Turns the five room events into lines spoken in one shared speech bubble. Apart from the start
 * of surgery, which only hides the bubble, a handler drops the show in progress and starts
 * ShowMeeple. That routine fades the old bubble out, swaps picture and text, fades and pops the
 * bubble in, and starts a timer as long as the line takes to read. The timer's completion chains
 * what follows: a second speaker at reception, the map after the driver's farewell. The steps wait
 * for the fades through _isFadingInOut, which the fade completions clear.
 */
#include "rescue_centre/PanelRescueCentreMeeple.h"

#include "animals/records/AnimalData.h"
#include "audio/GuiSound.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "foundation/Constant.h"
#include "foundation/Events.h"
#include "foundation/Strings.h"

namespace wildmend {

namespace {

using Lines = Strings::Game::RescueCentreMeeples;

// Draw(40) holds for draws 0 to 39 and fails from 40 up, so the argument is roughly a percentage.
bool Draw(int below) {
    return engine::Random::Range(0, 100) < below;
}

} // namespace

void PanelRescueCentreMeeple::Awake() {
    auto& bus = Events::Instance();
    bus.AddListener<RcReceptionEvent>(this, &PanelRescueCentreMeeple::OnRcReceptionEvent, false);
    bus.AddListener<RcExaminationEvent>(this, &PanelRescueCentreMeeple::OnRcExaminationEvent, false);
    bus.AddListener<RcSurgeryEvent>(this, &PanelRescueCentreMeeple::OnRcSurgeryEvent, false);
    bus.AddListener<RcRecoveryEvent>(this, &PanelRescueCentreMeeple::OnRcRecoveryEvent, false);
    bus.AddListener<RcRescueVehicleStartedEvent>(this, &PanelRescueCentreMeeple::OnRcRescueVehicleEvent, false);
    KeepMeeples(_meeples);
}

void PanelRescueCentreMeeple::Start() {
    // HideMeeple and Speaker read visibility from this alpha, so at 0 the first show has nothing
    // to fade out.
    if (engine::UiGroup* group = _bubbleGroup.Get()) group->Alpha = 0;
}

void PanelRescueCentreMeeple::OnDestroy() {
    StopAllRoutines();
    _showRoutine = {};
    _lineTimer = {};
    if (_isAppQuiting) return;
    auto& bus = Events::Instance();
    bus.RemoveListener<RcReceptionEvent>(this, &PanelRescueCentreMeeple::OnRcReceptionEvent);
    bus.RemoveListener<RcExaminationEvent>(this, &PanelRescueCentreMeeple::OnRcExaminationEvent);
    bus.RemoveListener<RcSurgeryEvent>(this, &PanelRescueCentreMeeple::OnRcSurgeryEvent);
    bus.RemoveListener<RcRecoveryEvent>(this, &PanelRescueCentreMeeple::OnRcRecoveryEvent);
    bus.RemoveListener<RcRescueVehicleStartedEvent>(this, &PanelRescueCentreMeeple::OnRcRescueVehicleEvent);
}

PanelRescueCentreMeeple::RcMeepleType PanelRescueCentreMeeple::Speaker() const {
    engine::UiGroup* group = _bubbleGroup.Get();
    return group && group->Alpha > 0 ? _speaker : RcMeepleType::Null;
}

std::string PanelRescueCentreMeeple::Line() const {
    engine::Text* text = _txtMeeple.Get();
    return Speaker() != RcMeepleType::Null && text ? text->GetText() : std::string();
}

// Ends the ShowMeeple routine alone; fades and pops already started run on, and the next
// ShowMeeple has to reckon with them.
void PanelRescueCentreMeeple::StopShow() {
    if (_showRoutine) StopRoutine(_showRoutine);
    _showRoutine = {};
}

void PanelRescueCentreMeeple::Show(RcMeepleType type, RcZone zone, const std::shared_ptr<AnimalData>& animal,
                                   bool entering, std::function<void()> onComplete) {
    std::string name = animal ? std::string(ToString(animal->Type)) : std::string();
    // While inactive nothing starts and onComplete is dropped, so a chained speaker or screen
    // change does not happen either.
    if (!IsActiveAndEnabled()) return;
    _showRoutine = StartRoutine(ShowMeeple(type, zone, std::move(name), entering, std::move(onComplete)));
}

void PanelRescueCentreMeeple::OnRcReceptionEvent(const RcReceptionEvent& e) {
    StopShow();
    std::shared_ptr<AnimalData> animal = e.Animal;
    bool entering = e.IsStartEvent;
    // Animal and flag are captured by value: the second Show runs only after the driver's line has
    // had its reading time, long after the handler returned.
    Show(RcMeepleType::Driver, RcZone::Reception, animal, entering, [this, animal, entering] {
        Show(RcMeepleType::Admin, RcZone::Reception, animal, entering);
    });
}

void PanelRescueCentreMeeple::OnRcExaminationEvent(const RcExaminationEvent& e) {
    StopShow();
    Show(RcMeepleType::Nurse, RcZone::ExaminationRoom, e.Animal, e.IsStartEvent);
}

void PanelRescueCentreMeeple::OnRcSurgeryEvent(const RcSurgeryEvent& e) {
    StopShow();
    // Going into surgery has no line, so this room speaks through its Post lines alone.
    if (e.IsStartEvent) {
        HideMeeple();
        return;
    }
    Show(Draw(40) ? RcMeepleType::Nurse : RcMeepleType::Vet, RcZone::Surgery, e.Animal, false);
}

void PanelRescueCentreMeeple::OnRcRecoveryEvent(const RcRecoveryEvent& e) {
    StopShow();
    Show(Draw(70) ? RcMeepleType::Nurse : RcMeepleType::Vet, RcZone::Recovery, e.Animal, e.IsStartEvent);
}

void PanelRescueCentreMeeple::OnRcRescueVehicleEvent(const RcRescueVehicleStartedEvent& e) {
    StopShow();
    Show(RcMeepleType::Driver, RcZone::RescueVehicle, e.Animal, e.IsStartEvent, [] {
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMapEvent();
    });
}

std::string PanelRescueCentreMeeple::GetRandomMeepleText(RcZone zone, RcMeepleType type, const std::string& animal,
                                                         bool enteringZone) {
    std::string_view line;
    switch (zone) {
    case RcZone::ExaminationRoom:
        if (type == RcMeepleType::Vet)
            line = enteringZone ? Lines::VetExaminationPre() : Lines::VetExaminationPost();
        else
            line = enteringZone ? Lines::NurseExaminationPre() : Lines::NurseExaminationPost();
        break;
    case RcZone::Surgery:
        if (type == RcMeepleType::Vet)
            line = enteringZone ? Lines::VetSurgeryPre() : Lines::VetSurgeryPost();
        else
            line = enteringZone ? Lines::NurseSurgeryPre() : Lines::NurseSurgeryPost();
        break;
    case RcZone::Recovery:
        if (enteringZone)
            line = Lines::NurseRecoveryPre();
        else
            line = Draw(50) ? Lines::AdminRecoveryPost01() : Lines::AdminRecoveryPost02();
        break;
    case RcZone::RescueVehicle:
        line = Lines::DriverLeaves();
        break;
    // Reception lands here; its line depends on the speaker only, not on entering or leaving.
    default:
        line = type == RcMeepleType::Admin ? Lines::AdminWelcome() : Lines::DriverArrives();
        break;
    }
    return Strings::Format(line, animal);
}

// Name and callback are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
engine::Routine PanelRescueCentreMeeple::ShowMeeple(RcMeepleType meepleType, RcZone zone, std::string animal,
                                                    bool enteringZone, std::function<void()> onComplete) {
    // Cleared first because HideMeeple leaves it untouched when the bubble is already hidden; a
    // flag left up by a stopped show would then hold the loop below.
    _isFadingInOut = false;
    HideMeeple();
    while (_isFadingInOut) co_await engine::NextFrame{};
    if (engine::Image* picture = _imgMeeple.Get()) picture->SetSprite(GetMeepleSprite(meepleType));
    _speaker = meepleType;
    if (engine::Text* text = _txtMeeple.Get()) text->SetText("");
    if (engine::UiRect* rect = _bubbleRect.Get()) rect->LocalScale = engine::Vector3::zero;
    // Raised before the fade, whose completion lowers it. If FadeMeeple refuses because another
    // fade still runs, that one's completion lowers it instead, as both do the same.
    _isFadingInOut = true;
    FadeMeeple(true, 0.25f, Constant::FADE_SPEECH_BUBBLE, [this] {
        _isFadingInOut = false;
        _tweenFadeMeeple = {};
    });
    PlayGuiSound(AudioIdentifier::SpeechBubble, 0.3f);
    std::string line = GetRandomMeepleText(zone, meepleType, animal, enteringZone);
    if (engine::Text* text = _txtMeeple.Get()) text->SetText(line);
    // NOTE: the shrink of the previous line may still run here; left alone it
    // would refuse this pop and the new line would stay at scale 0.
    if (_pop.IsTweening()) _pop.Cancel();
    _pop = {};
    TweenBump(_bubbleRect.Get(), 0.42f, engine::Vector3::zero, engine::Vector3::one * 1.2f, engine::Vector3::one,
              Constant::SCALE_OUT_SPEECH_BUBBLE, nullptr);
    while (_isFadingInOut) co_await engine::NextFrame{};
    // An earlier line's timer must not run on: its completion would reset the text state and start
    // its own follow-up in the middle of this line.
    if (_lineTimer) StopRoutine(_lineTimer);
    _lineTimer = StartRoutine(PlayMeepleText(0.3f, line, [this, onComplete] {
        _currentMeepleTextState = MeepleTextState::Idle;
        // Cleared before onComplete, which may start the next show, so that show finds no handle
        // of this finished timer.
        _lineTimer = {};
        if (onComplete) onComplete();
    }));
}

void PanelRescueCentreMeeple::HideMeeple() {
    engine::UiGroup* group = _bubbleGroup.Get();
    if (!group || group->Alpha <= 0) return;
    engine::UiRect* rect = _bubbleRect.Get();
    TweenBump(rect, 0.42f, rect ? rect->LocalScale : engine::Vector3::one, engine::Vector3::zero, engine::Vector3::zero,
              Constant::SCALE_OUT_SPEECH_BUBBLE, [this] { _pop = {}; });
    _isFadingInOut = true;
    FadeMeeple(false, 0, Constant::FADE_SPEECH_BUBBLE, [this] {
        _isFadingInOut = false;
        _tweenFadeMeeple = {};
    });
}

void PanelRescueCentreMeeple::FadeMeeple(bool fadeIn, float delay, float duration, std::function<void()> onComplete) {
    engine::UiGroup* group = _bubbleGroup.Get();
    // One fade at a time: a second request is refused, not queued, and its onComplete never runs.
    if (!group || _tweenFadeMeeple.IsTweening()) return;
    const float target = fadeIn ? 1.0f : 0.0f;
    engine::Ref<engine::UiGroup> ref(group);
    // NOTE: the tween completes when the group goes with the scene, and this
    // component may be gone by then: its completions run only while it lives.
    engine::Ref<PanelRescueCentreMeeple> self(this);
    _tweenFadeMeeple = engine::Tween::Alpha(group, target, duration)
                           .SetFrom(fadeIn ? 0.0f : group->Alpha)
                           .SetDelay(delay)
                           .SetEase(engine::Ease::InCubic)
                           .SetCompleteOnOwnerDestroyed(true)
                           .SetOnComplete([ref, self, target, onComplete] {
                               // Alpha above 0 counts as visible, so a fade-out has to land on
                               // exactly 0.
                               if (engine::UiGroup* g = ref.Get()) g->Alpha = target;
                               if (onComplete && self) onComplete();
                           });
}

// Two tweens in a row, each half the duration: start to mid, then mid to end. A show goes 0, 1.2,
// 1. A hide reaches 0 in the first half and only idles through the second, so _pop stays busy
// after the bubble has shrunk.
void PanelRescueCentreMeeple::TweenBump(engine::UiRect* rect, float delay, engine::Vector3 start, engine::Vector3 mid,
                                        engine::Vector3 end, float duration, std::function<void()> onComplete) {
    if (!rect || _pop.IsTweening()) return;
    rect->LocalScale = start;
    engine::Ref<engine::UiRect> ref(rect);
    engine::Ref<PanelRescueCentreMeeple> self(this);
    auto finish = [ref, self, end, onComplete] {
        if (engine::UiRect* r = ref.Get()) r->LocalScale = end;
        if (onComplete && self) onComplete();
    };
    _pop = engine::Tween::Scale(rect, mid, duration * 0.5f)
               .SetFrom(start)
               .SetDelay(delay)
               .SetEase(engine::Ease::InCirc)
               .SetCompleteOnOwnerDestroyed(true)
               .SetOnComplete([self, ref, mid, end, duration, finish] {
                   engine::UiRect* r = ref.Get();
                   // With either one gone there is no second half, but finish settles what is
                   // left: the end scale if the rectangle lives, the callback if the component
                   // does.
                   if (!r || !self) {
                       finish();
                       return;
                   }
                   // The handle moves on to the second half, so IsTweening and Cancel keep
                   // covering the bump.
                   self->_pop = engine::Tween::Scale(r, end, duration * 0.5f)
                              .SetFrom(mid)
                              .SetEase(engine::Ease::OutBack)
                              .SetCompleteOnOwnerDestroyed(true)
                              .SetOnComplete(finish);
               });
}

// Only measures reading time; the whole text is on the label before this starts. The callback
// given by ShowMeeple returns the state from AtEnd to Idle.
engine::Routine PanelRescueCentreMeeple::PlayMeepleText(float delay, std::string text, std::function<void()> onComplete) {
    co_await engine::WaitForSeconds{delay};
    _currentMeepleTextState = MeepleTextState::Playing;
    // One wait of the whole length: a wait per character would drift by a frame each.
    size_t characters = 0;
    // Counts UTF-8 characters, not bytes: continuation bytes start with the bits 10 and are
    // skipped. "é!" is C3 A9 21, and A9 & C0 gives 80, so the count is 2.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    co_await engine::WaitForSeconds{Constant::MEEPLE_TEXT_TICKER_DELAY * static_cast<float>(characters)};
    _currentMeepleTextState = MeepleTextState::AtEnd;
    if (onComplete) onComplete();
}

} // namespace wildmend
