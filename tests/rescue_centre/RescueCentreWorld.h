#pragma once
// The real game headless, taken to the rescue centre with animals placed in
// it, and driven by the names a script would use.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "animals/AnimalManager.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/UiLocator.h"
#include "engine/input/Input.h"
#include "flow/GameManager.h"
#include "persistence/ClockManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {

class RescueCentreWorld : public GameFixture {
protected:
    using GameState = GameManager::GameState;

    void SetUp() override { BootGame({.WithDisplay = false}); }

    nlohmann::ordered_json Centre() {
        return GetEngine().GetSystem<engine::ScriptRunner>()->BuildDump()["rescueCentre"];
    }
    static nlohmann::ordered_json Card(const nlohmann::ordered_json& centre, int id) {
        for (const auto& card : centre["cards"])
            if (card["animal"] == id) return card;
        return nullptr;
    }
    AnimalManager* Animals() { return AnimalManager::Instance(); }

    // Title, map, then the rescue centre, with the scripted first animal
    // placed by `place` on the way.
    std::shared_ptr<AnimalData> Enter(const std::function<void(const std::shared_ptr<AnimalData>&)>& place) {
        RunUntilShown(GameState::MainMenu);
        EXPECT_TRUE(Tap("PlayButton"));
        RunUntilShown(GameState::Map);
        RunUntil([this] { return !Animals()->Animals().empty(); }, 10, "the first animal");
        auto first = Animals()->Animals().front();
        place(first);
        EXPECT_TRUE(Tap("RescueCentreButton"));
        RunUntilShown(GameState::RescueClinic);
        return first;
    }
    // The first animal in reception (it arrived by the vehicle) and `more`
    // random ones beside it.
    std::shared_ptr<AnimalData> EnterWithFirstAnimal(int more = 0) {
        return Enter([this, more](const std::shared_ptr<AnimalData>& first) {
            Animals()->ChangeStatus(first, AnimalStatus::InReception);
            for (int i = 0; i < more; ++i) Animals()->ChangeStatus(Animals()->CreateNewRandomAnimal(), AnimalStatus::InReception);
        });
    }
};

} // namespace wildmend::testing
