/*
 * Turns the bytes of a WAVE file into interleaved 16-bit samples. Decode walks the chunks, noting
 * format, fact and data, then checks the noted fields and takes either the PCM path or the IMA
 * ADPCM one. DecodeImaWav checks the block layout before DecodeIma runs, because the block loop
 * relies on those checks to move forward and stay in bounds. On failure a reason is left in error
 * and nothing is returned.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/ImaAdpcm.h"

namespace engine {
namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_IMA_ADPCM = 0x11;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The bytes are widened before shifting; as a plain int, a top byte of 128 or more would be
// shifted into the sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

using ima::IMA_INDEX_SHIFT;
using ima::IMA_STEPS;

// What each nibble adds to the predictor at each step index (the sign bit
// included), and the step index after it: Next is two lookups and a clamp.
struct ImaTables {
    int Diff[89][16];
    uint8_t NextIndex[89][16];
};

// Works out each outcome at compile time. For a step of 16, nibble 5 (bits 1 and 4) gives 2 + 4 +
// 16 = 22, and nibble 13, the same with the sign bit, gives -22. The eighth of a step is added
// even for nibble 0. The next index is clamped to 0..88, so it can be used for the following
// lookup unchecked.
constexpr ImaTables MakeImaTables() {
    ImaTables t{};
    for (int index = 0; index < 89; ++index)
        for (int nibble = 0; nibble < 16; ++nibble) {
            const int step = IMA_STEPS[index];
            int diff = step >> 3;
            if (nibble & 1) diff += step >> 2;
            if (nibble & 2) diff += step >> 1;
            if (nibble & 4) diff += step;
            t.Diff[index][nibble] = (nibble & 8) ? -diff : diff;
            t.NextIndex[index][nibble] = static_cast<uint8_t>(std::clamp(index + IMA_INDEX_SHIFT[nibble & 7], 0, 88));
        }
    return t;
}

constexpr ImaTables IMA = MakeImaTables();

struct ImaChannel {
    int Predictor = 0;
    int Index = 0;

    int16_t Next(int nibble) {
        // Saturates instead of wrapping: 32760 plus 22 stays at 32767, where a wrap would be heard
        // as a loud click.
        Predictor = std::clamp(Predictor + IMA.Diff[Index][nibble], -32768, 32767);
        Index = IMA.NextIndex[Index][nibble];
        return static_cast<int16_t>(Predictor);
    }
};

// Blocks of 4 bits a sample: per channel a header (first sample, step index), then
// nibbles, low first; stereo interleaves the channels four bytes (eight samples) at a time.
// A short last block is decoded as far as it goes.
std::vector<int16_t> DecodeIma(const uint8_t* data, size_t size, int channels, size_t blockAlign) {
    std::vector<int16_t> out;
    const size_t header = 4 * static_cast<size_t>(channels);
    // A block is entered only if its whole header is there, so the body size below cannot go under
    // zero. The caller must pass 1 or 2 channels, as state has two entries, and a blockAlign above
    // the header size.
    for (size_t at = 0; at + header <= size; at += blockAlign) {
        size_t blockBytes = std::min(blockAlign, size - at);
        const uint8_t* block = data + at;
        ImaChannel state[2];
        for (int c = 0; c < channels; ++c) {
            state[c].Predictor = static_cast<int16_t>(ReadU16(block + 4 * c));
            // Damaged headers happen; a clamped index only costs some quality.
            state[c].Index = std::min<int>(block[4 * c + 2], 88);
            // The header's predictor is itself the block's first sample, one per channel.
            out.push_back(static_cast<int16_t>(state[c].Predictor));
        }
        const uint8_t* body = block + header;
        size_t bodyBytes = blockBytes - header;
        if (channels == 1) {
            for (size_t i = 0; i < bodyBytes; ++i) {
                out.push_back(state[0].Next(body[i] & 0x0F));
                out.push_back(state[0].Next(body[i] >> 4));
            }
            continue;
        }
        // Four bytes of one channel come before four of the other, so eight frames are gathered
        // before being written interleaved. Byte 1 of a channel fills frames 2 and 3. A trailing
        // group of fewer than eight bytes is dropped.
        for (size_t group = 0; group + 8 <= bodyBytes; group += 8) {
            int16_t frames[8][2];
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 4; ++i) {
                    uint8_t b = body[group + 4 * c + i];
                    frames[2 * i][c] = state[c].Next(b & 0x0F);
                    frames[2 * i + 1][c] = state[c].Next(b >> 4);
                }
            for (auto& f : frames) out.insert(out.end(), {f[0], f[1]});
        }
    }
    return out;
}

struct ImaLayout {
    uint16_t Channels;
    uint16_t Bits;
    uint16_t BlockAlign;
    uint32_t SamplesPerBlock; // 0: not given
    size_t FactFrames;        // 0: not given
};

std::optional<std::vector<int16_t>> DecodeImaWav(const ImaLayout& l, const uint8_t* data, size_t size,
                                                 std::string& error) {
    if (l.Bits != 4) {
        error = std::to_string(l.Bits) + "-bit IMA ADPCM (4 only)";
        return std::nullopt;
    }
    // Stereo bodies come in eight-byte groups, mono in whole bytes.
    const size_t header = 4u * l.Channels;
    if (l.BlockAlign <= header || (l.Channels == 2 && (l.BlockAlign - header) % 8 != 0)) {
        error = "block alignment " + std::to_string(l.BlockAlign) + " does not fit IMA ADPCM";
        return std::nullopt;
    }
    // The extra one is the sample in the header. A mono block of 256 bytes holds (256 - 4) * 2 + 1
    // = 505 samples; a stereo block of 512 holds (512 - 8) * 2 / 2 + 1 = 505 per channel.
    const uint32_t perBlock = static_cast<uint32_t>((l.BlockAlign - header) * 2 / l.Channels + 1);
    if (l.SamplesPerBlock != 0 && l.SamplesPerBlock != perBlock) {
        error = std::to_string(l.SamplesPerBlock) + " samples per block do not match block alignment " +
                std::to_string(l.BlockAlign);
        return std::nullopt;
    }
    // The data may decode to fewer frames than the fact chunk names; then the decoded length
    // stands, since the count below only shortens.
    std::vector<int16_t> samples = DecodeIma(data, size, l.Channels, l.BlockAlign);
    // The fact chunk says where the sound ends inside the last block.
    if (l.FactFrames != 0 && l.FactFrames * l.Channels < samples.size()) samples.resize(l.FactFrames * l.Channels);
    if (samples.empty()) {
        error = "no samples";
        return std::nullopt;
    }
    return samples;
}

} // namespace

std::optional<PcmData> WavDecoder::Decode(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    bool haveFormat = false;
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t bits = 0;
    uint16_t blockAlign = 0;
    uint16_t format = 0;
    uint32_t samplesPerBlock = 0; // 0: not given
    size_t factFrames = 0;        // 0: not given
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t offset = 12;
    // Each pass needs the eight bytes of tag and size; fewer bytes left at the end are ignored.
    while (offset + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + offset;
        size_t size = ReadU32(chunk + 4);
        size_t bodyStart = offset + 8;
        size_t available = bytes.size() - bodyStart;
        if (Tag(chunk, "fmt ")) {
            // 16 bytes cover the fields read without a further check; those beyond are read only
            // if size allows.
            if (size < 16 || size > available) {
                error = "format chunk is truncated";
                return std::nullopt;
            }
            const uint8_t* fmt = chunk + 8;
            format = ReadU16(fmt);
            channels = ReadU16(fmt + 2);
            frequency = ReadU32(fmt + 4);
            blockAlign = ReadU16(fmt + 12);
            bits = ReadU16(fmt + 14);
            // The extensible header keeps other fields where the block length would be.
            samplesPerBlock = format == FORMAT_IMA_ADPCM && size >= 20 ? ReadU16(fmt + 18) : 0;
            // The real format is the first two bytes of the subformat field, at 24. If the chunk
            // is too short for it, the format stays extensible and is refused below.
            if (format == FORMAT_EXTENSIBLE && size >= 26) format = ReadU16(fmt + 24);
            if (format != FORMAT_PCM && format != FORMAT_IMA_ADPCM) {
                error = "neither PCM nor IMA ADPCM (format " + std::to_string(format) + ")";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (Tag(chunk, "fact") && size >= 4 && size <= available) {
            factFrames = ReadU32(chunk + 8);
        } else if (Tag(chunk, "data")) {
            data = chunk + 8;
            // Writers that stream often leave the size too large; take what is there.
            dataSize = size < available ? size : available;
            // The walk ends at the sound data, so a format or fact chunk placed after it is not
            // seen; without an earlier format chunk the file is refused.
            break;
        }
        // Chunks are padded to an even size.
        size_t next = bodyStart + size + (size & 1);
        // A chunk of size 5 moves on by 8 + 5 + 1 = 14 bytes. Where size_t has 32 bits, a huge
        // size can wrap the sum round, and this stops the loop from going back.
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
    // The upper bound also keeps the later conversion to int in range.
    if (frequency == 0 || frequency > 384000) {
        error = "sample rate " + std::to_string(frequency);
        return std::nullopt;
    }
    if (!data) {
        error = "no data chunk";
        return std::nullopt;
    }
    if (format == FORMAT_IMA_ADPCM) {
        ImaLayout layout{channels, bits, blockAlign, samplesPerBlock, factFrames};
        auto samples = DecodeImaWav(layout, data, dataSize, error);
        if (!samples) return std::nullopt;
        PcmData pcm;
        pcm.Channels = channels;
        pcm.Frequency = static_cast<int>(frequency);
        pcm.Samples = std::move(*samples);
        return pcm;
    }
    if (bits != 8 && bits != 16) {
        error = std::to_string(bits) + "-bit samples (8 or 16 only)";
        return std::nullopt;
    }
    size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    // For 16-bit stereo this must be 4. The samples are read tightly packed, so any other spacing
    // would be misread.
    if (blockAlign != frameBytes) {
        error = "block alignment " + std::to_string(blockAlign) + " does not match the sample format";
        return std::nullopt;
    }
    // Rounds down, dropping a partial frame: 10 bytes of 4-byte frames give 2 frames.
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
    // Eight-bit input is scaled to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    if (bits == 16) {
        for (size_t i = 0; i < count; ++i) pcm.Samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i));
    } else {
        // 8-bit WAVE samples are unsigned around 128.
        for (size_t i = 0; i < count; ++i) pcm.Samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
    }
    return pcm;
}

} // namespace engine
