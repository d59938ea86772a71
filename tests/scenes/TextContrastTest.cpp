// Every text the player can read on every screen stands out from what is
// behind it by at least 4.5 : 1 (relative luminance, as for body text on the
// web). What is behind is measured, not guessed: the frame is drawn again with
// the label hidden, and the pixels under its glyphs compared with the pixels
// of the glyphs themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "animals/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderSystem.h"
#include "flow/GameManager.h"
#include "flow/GuiManager.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "match3/LosePopup.h"
#include "match3/WinPopup.h"
#include "merge/PopupMergeGameLose.h"
#include "merge/PopupMergeGameWin.h"
#include "merge/PopupMergeGoalsRequired.h"
#include "merge/ThemeController.h"
#include "shop/FakeShopManager.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;
using engine::Color;
using engine::Color32;

constexpr float MINIMUM = 4.5f;
// The share of a glyph's inner pixels allowed under the line: the few where a
// stroke crosses a hairline edge of what is behind.
constexpr float SLACK = 0.05f;

std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.Name;
    for (const engine::SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name + "/" + path;
    return path;
}

// One state of a screen: how to get there from the previous one.
struct State {
    const char* Name;
    // A part of the path of a text it shows.
    const char* Shows;
    std::function<void()> Enter;
};

class TextContrastTest : public GameFixture {
protected:
    // Enters each state in turn, lets it settle, and checks its texts.
    void Walk(std::initializer_list<State> states, const std::string& prefix = {}) {
        for (const State& state : states) {
            state.Enter();
            Settle(1);
            ExpectReadable(prefix + state.Name, state.Shows);
        }
    }
    // Lets the game run on in coarse frames: only where it ends up is looked at.
    void Settle(double seconds) { GetEngine().StepSeconds(seconds, 0.1); }
    void WaitForFirstMarker() {
        for (int i = 0; i < 100 && !Find("AnimalMarker0"); ++i) Settle(0.1);
        ASSERT_NE(Find("AnimalMarker0"), nullptr) << "no marker after 10 s";
    }
    void GoToMap() {
        RunUntilShown(GameState::MainMenu);
        ASSERT_TRUE(Tap("PlayButton"));
        RunUntilShown(GameState::Map);
    }

    struct Reading {
        std::string Path, Text;
        float Contrast = 0;
        bool Outlined = false;
    };

    void Draw(std::vector<Color32>& pixels) {
        GetEngine().GetSystem<engine::RenderSystem>()->DrawFrame();
        ASSERT_TRUE(engine::Display::Get()->GetRenderer().ReadPixels(pixels));
    }

    struct Probe {
        engine::Text* Label;
        engine::UiRenderSystem::DrawItem Item;
        Color Colour;
        float Outline;
    };

    // Draws the frame with the probed texts in white, in black (both without
    // their outlines) and hidden. Texts whose rects do not overlap can be
    // probed together: no pixel of one lies in another's rect.
    void DrawProbes(const std::vector<Probe*>& probes, std::vector<Color32>& white, std::vector<Color32>& black,
                    std::vector<Color32>& hidden) {
        for (Probe* p : probes) {
            p->Label->OutlineWidth = 0;
            p->Label->Color = Color::white;
        }
        Draw(white);
        for (Probe* p : probes) p->Label->Color = Color::black;
        Draw(black);
        for (Probe* p : probes) {
            p->Label->Color = p->Colour;
            p->Label->OutlineWidth = p->Outline;
            p->Label->SetEnabled(false);
        }
        Draw(hidden);
        for (Probe* p : probes) p->Label->SetEnabled(true);
    }

