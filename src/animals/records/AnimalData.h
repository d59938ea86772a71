#pragma once
// The record of one animal. The live records are shared (std::shared_ptr):
// AnimalManager's list, the game data store and every event hold the same
// object, so a change is seen everywhere at once.
#include <cstdint>
#include <memory>

#include "animals/records/AnimalProblem.h"
#include "animals/records/AnimalStatus.h"
#include "animals/records/AnimalStatusCondition.h"
#include "animals/records/AnimalType.h"
#include "animals/records/DateTime.h"
#include "animals/records/Reward.h"

namespace wildmend {

struct AnimalData {
    // Identity, and the animal's position in AnimalManager::Animals.
    int32_t Id = 0;
    // Its name is the name of the picture and figure assets.
    AnimalType Type = AnimalType::Raccoon;
    // Index of the map place; -1 until the map gives it one.
    int32_t MapLocation = -1;
    // Road distance for the vehicle, map units.
    float TravelDistance = 0;
    // Longest one-way drive the map should pick for it, seconds.
    float MaxTravelTime = 0;
    AnimalProblem Problem = AnimalProblem::Lost;
    // -1 when none is set; stored only.
    int32_t PuzzleMatchLevel = 0;
    AnimalStatus Status = AnimalStatus::Idle;
    // When the current status's timer ends (ClockManager::CurrentServerTime's clock).
    DateTime StatusChangeTime;
    // Full length of the current status's timer, seconds.
    float TimeToStatusChange = 0;
    bool StatusTimerActive = false;
    // The map guide has spoken about it in its current status.
    bool MapMeepleShown = false;
    // Scripted animals only; shared with the template.
    std::shared_ptr<AnimalStatusCondition> UnlockCondition;
    std::shared_ptr<Reward> Reward1;
    std::shared_ptr<Reward> Reward2;
    std::shared_ptr<Reward> Reward3;
};

} // namespace wildmend
