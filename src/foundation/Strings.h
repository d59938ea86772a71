#pragma once
// The game's fixed texts: scene names, guide-character lines and room
// captions. Player-facing texts are English only. "{0}" stands for the
// animal's name (see Format).
// NOTE: the apostrophes differ from line to line (typographic or plain); keep
// every text exactly as it is.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Forward.h"

namespace wildmend {

class Strings {
public:
    // Replaces every "{0}" in text with value.
    static std::string Format(std::string_view text, std::string_view value);

    class Game {
    public:
        static constexpr std::string_view SceneIntroScreen() { return _sceneIntroScreen; }
        static constexpr std::string_view SceneMainMenu() { return _sceneMainMenu; }
        static constexpr std::string_view SceneMap() { return _sceneMap; }
        static constexpr std::string_view SceneMatch3Game() { return _sceneMatch3Game; }
        static constexpr std::string_view SceneRescueCentre() { return _sceneRescueCentre; }
        static constexpr std::string_view SceneMergeGame() { return _sceneMergeGame; }

        // Captions of the rescue-centre rooms and the vehicle bay.
        class RescueCentreLocations {
        public:
            static constexpr std::string_view Reception() { return _reception; }
            static constexpr std::string_view Examination() { return _examination; }
            static constexpr std::string_view Surgery() { return _surgery; }
            static constexpr std::string_view Recovery() { return _recovery; }
            static constexpr std::string_view RescueVehicleRC() { return _rescueVehicleRC; }
            // Said when a card is dropped on the bay while the truck is away.
            static constexpr std::string_view VehicleAway() { return _vehicleAway; }

            // The caption for an AnimalLocation value; empty for any other place.
            static std::string_view Caption(int32_t location);
            static std::string_view Caption(AnimalLocation location) {
                return Caption(static_cast<int32_t>(location));
            }

        private:
            static constexpr std::string_view _reception = "Reception";
            static constexpr std::string_view _examination = "Examination";
            static constexpr std::string_view _surgery = "Treatment";
            static constexpr std::string_view _recovery = "Recovery";
            static constexpr std::string_view _rescueVehicleRC = "Rescue Vehicle";
            static constexpr std::string_view _vehicleAway = "The truck is away";
        };

        // Lines of the map's guide characters.
        class MapMeeples {
        public:
            static constexpr std::string_view Onboarding() { return _onboarding; }
            static constexpr std::string_view AnimalIdle() { return _animalIdle; }
            static constexpr std::string_view AnimalWaitingRescue() { return _animalWaitingRescue; }
            static constexpr std::string_view AnimalInReception() { return _animalInReception; }
            static constexpr std::string_view AnimalInRecovery() { return _animalInRecovery; }
            static constexpr std::string_view AnimalReturnedToNature() { return _animalReturnedToNature; }
            static constexpr std::string_view AnimalInRescueCentre() { return _animalInRescueCentre; }
            static constexpr std::string_view AnimalsInRescueCentre() { return _animalsInRescueCentre; }

        private:
            // clang-format off
            static constexpr std::string_view _onboarding = "Welcome to Wildmend! There are lots of animals that need your help!";
            static constexpr std::string_view _animalIdle = "{0} needs our help! Tap the {0} to send a rescue team.";
            static constexpr std::string_view _animalWaitingRescue = "We are here to help the {0}! Tap the {0} to start the rescue.";
            static constexpr std::string_view _animalInReception = "The {0} arrived at the Shelter. Tap the Shelter.";
            static constexpr std::string_view _animalInRecovery = "Good news! The {0} has recovered and ready to go home.";
            static constexpr std::string_view _animalReturnedToNature = "The {0} has returned home safely. Tap the {0} to collect rewards!";
            static constexpr std::string_view _animalInRescueCentre = "Hey, the {0} at the Shelter needs your attention.";
            static constexpr std::string_view _animalsInRescueCentre = "There are animals in the Shelter requiring your attention.";
            // clang-format on
        };

        // Lines of the rescue-centre guide characters: "Pre" when an animal
        // enters a room, "Post" when its time there ends.
        class RescueCentreMeeples {
        public:
            static constexpr std::string_view AdminWelcome() { return _adminWelcome; }
            static constexpr std::string_view NurseExaminationPre() { return _nurseExaminationPre; }
            static constexpr std::string_view VetExaminationPre() { return _vetExaminationPre; }
            static constexpr std::string_view NurseExaminationPost() { return _nurseExaminationPost; }
            static constexpr std::string_view VetExaminationPost() { return _vetExaminationPost; }
            static constexpr std::string_view NurseSurgeryPre() { return _nurseSurgeryPre; }
            static constexpr std::string_view VetSurgeryPre() { return _vetSurgeryPre; }
            static constexpr std::string_view NurseSurgeryPost() { return _nurseSurgeryPost; }
            static constexpr std::string_view VetSurgeryPost() { return _vetSurgeryPost; }
            static constexpr std::string_view NurseRecoveryPre() { return _nurseRecoveryPre; }
            static constexpr std::string_view AdminRecoveryPost01() { return _adminRecoveryPost01; }
            static constexpr std::string_view AdminRecoveryPost02() { return _adminRecoveryPost02; }
            static constexpr std::string_view DriverArrives() { return _driverArrives; }
            static constexpr std::string_view DriverLeaves() { return _driverLeaves; }

        private:
            // clang-format off
            static constexpr std::string_view _adminWelcome = "Such a cute {0}! Let's move it to the Examination room.";
            static constexpr std::string_view _nurseExaminationPre = "Great! Let’s see... Can I take a look at you sweetie?";
            static constexpr std::string_view _vetExaminationPre = "Great, we'll take a look at the {0} now.";
            static constexpr std::string_view _nurseExaminationPost = "This {0} needs some help. Please take it to the Treatment room.";
            static constexpr std::string_view _vetExaminationPost = "This {0} needs some help. Could you take it to the Treatment room?";
            static constexpr std::string_view _nurseSurgeryPre = "That's the {0} in treatment. I'm sure everything will go smoothly.";
            static constexpr std::string_view _vetSurgeryPre = "We've took the {0} to Treatment. I'm sure the everything goes well.";
            static constexpr std::string_view _nurseSurgeryPost = "Treatment successful! Let’s take it to the Recovery room.";
            static constexpr std::string_view _vetSurgeryPost = "Treatment successful! Let’s take it to the Recovery room.";
            static constexpr std::string_view _nurseRecoveryPre = "Here the {0} can rest for a while. We’ll give some food and water too.";
            static constexpr std::string_view _adminRecoveryPost01 = "The {0} has recovered and is ready to return home. Let’s take it to the truck.";
            static constexpr std::string_view _adminRecoveryPost02 = "The {0} has recovered and is ready to return home. Let’s take it to the truck.";
            static constexpr std::string_view _driverArrives = "Hi, we've got a {0} here.";
            static constexpr std::string_view _driverLeaves = "Ok, let's get this {0} back to where it belongs.";
            // clang-format on
        };

    private:
        static constexpr std::string_view _sceneIntroScreen = "IntroScreen";
        static constexpr std::string_view _sceneMainMenu = "MainMenu";
        static constexpr std::string_view _sceneMap = "Map";
        static constexpr std::string_view _sceneMatch3Game = "GameScene";
        static constexpr std::string_view _sceneRescueCentre = "RescueCentre";
        static constexpr std::string_view _sceneMergeGame = "MergeGame";
    };
};

} // namespace wildmend