    // The contrast of a probed text, or nothing when it is not being read.
    std::optional<float> Read(const Probe& p, const std::vector<Color32>& shown, const std::vector<Color32>& white,
                              const std::vector<Color32>& black, const std::vector<Color32>& hidden) {
        const int width = engine::Display::Get()->Width(), height = engine::Display::Get()->Height();
        const engine::Rect& rect = p.Item.ScreenRect;
        const int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
        const int x1 = std::min(width, static_cast<int>(rect.XMax()) + 1);
        const int y1 = std::min(height, static_cast<int>(rect.YMax()) + 1);
        std::vector<float> contrasts;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // The glyphs' inner pixels are those that follow the text's colour in
                // full: white and black probes differ there by all but nothing. A text
                // faded or under a veil (a screen behind a popup) is not being read.
                const size_t i = static_cast<size_t>(y) * width + x;
                const Color32 w = white[i], k = black[i];
                if (w.r - k.r < 235 || w.g - k.g < 235 || w.b - k.b < 235) continue;
                const Color behind(hidden[i]);
                if (p.Outline <= 0) {
                    contrasts.push_back(Color::ContrastRatio(Color(shown[i]), behind));
                    continue;
                }
                // An outlined text reads against its outline laid over what is
                // behind. Its fill is taken from its colour: where a thin stroke
                // meets the outline the drawn pixels blend the two.
                const Color outline = p.Label->OutlineColor;
                const Color fill = Color::Lerp(behind, p.Colour, p.Colour.a * p.Item.Alpha);
                const Color ring = Color::Lerp(behind, outline, outline.a * p.Item.Alpha);
                contrasts.push_back(std::max(Color::ContrastRatio(fill, behind), Color::ContrastRatio(fill, ring)));
            }
        if (contrasts.empty()) return std::nullopt;
        std::sort(contrasts.begin(), contrasts.end());
        return contrasts[static_cast<size_t>(SLACK * static_cast<float>(contrasts.size()))];
    }

    // Every fully shown text of the frame as it stands, with its contrast.
    std::vector<Reading> Measure() {
        std::vector<Color32> shown, white, black, hidden;
        Draw(shown);
        std::vector<engine::UiRenderSystem::DrawItem> items;
        engine::UiRenderSystem::Get()->CollectDrawOrder(items);
        std::vector<Probe> probes;
        for (const auto& item : items)
            if (auto* text = dynamic_cast<engine::Text*>(item.Item);
                text && text->GetText().find_first_not_of(" \n") != std::string::npos)
                probes.push_back({text, item, text->Color, text->OutlineWidth});
        // Groups of texts whose rects do not overlap, each probed in one go.
        std::vector<std::vector<Probe*>> groups;
        for (Probe& p : probes) {
            auto fits = [&](const std::vector<Probe*>& group) {
                return std::none_of(group.begin(), group.end(),
                                    [&](const Probe* q) { return q->Item.ScreenRect.Overlaps(p.Item.ScreenRect); });
            };
            auto group = std::find_if(groups.begin(), groups.end(), fits);
            if (group == groups.end()) group = groups.insert(groups.end(), std::vector<Probe*>{});
            group->push_back(&p);
        }
        std::vector<Reading> readings;
        for (const auto& group : groups) {
            DrawProbes(group, white, black, hidden);
            for (const Probe* p : group)
                if (auto contrast = Read(*p, shown, white, black, hidden))
                    readings.push_back(
                        {PathOf(p->Label->GetSceneObject()), p->Label->GetText(), *contrast, p->Outline > 0});
        }
        return readings;
    }

    // A test failure naming every text under the line on this screen; the
    // screen must show a text whose path holds shows (the popup under test).
    void ExpectReadable(const std::string& screen, const char* shows) {
        std::ostringstream low;
        bool found = false;
        for (const Reading& r : Measure()) {
            found = found || r.Path.find(shows) != std::string::npos;
            if (r.Contrast < MINIMUM) low << "\n  " << r.Path << " \"" << r.Text << "\": " << r.Contrast << ":1";
        }
        EXPECT_TRUE(found) << screen << ": nothing of " << shows << " measured";
        EXPECT_TRUE(low.str().empty()) << screen << ":" << low.str();
    }
};

TEST_F(TextContrastTest, TheTitleScreenAndItsPopups) {
    RunUntilShown(GameState::MainMenu);
    Walk({
        {"title", "Tagline", [] {}},
        {"options", "OptionsWindow", [this] { Tap("OptionsToggle"); }},
        {"shop", "ShopDialog", [this] {
             Tap("OptionsClose");
             Settle(0.5);
             Tap("ShopButton");
         }},
        {"offer", "OfferPopup", [this] {
             FakeShopManager::Instance()->OnBackButtonPressed();
             Settle(1);
             FakeShopManager::Instance()->ShowPopupOffer(true, false);
         }},
        {"thank you", "MessagePopup", [this] {
             FakeShopManager::Instance()->OnBackButtonPressed();
             Settle(1);
             FakeShopManager::Instance()->ShowThankYouMessage();
         }},
    });
}

