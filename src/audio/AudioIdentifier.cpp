/*
 * Translates between sound identifiers and their names by a linear search of one table, used in
 * both directions. AudioSetup builds clip file names from these texts, so changing one also
 * changes which sound file is looked for.
 */
#include "audio/AudioIdentifier.h"

#include <array>
#include <utility>

namespace wildmend {
namespace {

constexpr std::array<std::pair<AudioIdentifier, std::string_view>, 18> NAMES{{
    {AudioIdentifier::InvalidAudioId, "InvalidAudioId"},
    {AudioIdentifier::TitleScreenMusic, "TitleScreenMusic"},
    {AudioIdentifier::GameMusic, "GameMusic"},
    {AudioIdentifier::WinLoop, "WinLoop"},
    {AudioIdentifier::LoseLoop, "LoseLoop"},
    {AudioIdentifier::ButtonTap01, "ButtonTap01"},
    {AudioIdentifier::ButtonTap02, "ButtonTap02"},
    {AudioIdentifier::ButtonTap03, "ButtonTap03"},
    {AudioIdentifier::ButtonTap04, "ButtonTap04"},
    {AudioIdentifier::ButtonTap05, "ButtonTap05"},
    {AudioIdentifier::PopupOpen, "PopupOpen"},
    {AudioIdentifier::PopupClose, "PopupClose"},
    {AudioIdentifier::Swipe, "Swipe"},
    {AudioIdentifier::Coins, "Coins"},
    {AudioIdentifier::SpeechBubble, "SpeechBubble"},
    {AudioIdentifier::Cat, "Cat"},
    {AudioIdentifier::Dog, "Dog"},
    {AudioIdentifier::Racoon, "Racoon"},
}};

} // namespace

std::string AudioIdentifierName(AudioIdentifier id) {
    for (auto& [value, name] : NAMES)
        if (value == id) return std::string(name);
    // A number in a gap, such as 3, comes back as "3". AudioIdentifierFromName does not reverse
    // this: it knows only the names in the table and returns nothing for "3".
    return std::to_string(static_cast<int32_t>(id));
}

std::optional<AudioIdentifier> AudioIdentifierFromName(std::string_view name) {
    for (auto& [value, text] : NAMES)
        if (text == name) return value;
    return std::nullopt;
}

} // namespace wildmend
