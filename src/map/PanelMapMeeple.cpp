/*
 * Chooses what the driver says on the map and shows one line at a time. A delayed first check and
 * the two animal events all end in CheckMeeplesToShow, which walks the animals in list order and
 * takes the first that qualifies. Speak then flags and saves that animal, starts the show through
 * ShowMeeple and records the element to tap in _asks. MapMeepleShown is saved with the animal, so
 * its own line is not repeated while that flag stays set.
 */
#include "map/PanelMapMeeple.h"

#include "animals/AnimalManager.h"
#include "flow/GameManager.h"
#include "foundation/Events.h"
#include "foundation/Helper.h"
#include "foundation/Strings.h"
#include "map/RescueVehicleController.h"
#include "persistence/DataManager.h"

namespace wildmend {

namespace {
using Lines = Strings::Game::MapMeeples;

constexpr const char* CENTRE = "RescueCentreButton";

std::string MarkerOf(const AnimalData& animal) { return "AnimalMarker" + std::to_string(animal.Id); }
} // namespace

void PanelMapMeeple::Awake() {
    auto& events = Events::Instance();
    events.AddListener<NewAnimalCreated>(this, &PanelMapMeeple::OnNewAnimalCreated, false);
    events.AddListener<AnimalStatusUpdated>(this, &PanelMapMeeple::OnAnimalStatusUpdated, false);
    MeeplePanel::Awake();
}

void PanelMapMeeple::Start() {
    MeeplePanel::Start();
    StartRoutine(Helper::DelayThenComplete(FIRST_CHECK_DELAY, [this] { CheckMeeplesToShow(); }));
}

void PanelMapMeeple::OnDestroy() {
    MeeplePanel::OnDestroy();
    if (_isAppQuiting) return;
    auto& events = Events::Instance();
    events.RemoveListener<NewAnimalCreated>(this, &PanelMapMeeple::OnNewAnimalCreated);
    events.RemoveListener<AnimalStatusUpdated>(this, &PanelMapMeeple::OnAnimalStatusUpdated);
}

void PanelMapMeeple::OnNewAnimalCreated(const NewAnimalCreated&) { CheckMeeplesToShow(); }

void PanelMapMeeple::OnAnimalStatusUpdated(const AnimalStatusUpdated& e) {
    // The shown line fits only the status it was chosen for, so it goes before the new status is
    // checked.
    if (_showingAnimal && _showingAnimal == e.Animal) HideMeeple();
    CheckMeeplesToShow();
}

void PanelMapMeeple::Speak(const std::shared_ptr<AnimalData>& mark, std::string_view line, const AnimalData* named,
                           std::string asks) {
    // Lines about animals waiting in the centre pass no mark: nothing is flagged or saved, so a
    // later check may say them again.
    if (mark) {
        _showingAnimal = mark;
        mark->MapMeepleShown = true;
        // Said once: a restart does not say it again.
        DataManager::SaveAnimal(mark);
    }
    std::string text = named ? Strings::Format(line, ToString(named->Type)) : std::string(line);
    ShowMeeple(RcMeepleType::Driver, std::move(text), nullptr);
    // Set after ShowMeeple, which clears it; the other way round the line would ask for nothing.
    _asks = std::move(asks);
}

void PanelMapMeeple::CheckMeeplesToShow() {
    GameManager* game = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (game && !game->OnboardingShown) {
        // Flagged before the line starts; the return keeps this pass from replacing the welcome
        // with an animal's line.
        game->SetOnboardingShown();
        ShowMeeple(RcMeepleType::Driver, std::string(Lines::Onboarding()), nullptr);
        return;
    }
    if (!AnimalManager::Exists()) return;
    const bool free = RescueVehicleController::IsAvailable();
    std::shared_ptr<AnimalData> waiting;
    for (const auto& animal : AnimalManager::Instance()->Animals()) {
        if (!animal) continue;
        const bool unspoken = !animal->MapMeepleShown;
        const bool timer = animal->StatusTimerActive;
        switch (animal->Status) {
        case AnimalStatus::Idle:
            if (free && unspoken) return Speak(animal, Lines::AnimalIdle(), animal.get(), MarkerOf(*animal));
            break;
        case AnimalStatus::WaitingRescue:
            if (!timer && unspoken) return Speak(animal, Lines::AnimalWaitingRescue(), animal.get(), MarkerOf(*animal));
            break;
        case AnimalStatus::InReception:
            if (unspoken) return Speak(animal, Lines::AnimalInReception(), animal.get(), CENTRE);
            break;
        case AnimalStatus::InRecovery:
            if (!timer && free && unspoken) return Speak(animal, Lines::AnimalInRecovery(), animal.get(), CENTRE);
            break;
        case AnimalStatus::InExamination:
        case AnimalStatus::InSurgery:
            if (timer) break;
            // The first animal waiting here is held back while the scan goes on; a second one
            // turns the line into the one for several. With A waiting in surgery and then B idle
            // and unspoken, B's line wins if the vehicle is free; with two waiting ahead of B, the
            // centre line wins.
            if (!waiting) {
                waiting = animal;
                break;
            }
            return Speak(nullptr, Lines::AnimalsInRescueCentre(), nullptr, CENTRE);
        case AnimalStatus::ReturningToNature:
            if (!timer && unspoken) return Speak(animal, Lines::AnimalReturnedToNature(), animal.get(), MarkerOf(*animal));
            break;
        default:
            break;
        }
    }
    if (waiting) Speak(nullptr, Lines::AnimalInRescueCentre(), waiting.get(), CENTRE);
}

void PanelMapMeeple::ShowMeeple(RcMeepleType meepleType, std::string text, std::function<void()> onComplete) {
    _asks.clear();
    StartShow(ShowLine(meepleType, std::move(text), FADE_IN_DELAY, std::move(onComplete)));
}

} // namespace wildmend
