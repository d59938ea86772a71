// The language the game speaks: chosen in the options and kept across a
// restart, else the system's preferred one (given by the test, never the
// machine's), else English; the --language flag over all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Language.h"
#include "engine/ui/Text.h"
#include "flow/LanguageChoice.h"
#include "support/GameFixture.h"

namespace wildmend::testing {
namespace {

using GameState = GameManager::GameState;

class LanguageChoiceTest : public GameFixture {
protected:
    // The first text at or under the named object, as shown.
    std::string Shown(std::string_view name) {
        engine::SceneObject* object = Find(name);
        auto* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->GetText() : "(" + std::string(name) + " not found)";
    }
    std::string Spoken() { return Dump("game")["language"].get<std::string>(); }
    void Boot(const std::string& flag, std::vector<std::string> system) {
        GameFixtureOptions options;
        options.Language = flag;
        options.SystemLocales = std::move(system);
        BootGame(options);
        RunUntilShown(GameState::MainMenu);
    }
};

TEST_F(LanguageChoiceTest, TheButtonStepsThroughTheLanguagesAtOnceAndTheChoiceOutlivesARestart) {
    Boot("", {"ja_JP"});
    EXPECT_EQ(Spoken(), "en");
    EXPECT_EQ(Shown("PlayButton"), "Play");
    ASSERT_TRUE(Tap("OptionsToggle"));
    StepSeconds(0.5);
    EXPECT_EQ(Shown("LanguageButton"), "Language: English");

    struct Step {
        const char* Code;
        const char* Button;
        const char* Sound;
        const char* Play;
    };
    const Step steps[] = {
        {"de", "Sprache: Deutsch", "Soundeffekte", "Spielen"},
        {"es", "Idioma: Español", "Sonido", "Jugar"},
        {"fr", "Langue\u202f: Français", "Sons", "Jouer"},
        {"en", "Language: English", "Sound", "Play"},
        {"de", "Sprache: Deutsch", "Soundeffekte", "Spielen"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(Tap("LanguageButton")) << step.Code;
        StepFrames(2);
        // The title is built again in the new language, the options still open over it.
        EXPECT_EQ(Spoken(), step.Code);
        EXPECT_EQ(Shown("LanguageButton"), step.Button);
        EXPECT_EQ(Shown("SoundToggleRow"), step.Sound);
        EXPECT_EQ(Shown("PlayButton"), step.Play);
        EXPECT_TRUE(Find("OptionsPanel")->ActiveInHierarchy()) << step.Code;
        EXPECT_EQ(engine::Prefs::Current()->GetString(LanguageChoice::LANGUAGE_KEY), step.Code);
    }
    // Closed and open again: the options work as before.
    ASSERT_TRUE(Tap("OptionsClose"));
    StepSeconds(0.5);
    EXPECT_FALSE(Find("OptionsPanel")->ActiveInHierarchy());
    ASSERT_TRUE(Tap("OptionsToggle"));
    StepSeconds(0.5);
    EXPECT_TRUE(Find("OptionsPanel")->ActiveInHierarchy());
    // The shop's dialogs outlive the title: they speak the new language too, and still work.
    ASSERT_TRUE(Tap("OptionsClose"));
    StepSeconds(0.5);
    ASSERT_TRUE(Tap("ShopButton"));
    StepSeconds(1);
    EXPECT_EQ(Shown("ShopRow0"), "Münzbeutel");
    ASSERT_TRUE(Tap("ShopBuy0"));
    StepSeconds(1);
    EXPECT_EQ(Shown("MessagePopup"), "Danke!");
    ASSERT_TRUE(Tap("MessageOk"));
    StepSeconds(1);
    Tap("ShopClose");
    StepSeconds(1);
    ASSERT_TRUE(Tap("OptionsToggle"));
    StepSeconds(0.5);

    // The choice holds over the system's language at the next start.
    RestartGame();
    RunUntilShown(GameState::MainMenu);
    EXPECT_EQ(Spoken(), "de");
    EXPECT_EQ(Shown("PlayButton"), "Spielen");
    EXPECT_EQ(Shown("GameTitle"), "Wildmend");
    ASSERT_TRUE(Tap("PlayButton"));
    RunUntilShown(GameState::Map);
    EXPECT_EQ(Spoken(), "de");
}

TEST_F(LanguageChoiceTest, AtStartTheFlagThenTheKeptChoiceThenTheSystemThenEnglish) {
    struct Case {
        const char* Name;
        const char* Flag;
        const char* Kept; // null: nothing kept
        std::vector<std::string> System;
        const char* Spoken;
        const char* Line; // empty: none expected
    };
    const Case cases[] = {
        {"the system's first with a table", "", nullptr, {"pt_BR", "de_AT", "fr"}, "de", ""},
        {"the system's in a browser's form", "", nullptr, {"es-419"}, "es", ""},
        {"no system language with a table", "", nullptr, {"ja_JP", "zh"}, "en", ""},
        {"a system that says nothing", "", nullptr, {}, "en", ""},
        {"the kept choice over the system", "", "fr", {"de"}, "fr", ""},
        {"the flag over the kept choice", "es", "fr", {"de"}, "es", ""},
        {"a kept code without a table", "", "xx", {"fr_BE"}, "fr", "The kept language \"xx\" has no table"},
    };
    for (const Case& c : cases) {
        if (c.Kept)
            engine::Prefs::Current()->SetString(LanguageChoice::LANGUAGE_KEY, c.Kept);
        else
            engine::Prefs::Current()->DeleteKey(LanguageChoice::LANGUAGE_KEY);
        engine::LogCapture log;
        Boot(c.Flag, c.System);
        EXPECT_EQ(Spoken(), c.Spoken) << c.Name;
        EXPECT_EQ(engine::Language::Current().Code(), c.Spoken) << c.Name;
        if (*c.Line) {
            EXPECT_EQ(log.Count(c.Line), 1) << c.Name;
        }
        EXPECT_EQ(Shown("PlayButton"), engine::Language::Current().Text("title.play")) << c.Name;
    }
}

} // namespace
} // namespace wildmend::testing
