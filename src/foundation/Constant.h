#pragma once
// The game's fixed numbers.
#include <cstdint>

namespace wildmend {

class Constant {
public:
    // Sound sources the sound manager may create.
    static constexpr int32_t MAX_AUDIO_SOURCES = 96;
    // Music and sound fades, seconds.
    static constexpr float MUSIC_FADE_IN_DURATION = 0.75f;
    static constexpr float MUSIC_FADE_OUT_DURATION = 0.75f;
    static constexpr float SOUND_FADE_DURATION = 0.5f;
    // Guide-character speech bubbles, seconds.
    static constexpr float FADE_SPEECH_BUBBLE = 0.6f;
    static constexpr float SCALE_OUT_SPEECH_BUBBLE = 0.3f;
    static constexpr float MEEPLE_TEXT_TICKER_DELAY = 0.02f;
    // Room times, seconds.
    static constexpr float EXAMINATION_DURATION = 10.0f;
    static constexpr float SURGERY_DURATION = 3.0f;
    static constexpr float RECOVERY_DURATION = 10.0f;
    // Starting resources.
    static constexpr int32_t PLAYER_FOOD_DEFAULT = 25;
    static constexpr int32_t PLAYER_GOLD_DEFAULT = 500;
    static constexpr int32_t PLAYER_WATER_DEFAULT = 50;
};

} // namespace wildmend
