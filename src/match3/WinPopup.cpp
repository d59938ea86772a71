/*
 * Draws the earned stars and carries out one of the two ways on. Show calls OnShow, which allows
 * one action again and redraws the stars; either button then has to get past TakeAction before it
 * changes an animal's status through AnimalManager and asks GuiManager for the next screen.
 */
#include "match3/WinPopup.h"

#include <algorithm>
#include <string>

#include "animals/AnimalManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "match3/Match3Manager.h"
#include "match3/Match3Sound.h"

namespace wildmend {

namespace {

constexpr engine::Color STAR_EARNED{1, 1, 1, 1};
// An unearned star is a pale shape of the same outline.
constexpr engine::Color STAR_MISSED{0.35f, 0.3f, 0.28f, 0.35f};
constexpr float STAR_DELAY = 0.3f;
// Each star waits 0.18 s longer than the one before: three earned stars start at 0.3, 0.48 and
// 0.66 s.
constexpr float STAR_STEP = 0.18f;

} // namespace

void WinPopup::SetStars(int stars) {
    _stars = std::clamp(stars, 0, MAX_STARS);
    if (IsShown()) ShowStars(false);
}

void WinPopup::OnShow() {
    _actionTaken = false;
    // Show calls this before it marks the popup as shown, so IsShown still tells an opening, which
    // animates, from a repeated Show, which does not.
    ShowStars(!IsShown());
}

void WinPopup::ShowStars(bool animate) {
    for (int i = 0; i < MAX_STARS; ++i) {
        engine::Image* star = StarImages[i].Get();
        if (!star) continue;
        const bool earned = i < _stars;
        star->Color = earned ? STAR_EARNED : STAR_MISSED;
        auto* rect = star->GetSceneObject().GetComponent<engine::UiRect>();
        if (!rect) continue;
        // Cancelled before the scale is reset, or a tween left from an earlier Show could
        // overwrite it.
        engine::Tween::CancelAll(rect);
        // Full size is also the resting state of a missed star and of a redraw without animation.
        rect->LocalScale = engine::Vector3::one;
        if (animate && earned)
            engine::Tween::Scale(rect, engine::Vector3::one, 0.35f)
                .SetFrom(engine::Vector3::zero)
                .SetDelay(STAR_DELAY + STAR_STEP * i)
                .SetEase(engine::Ease::OutBack);
    }
}

bool WinPopup::TakeAction() {
    if (_actionTaken) return false;
    _actionTaken = true;
    PlayMatch3Sound(AudioIdentifier::ButtonTap01);
    return true;
}

void WinPopup::OnGoToMap() {
    if (!TakeAction()) return;
    // For the map panel's fresh record (Id -1) the change has no lasting effect.
    if (auto animal = Match3Manager::CurrentAnimal; animal && AnimalManager::Exists())
        AnimalManager::Instance()->ChangeStatus(animal, AnimalStatus::InRescueVehicle);
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMapEvent();
}

void WinPopup::OnGoToRC() {
    if (!TakeAction()) return;
    if (AnimalManager::Exists()) {
        AnimalManager* manager = AnimalManager::Instance();
        // An index that is negative or past the end of the list gives a null animal; this is
        // logged, and the screen still changes below.
        const int32_t index = manager->CurrentAnimalInMergeGame();
        const AnimalList& animals = manager->Animals();
        std::shared_ptr<AnimalData> animal =
            index >= 0 && static_cast<size_t>(index) < animals.size() ? animals[index] : nullptr;
        if (!animal)
            engine::Log::Warning("WinPopup: no animal " + std::to_string(index) +
                                 " in the rescue centre; no status changes");
        else if (animal->Status != AnimalStatus::InExamination)
            engine::Log::Warning("WinPopup: animal " + std::to_string(index) + " is " +
                                 std::string(ToString(animal->Status)) +
                                 ", not InExamination; its status stays");
        else
            manager->ChangeStatus(animal, AnimalStatus::InSurgery);
    }
    if (GuiManager::Exists()) GuiManager::Instance()->OnGoToRescueCentreEvent();
}

} // namespace wildmend
