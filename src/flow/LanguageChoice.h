#pragma once
// The language the game speaks. At start: the --language flag's, else the
// player's choice kept in the preference store, else the first of the
// system's preferred languages that has a table, else English. The options
// panel's language button steps through the languages; each step speaks the
// new language at once, keeps it, and asks the screen to build itself again
// in it (OnChanged).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace wildmend {

class LanguageChoice : public engine::Component {
public:
    static constexpr const char* LANGUAGE_KEY = "Language";

    // Scene settings, read when the component is created.
    engine::Ref<engine::Button> Button;
    std::function<void()> OnChanged;

    // The code to speak at start; systemLocales is asked only when neither the
    // flag nor a kept choice decides.
    static std::string AtStart(std::string_view flag, const std::function<std::vector<std::string>()>& systemLocales);
    // The kept choice, or empty.
    static std::string Saved();
    // Speaks the language of code from now on and keeps it as the player's choice.
    static void Choose(std::string_view code);
    // The language after code in the button's round (back to the first after the last).
    static std::string Next(std::string_view code);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int _subscription = 0;
};

} // namespace wildmend
