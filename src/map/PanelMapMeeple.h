#pragma once
// The map's guide character: the driver welcomes a new player once, and after
// every animal event speaks in the guide bubble about the one animal that most
// needs attention.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "animals/records/AnimalData.h"
#include "flow/MeeplePanel.h"
#include "foundation/GameEvents.h"

namespace wildmend {

class PanelMapMeeple : public MeeplePanel {
public:
    // Real seconds after the first frame before the first check.
    static constexpr float FIRST_CHECK_DELAY = 0.25f;
    // Seconds into a line's show before the bubble fades in.
    static constexpr float FADE_IN_DELAY = 0.5f;

    // Decides whether to speak and what.
    void CheckMeeplesToShow();
    // Stops a running show and shows this line.
    void ShowMeeple(RcMeepleType meepleType, std::string text, std::function<void()> onComplete);

    MeepleTextState CurrentMeepleTextState() const { return TextState(); }
    const std::shared_ptr<AnimalData>& ShowingAnimal() const { return _showingAnimal; }
    // The element the shown line asks the player to tap (an animal's marker or
    // "RescueCentreButton"); empty while the line asks for nothing or is hidden.
    std::string Asks() const { return Speaker() == RcMeepleType::Null ? std::string() : _asks; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnNewAnimalCreated(const NewAnimalCreated& e);
    void OnAnimalStatusUpdated(const AnimalStatusUpdated& e);
    void Speak(const std::shared_ptr<AnimalData>& mark, std::string_view line, const AnimalData* named,
               std::string asks);

    std::shared_ptr<AnimalData> _showingAnimal;
    std::string _asks;
};

} // namespace wildmend
