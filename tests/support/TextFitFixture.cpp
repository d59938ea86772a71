/*
 * Boots the game in the test parameter's language, then gathers layout faults over repeated looks.
 * Each look runs the text check on the current screen and keeps only what the set has not seen, so
 * the list stays in order of discovery.
 */
#include "support/TextFitFixture.h"

#include "engine/core/Accessibility.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Language.h"
#include "support/TextFit.h"

namespace wildmend::testing {

void TextFitFixture::SetUp() {
    GameFixtureOptions options;
    options.Language = Code();
    BootGame(options);
    // The boot option of the same name stays on, since turning it off there would give the
    // reference layout.
    engine::RenderSystem::Get()->DrawFrames = false;
}

void TextFitFixture::ScaleTextNow() {
    GetEngine().GetAccessibility().TextScale = Larger() ? engine::Accessibility::LARGER_TEXT_SCALE : 1;
}

void TextFitFixture::Look(const std::string& where, bool everyWording) {
    // With everyWording, a counter read as 5 and later as 6 gives two entries, otherwise one.
    for (const TextFault& fault : TextLayoutFaults(GetEngine()))
        if (_seen.insert(everyWording ? fault.Key + fault.Line : fault.Key).second)
            _faults.push_back(where + ": " + fault.Line);
}

std::string TextFitFixture::Faults() const {
    std::string all;
    for (const std::string& fault : _faults) all += "\n  " + fault;
    return all;
}

::testing::internal::ParamGenerator<LanguageAndSize> ShippedLanguagesAndSizes() {
    return ::testing::Combine(::testing::ValuesIn(engine::Language::Available()), ::testing::Bool());
}

std::string LanguageAndSizeName(const ::testing::TestParamInfo<LanguageAndSize>& info) {
    return std::get<0>(info.param) + (std::get<1>(info.param) ? "Larger" : "Normal");
}

} // namespace wildmend::testing
