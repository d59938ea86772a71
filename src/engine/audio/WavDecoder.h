#pragma once
// Reads RIFF/WAVE images holding PCM or IMA ADPCM.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PcmData {
    int Channels = 0;
    int Frequency = 0;
    // Interleaved 16-bit samples; 8-bit input is widened.
    std::vector<int16_t> Samples;
};

class WavDecoder {
public:
    // Accepts PCM (also in the extensible header) with 8 or 16 bits, and
    // 4-bit IMA ADPCM, mono or stereo. Nothing, with the reason in error, for
    // anything else.
    static std::optional<PcmData> Decode(std::span<const uint8_t> bytes, std::string& error);
};

} // namespace engine
