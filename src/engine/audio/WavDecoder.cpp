/*
 * Decodes a WAVE image in two stages. The first walks the RIFF chunks, remembers the format fields
 * and stops at the sample data; the second checks those fields together and converts the samples
 * to 16 bits. Sizes read from the image are compared with the bytes really present before anything
 * is read through them. Each failure sets error and returns nothing.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>

namespace engine {
namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

} // namespace

std::optional<PcmData> WavDecoder::Decode(std::span<const uint8_t> bytes, std::string& error) {
    // The size field at bytes 4 to 7 is not looked at; the length of the span decides where the
    // file ends.
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    bool haveFormat = false;
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t bits = 0;
    uint16_t blockAlign = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + offset;
        size_t size = ReadU32(chunk + 4);
        size_t bodyStart = offset + 8;
        size_t available = bytes.size() - bodyStart;
        if (Tag(chunk, "fmt ")) {
            // Unlike sample data, a format chunk cut short is an error, since 16 bytes are read
            // from it below.
            if (size < 16 || size > available) {
                error = "format chunk is truncated";
                return std::nullopt;
            }
            const uint8_t* fmt = chunk + 8;
            uint16_t format = ReadU16(fmt);
            channels = ReadU16(fmt + 2);
            frequency = ReadU32(fmt + 4);
            blockAlign = ReadU16(fmt + 12);
            bits = ReadU16(fmt + 14);
            // The extensible header keeps the real format code in the first two bytes of its
            // subformat, at 24, so the chunk must have at least 26 bytes.
            if (format == FORMAT_EXTENSIBLE && size >= 26) format = ReadU16(fmt + 24);
            if (format != FORMAT_PCM) {
                error = "not PCM (format " + std::to_string(format) + ")";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            data = chunk + 8;
            // Writers that stream often leave the size too large; take what is there.
            dataSize = size < available ? size : available;
            // The walk ends here, so the format chunk has to come before the data; in the other
            // order the result is "no format chunk".
            break;
        }
        // Chunks are padded to an even size.
        size_t next = bodyStart + size + (size & 1);
        // A chunk at offset 36 with size 5 has its body at 44 and the next chunk at 44 + 5 + 1 =
        // 50. The sum can fall back to offset or below only if it wraps a 32-bit size_t, and then
        // the loop would not end.
        if (next <= offset) break;
        offset = next;
    }

    if (!haveFormat) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels (mono or stereo only)";
        return std::nullopt;
    }
    if (bits != 8 && bits != 16) {
        error = std::to_string(bits) + "-bit samples (8 or 16 only)";
        return std::nullopt;
    }
    if (frequency == 0 || frequency > 384000) {
        error = "sample rate " + std::to_string(frequency);
        return std::nullopt;
    }
    size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    if (blockAlign != frameBytes) {
        error = "block alignment " + std::to_string(blockAlign) + " does not match the sample format";
        return std::nullopt;
    }
    if (!data) {
        error = "no data chunk";
        return std::nullopt;
    }
    // A partial last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames.
    size_t frames = dataSize / frameBytes;
    if (frames == 0) {
        error = "no samples";
        return std::nullopt;
    }

    PcmData pcm;
    pcm.Channels = channels;
    pcm.Frequency = static_cast<int>(frequency);
    size_t count = frames * channels;
    pcm.Samples.resize(count);
    // The 16-bit cast restores the sign, so 0xFFFF becomes -1. In the 8-bit branch 0 becomes
    // -32768, 128 becomes 0 and 255 becomes 32512.
    if (bits == 16) {
        for (size_t i = 0; i < count; ++i) pcm.Samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i));
    } else {
        // 8-bit WAVE samples are unsigned around 128.
        for (size_t i = 0; i < count; ++i) pcm.Samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
    }
    return pcm;
}

} // namespace engine
