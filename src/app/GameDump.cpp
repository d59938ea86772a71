/*
 * Hooks the game into the engine's script runner: a resolver turns an object's name into a point
 * on the screen, and named providers each return one JSON section. The providers capture nothing
 * and read the managers when they are called, not when they are registered, so registration can
 * come before any scene is loaded.
 */
#include "app/GameDump.h"

#include "animals/DumpAnimalsAndResources.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Engine.h"
#include "engine/scene3d/ScreenPointOfObject.h"
#include "engine/text/Language.h"
#include "flow/GameManager.h"
#include "map/DumpMap.h"
#include "match3/Match3Manager.h"
#include "merge/DumpMerge.h"
#include "rescue_centre/DumpRescueCentre.h"
#include "shop/FakeShopManager.h"

namespace wildmend {

void RegisterAutomationHooks(engine::Engine& engine) {
    auto& runner = engine.GetOrAddSystem<engine::ScriptRunner>();
    runner.AddNameResolver([](std::string_view name) { return engine::ScreenPointOfObject(name); });
    runner.AddDumpProvider("game", [] {
        nlohmann::ordered_json game = nlohmann::ordered_json::object();
        // Null, not an empty object, stands for "no game manager"; Instance() is not reached then.
        if (!GameManager::Exists()) return nlohmann::ordered_json(nullptr);
        auto* manager = GameManager::Instance();
        game["state"] = std::string(GameManager::GetStateName(manager->CurrentGameState()));
        // The target state is named only while a change is under way, so a script can wait for
        // null.
        game["changingTo"] = manager->IsChangingState()
                                 ? nlohmann::ordered_json(std::string(GameManager::GetStateName(manager->LoadGameState())))
                                 : nlohmann::ordered_json(nullptr);
        game["onboardingShown"] = manager->OnboardingShown;
        const engine::Accessibility& comfort = engine::Accessibility::Current();
        // The scale is reduced to yes or no: 1.0 gives false, 1.3 gives true.
        game["largerText"] = comfort.TextScale > 1.0f;
        game["reducedMotion"] = comfort.ReducedMotion;
        game["language"] = engine::Language::Current().Code();
        return game;
    });
    // This section and the next are cut from one combined dump, built anew for each call.
    runner.AddDumpProvider("animals", [] { return DumpAnimalsAndResources()["animals"]; });
    runner.AddDumpProvider("resources", [] { return DumpAnimalsAndResources()["resources"]; });
    runner.AddDumpProvider("map", [] { return DumpMap(); });
    runner.AddDumpProvider("merge", [] { return DumpMerge(); });
    runner.AddDumpProvider("level", [] { return Match3Manager::Dump(); });
    runner.AddDumpProvider("rescueCentre", [] { return DumpRescueCentre(); });
    runner.AddDumpProvider("popups", [] {
        nlohmann::ordered_json popups = nlohmann::ordered_json::object();
        // Exists() comes first, so without a shop this is false and Instance() is not called.
        popups["shopDialogOpen"] = FakeShopManager::Exists() && FakeShopManager::Instance()->AnyDialogOpen();
        return popups;
    });
}

} // namespace wildmend
