#pragma once
// A game in one of the shipped languages, with larger text on or off, that
// looks at the texts on screen as the tests go (TextLayoutFaults) and notes
// each fault once, with where it was first seen. Instantiate with
// ShippedLanguagesAndSizes() and LanguageAndSizeName.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/GameFixture.h"

namespace wildmend::testing {

using LanguageAndSize = std::tuple<std::string, bool>;

class TextFitFixture : public GameFixture, public ::testing::WithParamInterface<LanguageAndSize> {
protected:
    // Layouts and text sizes are what is looked at: frames need not be drawn.
    void SetUp() override;

    const std::string& Code() const { return std::get<0>(GetParam()); }
    bool Larger() const { return std::get<1>(GetParam()); }
    // Sets the larger text's scale at once, without the options (a screen is
    // built for the text size it starts with).
    void ScaleTextNow();

    // A fault counts once by its key; with everyWording, once for each text
    // it is seen with (lines that say different things in one place).
    void Look(const std::string& where, bool everyWording = false);
    bool NoFaults() const { return _faults.empty(); }
    std::string Faults() const;

private:
    std::set<std::string> _seen;
    std::vector<std::string> _faults;
};

// Every shipped language, each with larger text off and on.
::testing::internal::ParamGenerator<LanguageAndSize> ShippedLanguagesAndSizes();
// "deLarger", "enNormal" …
std::string LanguageAndSizeName(const ::testing::TestParamInfo<LanguageAndSize>& info);

} // namespace wildmend::testing
