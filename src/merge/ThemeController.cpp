/*
 * Loads the colour sets, keeps track of the one in use and tells listeners when it changes.
 * Instance parses the collection on first use and hands the themes to the constructor, which picks
 * the one saved in the user progress. SetCurrentTheme changes the choice for this run only;
 * SaveCurrentTheme must follow for it to be remembered.
 */
#include "merge/ThemeController.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFields.h"
#include "engine/core/Log.h"
#include "persistence/UserProgress.h"

namespace wildmend {

namespace {

std::unique_ptr<ThemeController>& Shared() {
    static std::unique_ptr<ThemeController> instance;
    return instance;
}

bool ReadColor(const nlohmann::ordered_json& value, engine::Color& out) {
    // The type test comes first because get<std::string>() throws on a value that is not a string.
    return value.is_string() && engine::Color::TryParseHex(value.get<std::string>(), out);
}

} // namespace

ThemeController& ThemeController::Instance() {
    auto& instance = Shared();
    // An instance is made even from an empty list, so a failed load is logged once and not tried
    // again on every call.
    if (!instance) {
        auto collection = engine::Assets::LoadJson(COLLECTION);
        auto themes = collection ? ParseCollection(*collection) : std::vector<ThemePreset>{};
        if (themes.empty()) engine::Log::Error("ThemesCollection: no themes; the merge screen keeps its built colours");
        instance = std::make_unique<ThemeController>(std::move(themes));
    }
    return *instance;
}

// Destroys the controller together with its ThemeChanged listeners; references from earlier
// Instance() calls must not be used afterwards.
void ThemeController::ResetInstance() { Shared().reset(); }

std::vector<ThemePreset> ThemeController::ParseCollection(const nlohmann::ordered_json& collection) {
    namespace content = engine::content;
    std::vector<ThemePreset> themes;
    std::string error;
    const content::Json* list = content::ReadArray(collection, "themes", error);
    if (!list) {
        engine::Log::Error("ThemesCollection: " + error);
        return themes;
    }
    int index = 0;
    for (const auto& entry : *list) {
        // Counts from 0 and includes skipped entries, so the number in the log is the entry's
        // place in the array.
        const std::string where = "ThemesCollection: theme " + std::to_string(index++);
        error.clear();
        ThemePreset theme;
        bool good = content::ReadText(entry, "id", theme.id, error);
        // The loops pair each key with the member it fills and stop at the first failure, so error
        // names the first bad field.
        for (auto [key, colour] : {std::pair{"emptyColor", &theme.emptyColor}, {"fieldColor", &theme.fieldColor},
                                   {"text", &theme.text}, {"background", &theme.background}}) {
            if (!good) break;
            if (!entry.contains(key) || !ReadColor(entry[key], *colour)) {
                error = std::string("\"") + key + "\" is not a colour such as \"#2B2D42\"";
                good = false;
            }
        }
        for (auto [key, colours] : {std::pair{"labelColors", &theme.labelColors}, {"spriteColors", &theme.spriteColors}}) {
            if (!good) break;
            const content::Json* array = content::ReadArray(entry, key, error);
            if (!array) {
                good = false;
                break;
            }
            for (const auto& value : *array) {
                engine::Color colour;
                if (!ReadColor(value, colour)) {
                    error = std::string("\"") + key + "\" holds " + value.dump() + ", not a colour";
                    good = false;
                    break;
                }
                colours->push_back(colour);
            }
        }
        if (!good) {
            // One bad colour drops the whole theme, so no half-filled theme reaches the list.
            engine::Log::Error(where + ": " + error + "; skipped");
            continue;
        }
        themes.push_back(std::move(theme));
    }
    return themes;
}

ThemeController::ThemeController(std::vector<ThemePreset> themes) : _themes(std::move(themes)) {
    if (_themes.empty()) return;
    // The first theme stays chosen when the saved id matches none.
    _current = 0;
    if (const ThemePreset* stored = FindTheme(UserProgress::Current().CurrentThemeId()))
        _current = static_cast<int>(stored - _themes.data());
}

const ThemePreset* ThemeController::CurrentTheme() const {
    return _current >= 0 && _current < static_cast<int>(_themes.size()) ? &_themes[_current] : nullptr;
}

const ThemePreset* ThemeController::FindTheme(std::string_view id) const {
    // With duplicate ids the first entry wins.
    for (const auto& theme : _themes)
        if (theme.id == id) return &theme;
    return nullptr;
}

void ThemeController::SetCurrentTheme(std::string_view id) {
    const ThemePreset* theme = FindTheme(id);
    if (!theme) {
        engine::Log::Warning("ThemeController: no theme \"" + std::string(id) + "\"; the colours stay");
        return;
    }
    // FindTheme points into _themes, so the subtraction gives the index. It is set before the
    // event, so a listener asking for CurrentTheme gets the new one. The event is raised even when
    // the same theme is chosen again.
    _current = static_cast<int>(theme - _themes.data());
    ThemeChanged.Invoke(*theme);
}

void ThemeController::SaveCurrentTheme() {
    if (const ThemePreset* theme = CurrentTheme()) UserProgress::Current().SetCurrentThemeId(theme->id);
}

} // namespace wildmend
