// The rescue centre: a frame with six cards and their timer rings, their 3D
// figures on the rooms' floors and a guide speaking (target: median at most
// 16.7 ms headless at 540 x 960, beside the floor frame).
#include <memory>

#include "ScreenBench.h"
#include "animals/AnimalManager.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/GuiManager.h"

namespace {

using namespace wildmend;

constexpr const char* TO_MAP = "wait 2\ntap PlayButton\nwait 3";

// Six animals in the centre, two to a room, four of them with a room timer
// running, then into the centre; the driver greets the ones in reception.
void FillCentre(Game& game) {
    if (!AnimalManager::Exists() || !GuiManager::Exists()) return;
    AnimalManager* manager = AnimalManager::Instance();
    while (manager->Animals().size() < 6) manager->CreateNewRandomAnimal();
    const AnimalStatus rooms[] = {AnimalStatus::InReception, AnimalStatus::InReception, AnimalStatus::InExamination,
                                  AnimalStatus::InExamination, AnimalStatus::InRecovery, AnimalStatus::InRecovery};
    for (size_t i = 0; i < 6; ++i) manager->ChangeStatus(manager->Animals()[i], rooms[i]);
    GuiManager::Instance()->OnGoToRescueCentreEvent();
    for (int i = 0; i < 60 * 3; ++i) game.Step(1.0 / 60.0);
}

void BM_RescueCentreScreen(benchmark::State& state) { bench::TimeScreenFrames(state, TO_MAP, FillCentre); }

} // namespace

WILDMEND_SCREEN_BENCHMARK(BM_RescueCentreScreen);
