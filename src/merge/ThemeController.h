#pragma once
// The merge screen's colour sets ("content/ThemesCollection") and the one in
// use, remembered as the user progress's CurrentThemeId. One per run of the
// application, made on first use.
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/UiEvent.h"
#include "merge/ThemePreset.h"

namespace wildmend {

class ThemeController {
public:
    static constexpr const char* COLLECTION = "content/ThemesCollection";

    static ThemeController& Instance();
    // Forgets the instance (a new save folder, or tests).
    static void ResetInstance();
    // The themes of a collection text; bad entries are skipped with an error line.
    static std::vector<ThemePreset> ParseCollection(const nlohmann::ordered_json& collection);

    // Starts with the theme named by the user progress, else the first.
    explicit ThemeController(std::vector<ThemePreset> themes);
    ThemeController(const ThemeController&) = delete;
    ThemeController& operator=(const ThemeController&) = delete;

    // Null only when there are no themes (colours are then left as built).
    const ThemePreset* CurrentTheme() const;
    // A theme of this controller (by id); raises ThemeChanged. Unknown ids change nothing.
    void SetCurrentTheme(std::string_view id);
    void SaveCurrentTheme();
    std::vector<ThemePreset> GetThemes() const { return _themes; }
    const ThemePreset* FindTheme(std::string_view id) const;

    engine::UiEvent<const ThemePreset&> ThemeChanged;

private:
    std::vector<ThemePreset> _themes;
    int _current = -1;
};

} // namespace wildmend
