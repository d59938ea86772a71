// The texts the first rescue's walk does not show all of, in every language and
// text size: the map's gold counter at five digits, each map guide line about
// each animal in the guide bubble, and each save-trouble notice in the message
// popup. Each must fit its place.
#include <gtest/gtest.h>

#include <string>

#include "app/SaveNotice.h"
#include "foundation/Strings.h"
#include "map/PanelMapMeeple.h"
#include "persistence/ResourceManager.h"
#include "shop/FakeShopManager.h"
#include "support/TextFitFixture.h"

namespace wildmend::testing {
namespace {

using Lines = Strings::Game::MapMeeples;

class MapTextsFitTest : public TextFitFixture {
protected:
    void SetUp() override {
        TextFitFixture::SetUp();
        ScaleTextNow();
    }
};

TEST_P(MapTextsFitTest, EveryGuideLineAndSaveNoticeFits) {
    RunUntilShown(GameManager::GameState::MainMenu);
    ResourceManager* resources = ResourceManager::Instance();
    resources->AddPlayerGold(88888 - resources->PlayerGold());
    OpenMap();
    StepSeconds(1);
    Look("map", true);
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
            Look(animal, true);
        }
    meeple->HideMeeple();

    FakeShopManager* shop = FakeShopManager::Instance();
    for (auto notice : {engine::Prefs::Notice::CannotSave, engine::Prefs::Notice::ReadOnly,
                        engine::Prefs::Notice::Rewritten}) {
        const SaveNotice::Words words = SaveNotice::WordsFor(notice);
        shop->SetMessagePopupContent(words.Title, words.Message, words.Button);
        shop->ShowMessagePopup(true);
        StepSeconds(1);
        Look("save notice", true);
        shop->ShowMessagePopup(false);
        StepSeconds(1);
    }
    EXPECT_TRUE(NoFaults()) << Faults();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndTextSizes, MapTextsFitTest, ShippedLanguagesAndSizes(), LanguageAndSizeName);

} // namespace
} // namespace wildmend::testing
