// The win popup's line in each language: the count of stars takes its
// language's plural, the level number stays in its place, and a rescue names
// its animal with the article the sentence needs.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Language.h"
#include "match3/Match3Manager.h"

namespace wildmend::testing {
namespace {

TEST(WinTextTest, StarsAndLevelReadRightInEachLanguage) {
    using Reward = LevelStars::Reward;
    // KeepsStars false drops the sentence about stars, as in the row for level 12. Won says what
    // this win added, and Best is the star count that the hint to use fewer moves quotes.
    struct Case {
        const char* Language;
        const char* Animal;
        int Level;
        bool KeepsStars;
        Reward Won;
        int Best;
        const char* Text;
    };
    // A non-empty Animal turns the line into the rescue sentence, which leaves the level out: the
    // Raccoon rows pass 5 and no 5 appears. Otherwise Won picks the ending. With nothing new, a
    // Best of 1 gives the hint and a Best of 3 gives no second sentence.
    const Case CASES[] = {
        {"en", "", 0, true, {.FirstWin = true, .NewStars = 1}, 1, "Level 0 won! A first win with 1 star."},
        {"en", "", 4, true, {.FirstWin = false, .NewStars = 2}, 3, "Level 4 won! 2 stars more than before."},
        {"en", "", 2, true, {}, 1, "Level 2 won! Win in fewer moves for more than 1 star."},
        {"en", "", 2, true, {}, 3, "Level 2 won!"},
        {"en", "", 12, false, {}, 0, "Level 12 won!"},
        {"en", "Raccoon", 5, true, {}, 0, "The Raccoon is safe in the rescue vehicle."},
        {"de", "", 0, true, {.FirstWin = true, .NewStars = 1}, 1, "Level 0 geschafft! Dein erster Sieg mit 1 Stern."},
        {"de", "", 7, true, {.FirstWin = true, .NewStars = 3}, 3, "Level 7 geschafft! Dein erster Sieg mit 3 Sternen."},
        {"de", "Raccoon", 5, true, {}, 0, "Der Waschbär ist sicher im Rettungswagen."},
        {"es", "", 4, true, {.FirstWin = false, .NewStars = 2}, 3, "¡Nivel 4 superado! 2 estrellas más que antes."},
        {"es", "Puppy", 5, true, {}, 0, "El cachorro ya está a salvo en el vehículo de rescate."},
        {"fr", "", 2, true, {}, 1,
         "Niveau 2 réussi\u202f! Gagne en moins de coups pour dépasser 1 étoile."},
        {"fr", "", 3, true, {.FirstWin = false, .NewStars = 2}, 3, "Niveau 3 réussi\u202f! 2 étoiles de plus qu’avant."},
        {"fr", "Raccoon", 5, true, {}, 0, "Le raton laveur est en sécurité dans le véhicule de secours."},
    };
    // The checks are EXPECT, so one wrong row doesn't hide the rows after it, and the loop still
    // reaches the line that restores the language.
    for (const Case& c : CASES) {
        engine::Language::Current().Use(c.Language);
        EXPECT_EQ(Match3Manager::WinText(c.Animal, c.Level, c.KeepsStars, c.Won, c.Best), c.Text) << c.Language;
    }
    // The current language is shared by the whole process, so a later test would otherwise read
    // French.
    engine::Language::Current().Use(engine::Language::ENGLISH);
}

} // namespace
} // namespace wildmend::testing