TEST_F(TextContrastTest, TheMapAndItsPopups) {
    GoToMap();
    WaitForFirstMarker();
    auto animal = AnimalManager::Instance()->Animals().front();
    Walk({
        {"map", "GoldCounter", [] {}},
        {"settings", "NavigationBar", [this] { Tap("SettingsToggle"); }},
        {"coin shop", "CoinShopWindow", [this] {
             Tap("SettingsToggle");
             Tap("CoinButton");
         }},
        {"rescue popup", "RescueWindow", [this, animal] {
             Tap("CoinShopClose");
             Settle(0.5);
             Events::Instance().Raise(std::make_shared<ShowRescuePopupEvent>(animal));
         }},
        {"rewards popup", "RewardsWindow", [this, animal] {
             Tap("RescueCloseButton");
             Settle(0.5);
             Events::Instance().Raise(std::make_shared<ShowRewardsPopupEvent>(animal));
         }},
    });
}

TEST_F(TextContrastTest, TheLevelAndItsPopups) {
    GoToMap();
    ASSERT_TRUE(Tap("LevelButton"));
    Settle(0.5);
    ExpectReadable("level path", "LevelPathWindow");
    ASSERT_TRUE(Tap("LevelPathPlay"));
    RunUntilShown(GameState::Match3Game);
    Walk({
        {"level", "MovesBadge", [] {}},
        {"settings", "SettingsWindow", [this] { Tap("SettingsButton"); }},
        {"coin shop", "CoinShopWindow", [this] {
             Tap("SettingsClose");
             Settle(0.5);
             Tap("CoinsButton");
         }},
        {"lose", "LoseWindow", [this] {
             Tap("CoinShopClose");
             Settle(0.5);
             engine::FindObjectOfType<LosePopup>(true)->Show();
         }},
        {"win", "WinWindow", [] {
             engine::FindObjectOfType<LosePopup>(true)->Hide();
             engine::FindObjectOfType<WinPopup>(true)->Show();
         }},
    });
}

TEST_F(TextContrastTest, TheRescueCentreWithACard) {
    GoToMap();
    WaitForFirstMarker();
    AnimalManager::Instance()->ChangeStatus(AnimalManager::Instance()->Animals().front(), AnimalStatus::InExamination);
    ASSERT_TRUE(Tap("RescueCentreButton"));
    RunUntilShown(GameState::RescueClinic);
    Walk({
        {"rescue centre", "/Cards/", [] {}},
        {"coin shop", "CoinShopWindow", [this] { Tap("CoinsButton"); }},
    });
}

TEST_F(TextContrastTest, TheMergePuzzleInBothThemesAndItsPopups) {
    GoToMap();
    // No animal waits for a treatment on a fresh save: the puzzle for none.
    GuiManager::Instance()->OnGoToMergeGameEvent(0);
    RunUntilShown(GameState::MergeGame);
    for (const char* theme : {"Light", "Dark"}) {
        ASSERT_EQ(ThemeController::Instance().CurrentTheme()->id, theme);
        Walk({
            // The treatment's notice opens over the board first.
            {"board", "StatsPanel", [this] {
                 Settle(1.5);
                 Tap("GoalsPopupStart");
                 Settle(1);
             }},
            {"settings", "SettingsWindow", [this] { Tap("SettingsButton"); }},
            {"leave?", "ExitWindow", [this] { Tap("SettingsExitButton"); }},
            {"store", "StoreWindow", [this] {
                 Tap("ExitStayButton");
                 Settle(0.5);
                 Tap("StoreButton");
             }},
            {"goals", "GoalsWindow", [this] {
                 Tap("StoreClose");
                 Settle(0.5);
                 engine::FindObjectOfType<PopupMergeGoalsRequired>(true)->Show();
             }},
            {"lose", "MergeLoseWindow", [this] {
                 engine::FindObjectOfType<PopupMergeGoalsRequired>(true)->OnHidePopup();
                 Settle(1.5);
                 engine::FindObjectOfType<PopupMergeGameLose>(true)->Show();
             }},
            {"win", "MergeWinPopup/WinPopup", [] {
                 engine::FindObjectOfType<PopupMergeGameLose>(true)->GetSceneObject().SetActive(false);
                 engine::FindObjectOfType<PopupMergeGameWin>(true)->Show();
             }},
        }, std::string(theme) + " ");
        engine::FindObjectOfType<PopupMergeGameWin>(true)->GetSceneObject().SetActive(false);
        ASSERT_TRUE(Tap("ThemeButton"));
        Settle(1);
    }
}

} // namespace
} // namespace wildmend::testing
