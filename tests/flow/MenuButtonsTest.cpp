/*
 * Checks small menu components by building a tiny scene for each case, running its first frames
 * and then working the widgets as a player would. Results are read from the widgets, the engine's
 * quit flag, the game time or the captured log. Several tests destroy a component while its widget
 * lives on, to show that no listener stays behind. The last two tests need no scene and check
 * which addresses may be opened and what is logged about a refusal.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/ScopedEnv.h"
#include "flow/AudioToggles.h"
#include "flow/Initializer.h"
#include "flow/OpenUrlButton.h"
#include "flow/Panel.h"
#include "flow/Pause.h"
#include "flow/QuitButton.h"
#include "engine/platform/UrlLauncher.h"
#include "foundation/Events.h"

using namespace wildmend;

namespace {

class MenuButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { Events::Instance().ResetForTests(); }
    // Builds a scene with the builder and runs its first frame.
    template <class F> void Build(F builder) {
        // The builder has run by the time this function returns. Tests can therefore let it fill
        // local pointers captured by reference and use them right afterwards.
        engine.Scenes().Register("Menu", builder);
        engine.Scenes().LoadSceneAdditive("Menu");
        engine.StepFrames(2);
    }
    // A fresh engine for each test, so the scene name "Menu" can be registered again without a
    // clash.
    engine::Engine engine;
};

TEST_F(MenuButtonsTest, TheInitializerStartsAttributionWhenBuiltAndThenAnalytics) {
    engine::test::ScopedEnv env;
    env.Set("WILDMEND_ATTRIBUTION_KEY", "Ab3dE6gH9jK2mN5pQ8sT1v");
    // Whether attribution has started is kept statically, not in the engine. It is reset here so
    // that an earlier start cannot satisfy the check, and again at the end for the tests that
    // follow.
    engine::Attribution::ResetForTests();
    // Has to exist before the scene is built, because the start lines are logged while it comes
    // up.
    engine::LogCapture log;
    Build([](engine::Scene& scene) { scene.CreateObject("Initializer")->AddComponent<Initializer>(); });
    EXPECT_TRUE(engine::Attribution::IsStarted());
    EXPECT_TRUE(engine::Analytics::IsInitialized());
    std::vector<std::string> starts;
    // The order of the starts is read from the log: from each line that contains ": started", the
    // part before it is kept, which gives the service's name.
    for (const auto& line : log.Lines())
        if (auto colon = line.Text.find(": started"); colon != std::string::npos)
            starts.push_back(line.Text.substr(0, colon));
    EXPECT_EQ(starts, (std::vector<std::string>{"Attribution", "Analytics"}));
    engine::Attribution::ResetForTests();
}

TEST_F(MenuButtonsTest, APanelsHideButtonsSwitchItsToggleOffAndTheToggleShowsItAgain) {
    engine::Toggle* toggle = nullptr;
    engine::Button *close = nullptr, *backdrop = nullptr;
    engine::SceneObject* content = nullptr;
    Build([&](engine::Scene& scene) {
        engine::SceneObject* root = scene.CreateObject("Options");
        toggle = root->CreateChild("Toggle")->AddComponent<engine::Toggle>();
        close = root->CreateChild("Close")->AddComponent<engine::Button>();
        backdrop = root->CreateChild("Backdrop")->AddComponent<engine::Button>();
        content = root->CreateChild("Content");
        auto* panel = root->AddComponent<Panel>();
        // The panel's links are filled in inside the builder, before the frames that Build steps.
        panel->showToggle = toggle;
        panel->hideButtons = {close, backdrop};
        panel->content = content;
    });
    toggle->SetIsOn(true);
    EXPECT_TRUE(content->ActiveSelf());
    // The button does not just hide the content. It also turns the toggle off, so the two stay in
    // agreement and the next switch to on is a real change.
    close->OnClick.Invoke();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(content->ActiveSelf());

    // A second round, with the other button, shows that hiding has not cut the link between toggle
    // and content.
    toggle->SetIsOn(true);
    EXPECT_TRUE(content->ActiveSelf());
    backdrop->OnClick.Invoke();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(content->ActiveSelf());
}

TEST_F(MenuButtonsTest, APanelGoneLeavesItsWidgetsSafeToUse) {
    engine::Toggle* toggle = nullptr;
    Panel* panel = nullptr;
    Build([&](engine::Scene& scene) {
        // The toggle sits on an object of its own, so it survives when the panel's object is
        // destroyed.
        toggle = scene.CreateObject("Toggle")->AddComponent<engine::Toggle>();
        panel = scene.CreateObject("Panel")->AddComponent<Panel>();
        panel->showToggle = toggle;
    });
    // The panel pointer dangles from here on and must not be used again.
    engine::DestroyImmediate(&panel->GetSceneObject());
    toggle->SetIsOn(true);
    // Zero listeners is the stronger check: a leftover one might run on the destroyed panel
    // without a visible failure.
    EXPECT_EQ(toggle->OnValueChanged.ListenerCount(), 0);
}

TEST_F(MenuButtonsTest, PauseStopsGameTimeAndDisablingItAlwaysRestoresScaleOne) {
    Pause* pause = nullptr;
    Build([&](engine::Scene& scene) { pause = scene.CreateObject("Pause")->AddComponent<Pause>(); });
    // The component needs no call to take effect: being enabled in a running scene is enough to
    // stop the time.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    double before = engine::Time::Now();
    engine.StepSeconds(1.0);
    // Compared exactly, since a whole second of stepping at scale 0 must add nothing at all.
    EXPECT_EQ(engine::Time::Now(), before);

    // A scale of 0.5 tells the outcomes apart: ending at 1 means that disabling sets a fixed value
    // and neither leaves the current scale nor stays at 0.
    engine::Time::SetTimeScale(0.5f);
    pause->SetEnabled(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(MenuButtonsTest, QuitButtonAsksTheEngineToQuitOnClick) {
    engine::Button* button = nullptr;
    Build([&](engine::Scene& scene) {
        engine::SceneObject* object = scene.CreateObject("Quit");
        // The component is given no reference to the button; it has to find it on its own object.
        button = object->AddComponent<engine::Button>();
        object->AddComponent<QuitButton>();
    });
    EXPECT_FALSE(engine.QuitRequested());
    button->OnClick.Invoke();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(MenuButtonsTest, AButtonOutlivingItsQuitOrLinkComponentDoesNothingWhenClicked) {
    engine::LogCapture log;
    engine::Button *quitButton = nullptr, *linkButton = nullptr;
    QuitButton* quit = nullptr;
    OpenUrlButton* link = nullptr;
    Build([&](engine::Scene& scene) {
        engine::SceneObject* quitObject = scene.CreateObject("Quit");
        quitButton = quitObject->AddComponent<engine::Button>();
        quit = quitObject->AddComponent<QuitButton>();
        engine::SceneObject* linkObject = scene.CreateObject("Link");
        linkButton = linkObject->AddComponent<engine::Button>();
        link = linkObject->AddComponent<OpenUrlButton>();
        link->url = "file:///etc/hosts"; // would be refused, with a log line
    });
    // Just the components go. Their objects and buttons stay, so the clicks below are made on live
    // widgets.
    engine::DestroyImmediate(quit);
    engine::DestroyImmediate(link);
    quitButton->OnClick.Invoke();
    linkButton->OnClick.Invoke();
    EXPECT_FALSE(engine.QuitRequested());
    // The link's address was chosen to be refused with a warning, so a handler that still ran
    // would give itself away here.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "refused to open a link"));
}

TEST_F(MenuButtonsTest, ButtonComponentsWithoutAButtonSayWhere) {
    // Captured from before the build, as the warnings come while the scene starts up.
    engine::LogCapture log;
    Build([&](engine::Scene& scene) {
        scene.CreateObject("Lonely")->AddComponent<QuitButton>();
        scene.CreateObject("Link")->AddComponent<OpenUrlButton>();
    });
    // The message names the object, which is what lets someone find the wrongly set up one in a
    // scene.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "QuitButton: no button on 'Lonely'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OpenUrlButton: no button on 'Link'"));
}

TEST(UrlLauncher, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* Url;
        bool Openable;
    };
    for (Case c :
         {Case{"https://example.com/wildmend", true}, Case{"http://example.com", true},
          Case{"HTTPS://Example.com/a?b=c#d", true}, Case{"https://", false}, Case{"https:///etc", false},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"mailto:someone@example.com", false}, Case{"ftp://example.com", false}, Case{"--help", false},
          Case{"", false}, Case{"example.com", false}, Case{"https://example.com/a b", false},
          Case{"https://example.com/\n--x", false}, Case{"https://exa\tmple.com", false},
          Case{" https://example.com", false}, Case{"httpsx://example.com", false}})
        EXPECT_EQ(engine::UrlLauncher::IsOpenableUrl(c.Url), c.Openable) << '"' << c.Url << '"';
}

TEST(UrlLauncher, ARefusedAddressIsLoggedWithoutTheAddressAndStartsNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::UrlLauncher::Open("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused to open a link"));
    // Searches the captured lines without naming a level, so the path must not turn up in a
    // message of another level either.
    EXPECT_FALSE(log.Contains("/etc/passwd"));
}

} // namespace
