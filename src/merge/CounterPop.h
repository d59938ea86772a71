#pragma once
#include <string>
// Counters pop to 1.4 times their size when their number changes.
namespace engine {
class Text;
}

namespace wildmend {

class CounterPop {
public:
    static constexpr float SCALE = 1.4f;
    static constexpr float SECONDS = 0.3f;
    // Sets the text; pops the label when the text changed and it was shown before.
    static void Show(engine::Text& label, const std::string& text, bool& shown);
};

} // namespace wildmend
