// The texts the first rescue's walk does not show all of, in every language and
// text size: the map's gold counter at five digits, each map guide line about
// each animal in the guide bubble, and each save-trouble notice in the message
// popup. Each must fit its place.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/SaveNotice.h"
#include "engine/core/Accessibility.h"
#include "engine/render/RenderSystem.h"
#include "foundation/Strings.h"
#include "map/PanelMapMeeple.h"
#include "persistence/ResourceManager.h"
#include "shop/FakeShopManager.h"
#include "support/GameFixture.h"
#include "support/TextFit.h"

namespace wildmend::testing {
namespace {

using Lines = Strings::Game::MapMeeples;

class MapTextsFitTest : public GameFixture, public ::testing::WithParamInterface<std::tuple<std::string, bool>> {
protected:
    void SetUp() override {
        GameFixtureOptions options;
        options.Language = std::get<0>(GetParam());
        BootGame(options);
        engine::RenderSystem::Get()->DrawFrames = false;
        // The map is built for the text size it starts with.
        GetEngine().GetAccessibility().TextScale = std::get<1>(GetParam()) ? engine::Accessibility::LARGER_TEXT_SCALE : 1;
    }
    void Look(const std::string& what) {
        for (const TextFault& fault : TextLayoutFaults(GetEngine()))
            if (_seen.insert(fault.Key + fault.Line).second) _faults.push_back(what + ": " + fault.Line);
    }
    std::set<std::string> _seen;
    std::vector<std::string> _faults;
};

TEST_P(MapTextsFitTest, EveryGuideLineAndSaveNoticeFits) {
    RunUntilShown(GameManager::GameState::MainMenu);
    ResourceManager* resources = ResourceManager::Instance();
    resources->AddPlayerGold(88888 - resources->PlayerGold());
    OpenMap();
    StepSeconds(1);
    Look("map");
    auto* meeple = GetEngine().FindObjectOfType<PanelMapMeeple>();
    ASSERT_NE(meeple, nullptr);
    const std::string lines[] = {Lines::Onboarding(),          Lines::AnimalIdle(),
                                 Lines::AnimalWaitingRescue(), Lines::AnimalInReception(),
                                 Lines::AnimalInRecovery(),    Lines::AnimalReturnedToNature(),
                                 Lines::AnimalInRescueCentre(), Lines::AnimalsInRescueCentre()};
    for (const char* animal : {"Raccoon", "Puppy"})
        for (const std::string& line : lines) {
            meeple->ShowMeeple(PanelMapMeeple::RcMeepleType::Driver, Strings::Format(line, animal), nullptr);
            StepSeconds(4);
            Look(animal);
        }
    meeple->HideMeeple();

    FakeShopManager* shop = FakeShopManager::Instance();
    for (auto notice : {engine::Prefs::Notice::CannotSave, engine::Prefs::Notice::ReadOnly,
                        engine::Prefs::Notice::Rewritten}) {
        const SaveNotice::Words words = SaveNotice::WordsFor(notice);
        shop->SetMessagePopupContent(words.Title, words.Message, words.Button);
        shop->ShowMessagePopup(true);
        StepSeconds(1);
        Look("save notice");
        shop->ShowMessagePopup(false);
        StepSeconds(1);
    }
    std::string all;
    for (const std::string& fault : _faults) all += "\n  " + fault;
    EXPECT_TRUE(_faults.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndTextSizes, MapTextsFitTest,
                         ::testing::Combine(::testing::Values(std::string("en"), "de", "es", "fr"), ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param) + (std::get<1>(info.param) ? "Larger" : "Normal");
                         });

} // namespace
} // namespace wildmend::testing
