#pragma once
// The game's fixed texts: scene names (never shown), and the keys of the
// guide-character lines and room captions, whose texts come from the
// language's table (assets/text). "{0}" stands for the animal's name.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/Language.h"
#include "foundation/Forward.h"

namespace wildmend {

class Strings {
public:
    // The text at key in the player's language.
    static const std::string& Text(std::string_view key) { return engine::Language::Current().Text(key); }
    // A line with every "{0}" standing for the animal (a type's name, "Raccoon"),
    // in the form the line asks for.
    static std::string Format(std::string_view line, std::string_view animal);
    // The animal type's name in the player's language.
    static const std::string& AnimalName(std::string_view animal);

    class Game {
    public:
        // The constant is declared further down; that works because the bodies of member functions
        // see the whole class.
        static constexpr std::string_view SceneIntroScreen() { return _sceneIntroScreen; }
        static constexpr std::string_view SceneMainMenu() { return _sceneMainMenu; }
        static constexpr std::string_view SceneMap() { return _sceneMap; }
        static constexpr std::string_view SceneMatch3Game() { return _sceneMatch3Game; }
        static constexpr std::string_view SceneRescueCentre() { return _sceneRescueCentre; }
        static constexpr std::string_view SceneMergeGame() { return _sceneMergeGame; }

        // Captions of the rescue-centre rooms and the vehicle bay.
        class RescueCentreLocations {
        public:
            static const std::string& Reception() { return Text("centre.rooms.reception"); }
            static const std::string& Examination() { return Text("centre.rooms.examination"); }
            static const std::string& Surgery() { return Text("centre.rooms.treatment"); }
            static const std::string& Recovery() { return Text("centre.rooms.recovery"); }
            static const std::string& RescueVehicleRC() { return Text("centre.rooms.vehicle"); }
            // Said when a card is dropped on the bay while the truck is away.
            static const std::string& VehicleAway() { return Text("centre.rooms.vehicleAway"); }

            // The caption for an AnimalLocation value; empty for any other place.
            static const std::string& Caption(int32_t location);
            static const std::string& Caption(AnimalLocation location) {
                return Caption(static_cast<int32_t>(location));
            }
        };

        // Lines of the map's guide characters.
        class MapMeeples {
        public:
            static const std::string& Onboarding() { return Text("map.guide.welcome"); }
            static const std::string& AnimalIdle() { return Text("map.guide.animalIdle"); }
            static const std::string& AnimalWaitingRescue() { return Text("map.guide.animalWaitingRescue"); }
            static const std::string& AnimalInReception() { return Text("map.guide.animalInReception"); }
            static const std::string& AnimalInRecovery() { return Text("map.guide.animalInRecovery"); }
            static const std::string& AnimalReturnedToNature() { return Text("map.guide.animalReturnedToNature"); }
            static const std::string& AnimalInRescueCentre() { return Text("map.guide.animalInRescueCentre"); }
            static const std::string& AnimalsInRescueCentre() { return Text("map.guide.animalsInRescueCentre"); }
        };

        // Lines of the rescue-centre guide characters: "Pre" when an animal
        // enters a room, "Post" when its time there ends.
        class RescueCentreMeeples {
        public:
            static const std::string& AdminWelcome() { return Text("centre.guide.adminWelcome"); }
            static const std::string& NurseExaminationPre() { return Text("centre.guide.nurseExaminationPre"); }
            static const std::string& VetExaminationPre() { return Text("centre.guide.vetExaminationPre"); }
            static const std::string& NurseExaminationPost() { return Text("centre.guide.nurseExaminationPost"); }
            static const std::string& VetExaminationPost() { return Text("centre.guide.vetExaminationPost"); }
            static const std::string& NurseSurgeryPre() { return Text("centre.guide.nurseSurgeryPre"); }
            static const std::string& VetSurgeryPre() { return Text("centre.guide.vetSurgeryPre"); }
            static const std::string& NurseSurgeryPost() { return Text("centre.guide.nurseSurgeryPost"); }
            static const std::string& VetSurgeryPost() { return Text("centre.guide.vetSurgeryPost"); }
            static const std::string& NurseRecoveryPre() { return Text("centre.guide.nurseRecoveryPre"); }
            static const std::string& AdminRecoveryPost01() { return Text("centre.guide.adminRecoveryPost01"); }
            static const std::string& AdminRecoveryPost02() { return Text("centre.guide.adminRecoveryPost02"); }
            static const std::string& DriverArrives() { return Text("centre.guide.driverArrives"); }
            static const std::string& DriverLeaves() { return Text("centre.guide.driverLeaves"); }
        };

    private:
        // Scene names are identifiers rather than texts for the player, so the spelling has to
        // agree with the scene they name.
        static constexpr std::string_view _sceneIntroScreen = "IntroScreen";
        static constexpr std::string_view _sceneMainMenu = "MainMenu";
        static constexpr std::string_view _sceneMap = "Map";
        // The one scene text that does not match its accessor: SceneMatch3Game gives "GameScene",
        // so a search for "Match3Game" does not find it.
        static constexpr std::string_view _sceneMatch3Game = "GameScene";
        static constexpr std::string_view _sceneRescueCentre = "RescueCentre";
        static constexpr std::string_view _sceneMergeGame = "MergeGame";
    };
};

} // namespace wildmend
