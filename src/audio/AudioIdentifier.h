#pragma once
// Every sound of the game by identifier. The numbers are stable and leave gaps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wildmend {

enum class AudioIdentifier : int32_t {
    InvalidAudioId = 0,
    TitleScreenMusic = 1,
    GameMusic = 2,
    WinLoop = 5,
    LoseLoop = 6,
    ButtonTap01 = 20,
    ButtonTap02 = 21,
    ButtonTap03 = 22,
    ButtonTap04 = 23,
    ButtonTap05 = 24,
    PopupOpen = 25,
    PopupClose = 26,
    Swipe = 30,
    Coins = 31,
    SpeechBubble = 50,
    Cat = 60,
    Dog = 61,
    Racoon = 62,
};

// The identifier's name as written above; the number for a value without one.
std::string AudioIdentifierName(AudioIdentifier id);
std::optional<AudioIdentifier> AudioIdentifierFromName(std::string_view name);

} // namespace wildmend
