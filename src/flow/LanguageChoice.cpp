/*
 * Picks the language for the start of the game and lets a button step through the available ones.
 * A press takes the code after the one now spoken, switches to it, stores it under LANGUAGE_KEY
 * and then runs OnChanged; the next start reads it back through Saved().
 */
#include "flow/LanguageChoice.h"

#include <algorithm>

#include "audio/GuiSound.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"

namespace wildmend {

namespace {

bool Shipped(std::string_view code) {
    const auto& codes = engine::Language::Available();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

std::string LanguageChoice::Saved() {
    engine::Prefs* prefs = engine::Prefs::Current();
    return prefs ? prefs->GetString(LANGUAGE_KEY) : std::string();
}

std::string LanguageChoice::AtStart(std::string_view flag,
                                    const std::function<std::vector<std::string>()>& systemLocales) {
    // The flag wins as given, without the table check that the kept code goes through.
    if (!flag.empty()) return std::string(flag);
    const std::string saved = Saved();
    if (Shipped(saved)) return saved;
    // A kept code the game no longer has (or a damaged store) gives way to the system's.
    if (!saved.empty()) engine::Log::Warning("The kept language \"" + saved + "\" has no table: the system's is spoken");
    return engine::Language::Choose(systemLocales ? systemLocales() : std::vector<std::string>{});
}

void LanguageChoice::Choose(std::string_view code) {
    // The code kept is the one Use returns, not the one asked for.
    const std::string& spoken = engine::Language::Current().Use(code);
    if (engine::Prefs* prefs = engine::Prefs::Current()) prefs->SetString(LANGUAGE_KEY, spoken);
}

std::string LanguageChoice::Next(std::string_view code) {
    const auto& codes = engine::Language::Available();
    auto at = std::find(codes.begin(), codes.end(), code);
    // With en, de and fr available, de gives fr, while fr or an unknown code gives en. The end
    // test comes first because end() must not be advanced.
    if (at == codes.end() || ++at == codes.end()) return codes.front();
    return *at;
}

void LanguageChoice::Awake() {
    auto* button = Button.Get();
    if (!button) return;
    engine::Ref<LanguageChoice> self(this);
    _subscription = button->OnClick.AddListener([self] {
        if (!self) return;
        PlayGuiSound(AudioIdentifier::ButtonTap01);
        Choose(Next(engine::Language::Current().Code()));
        // Runs last, so a screen rebuilt here already reads the new language.
        if (self->OnChanged) self->OnChanged();
    });
}

void LanguageChoice::OnDestroy() {
    if (auto* button = Button.Get()) button->OnClick.RemoveListener(_subscription);
}

} // namespace wildmend
