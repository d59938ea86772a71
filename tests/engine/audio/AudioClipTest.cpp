/*
 * Builds WAV files in memory, byte by byte, and checks what AudioClip makes of them: channels,
 * frames and samples when it accepts them, a null clip and an error text when it refuses. A
 * WavLayout describes a file, MakeWav turns it into bytes, and the parameterised test runs FromWav
 * over a table of layouts. Separate tests pin exact sample values for IMA ADPCM and 8-bit sound.
 * The last ones go through AudioClip::Load and the assets root, where a failure gives one warning
 * however often the clip is asked for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// WAV numbers are little-endian, so the low byte goes first; PutU32 likewise puts the low half
// first.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// Byte by byte: g++ 12 warns falsely about a four-byte range insert here.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The defaults make a valid mono 16-bit file: 400 data bytes at 2 bytes a frame are 200 frames. A
// test changes only the fields it is about.
struct WavLayout {
    uint16_t Format = 1;
    uint16_t Channels = 1;
    uint32_t Rate = 22050;
    uint16_t Bits = 16;
    uint32_t DataBytes = 400;
    // Claimed data size beyond what is written, as streaming writers leave it.
    uint32_t ClaimedExtra = 0;
    // Writes the longer format chunk, in which the real format code moves into the sub-format
    // GUID.
    bool Extensible = false;
    bool OddChunkFirst = false;
    bool WithData = true;
    // IMA ADPCM: 0 computes them from the channels and bits.
    uint16_t BlockAlign = 0;
    uint16_t SamplesPerBlock = 0;
    // Not to be combined with Extensible: the fact chunk is written ahead of the extension bytes,
    // which still belong to the format chunk.
    uint32_t FactFrames = 0; // 0: no fact chunk
};

constexpr uint16_t IMA = 0x11;

// SamplesPerBlock stays 0, so MakeWav works out the matching value from blockAlign. dataBytes need
// not be a whole number of blocks.
WavLayout Ima(uint16_t channels, uint16_t blockAlign, uint32_t dataBytes) {
    WavLayout s;
    s.Format = IMA;
    s.Channels = channels;
    s.Bits = 4;
    s.BlockAlign = blockAlign;
    s.DataBytes = dataBytes;
    return s;
}

std::vector<uint8_t> MakeWav(const WavLayout& s) {
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Holds the place of the RIFF size, which is known only at the end.
    PutU32(out, 0);
    PutTag(out, "WAVE");
    if (s.OddChunkFirst) {
        PutTag(out, "LIST");
        PutU32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0}); // odd size plus its pad byte
    }
    const bool ima = s.Format == IMA && !s.Extensible;
    PutTag(out, "fmt ");
    // 16 bytes are the plain format fields. IMA adds a 2-byte extension size and 2 bytes of
    // samples per block, giving 20; the extensible form adds 2 + 22, giving 40.
    PutU32(out, s.Extensible ? 40 : ima ? 20 : 16);
    PutU16(out, s.Extensible ? 0xFFFE : s.Format);
    PutU16(out, s.Channels);
    PutU32(out, s.Rate);
    // Bytes per frame for PCM: two channels of 8 bits give 2. IMA cases pass their block size
    // instead.
    uint16_t align = s.BlockAlign ? s.BlockAlign : static_cast<uint16_t>(s.Channels * s.Bits / 8);
    PutU32(out, s.Rate * align);
    PutU16(out, align);
    PutU16(out, s.Bits);
    if (ima) {
        PutU16(out, 2);
        // Each channel has a 4-byte header holding one sample, and every further byte holds two.
        // Mono with 36 bytes: (36 - 4) * 2 + 1 = 65. Stereo with 40 bytes: (40 - 8) * 2 / 2 + 1 =
        // 33 for each channel.
        PutU16(out, s.SamplesPerBlock ? s.SamplesPerBlock : (align - 4 * s.Channels) * 2 / s.Channels + 1);
    }
    if (s.FactFrames) {
        PutTag(out, "fact");
        PutU32(out, 4);
        PutU32(out, s.FactFrames);
    }
    if (s.Extensible) {
        PutU16(out, 22);
        PutU16(out, s.Bits);
        PutU32(out, 0);
        PutU16(out, s.Format); // sub-format GUID starts with the format code
        out.insert(out.end(), 14, 0);
    }
    if (s.WithData) {
        PutTag(out, "data");
        PutU32(out, s.DataBytes + s.ClaimedExtra);
        // The bytes vary but are the same on each run; the cast wraps them at 256.
        for (uint32_t i = 0; i < s.DataBytes; ++i) out.push_back(static_cast<uint8_t>(i * 7));
    }
    // The RIFF size leaves out the tag and the size field itself, which are the first 8 bytes.
    uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riffSize, 4);
    return out;
}

struct DecodeCase {
    const char* Name;
    WavLayout Layout;
    int Channels;   // 0: must be refused
    // Counted per channel: 400 bytes of 8-bit stereo are 200 frames.
    int64_t Frames;
};

class WavDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecodeTest, DecodesOrRefuses) {
    const DecodeCase& c = GetParam();
    std::string error;
    auto clip = AudioClip::FromWav("t", MakeWav(c.Layout), error);
    if (c.Channels == 0) {
        EXPECT_EQ(clip, nullptr);
        // A refusal has to come with a reason.
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), c.Channels);
    EXPECT_EQ(clip->SampleFrames(), c.Frames);
    EXPECT_NEAR(clip->Length(), static_cast<double>(c.Frames) / c.Layout.Rate, 1e-6);
}

// Takes a plain function pointer, so the lambdas in the table cannot capture. Those for IMA assign
// a whole Ima layout first and then change one field, since the assignment overwrites what was set
// before it.
WavLayout With(void (*edit)(WavLayout&)) {
    WavLayout s;
    edit(s);
    return s;
}

// A short last block counts as far as it goes: 10 bytes are a header plus 6 bytes, so 1 + 12 = 13
// samples. Stereo data comes in groups of 8 bytes, 4 per channel; of the 12 bytes after the header
// one group is whole, giving 1 + 8 = 9 frames. A fact count trims the result, 100 out of 130, but
// cannot stretch it. The 24-bit and three-channel cases have 600 bytes so that their frames are
// whole and only the format is left to refuse.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecodeTest,
    ::testing::Values(
        DecodeCase{"Mono16", WavLayout{}, 1, 200},
        DecodeCase{"Stereo8", With([](WavLayout& s) { s.Channels = 2, s.Bits = 8; }), 2, 200},
        DecodeCase{"Extensible", With([](WavLayout& s) { s.Extensible = true; }), 1, 200},
        DecodeCase{"OddChunkBeforeFormat", With([](WavLayout& s) { s.OddChunkFirst = true; }), 1, 200},
        DecodeCase{"DataSizeTooLarge", With([](WavLayout& s) { s.ClaimedExtra = 1000; }), 1, 200},
        // IMA ADPCM: mono blocks of 36 bytes hold 65 samples, stereo blocks of 40 bytes 33 frames.
        DecodeCase{"ImaMono", Ima(1, 36, 72), 1, 130},
        DecodeCase{"ImaStereo", Ima(2, 40, 80), 2, 66},
        DecodeCase{"ImaShortLastBlock", Ima(1, 36, 36 + 10), 1, 65 + 13},
        DecodeCase{"ImaStereoShortLastBlock", Ima(2, 40, 40 + 8 + 12), 2, 33 + 9},
        DecodeCase{"ImaCutInsideLastHeader", Ima(1, 36, 36 + 3), 1, 65},
        DecodeCase{"ImaFactEndsInsideLastBlock", With([](WavLayout& s) { s = Ima(1, 36, 72), s.FactFrames = 100; }), 1,
                   100},
        DecodeCase{"ImaFactPastTheData", With([](WavLayout& s) { s = Ima(1, 36, 72), s.FactFrames = 500; }), 1, 130},
        DecodeCase{"ImaExtensible", With([](WavLayout& s) { s = Ima(1, 36, 72), s.Extensible = true; }), 1, 130},
        DecodeCase{"ImaAlignNoBiggerThanHeader", Ima(1, 4, 72), 0, 0},
        DecodeCase{"ImaStereoAlignOffGroup", Ima(2, 42, 84), 0, 0},
        DecodeCase{"ImaSamplesPerBlockWrong", With([](WavLayout& s) { s = Ima(1, 36, 72), s.SamplesPerBlock = 64; }), 0,
                   0},
        DecodeCase{"ImaThreeBits", With([](WavLayout& s) { s = Ima(1, 36, 72), s.Bits = 3; }), 0, 0},
        DecodeCase{"ImaOnlyPartOfAHeader", Ima(1, 36, 3), 0, 0},
        DecodeCase{"MsAdpcm", With([](WavLayout& s) { s.Format = 2; }), 0, 0},
        DecodeCase{"ExtensibleFloat", With([](WavLayout& s) { s.Extensible = true, s.Format = 3; }), 0, 0},
        DecodeCase{"TwentyFourBit", With([](WavLayout& s) { s.Bits = 24, s.DataBytes = 600; }), 0, 0},
        DecodeCase{"ThreeChannels", With([](WavLayout& s) { s.Channels = 3, s.DataBytes = 600; }), 0, 0},
        DecodeCase{"NoData", With([](WavLayout& s) { s.WithData = false; }), 0, 0},
        DecodeCase{"EmptyData", With([](WavLayout& s) { s.DataBytes = 0; }), 0, 0},
        DecodeCase{"ZeroRate", With([](WavLayout& s) { s.Rate = 0; }), 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WavDecode, RefusesTruncatedAndForeignBytes) {
    std::string error;
    auto wav = MakeWav(WavLayout{});
    // 12 bytes of RIFF header and 8 of chunk header leave 10 of the 16 format bytes.
    std::vector<uint8_t> cut(wav.begin(), wav.begin() + 30); // inside the format chunk
    EXPECT_EQ(AudioClip::FromWav("t", cut, error), nullptr);
    std::vector<uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 'i', 'l', 'e'};
    EXPECT_EQ(AudioClip::FromWav("t", text, error), nullptr);
    EXPECT_EQ(AudioClip::FromWav("t", {}, error), nullptr);
}

TEST(WavDecode, ImaStepsFromTheHeaderAndClampsABadStepIndex) {
    // One mono block: first sample 0, then nibbles 7 and F (low first).
    auto decode = [](uint8_t stepIndex) {
        // A block of 5 bytes is the 4-byte header and one byte of two nibbles, so three samples
        // come out. It is the last thing in the file, hence the offset from the end.
        auto wav = MakeWav(Ima(1, 5, 5));
        uint8_t* block = wav.data() + wav.size() - 5;
        block[0] = block[1] = 0;
        block[2] = stepIndex;
        block[3] = 0;
        // With step 7, nibble 7 adds 0 + 7 + 3 + 1 = 11. F is the same size with the sign bit set:
        // at step 16 it takes away 2 + 16 + 8 + 4 = 30, so 11 becomes -19.
        block[4] = 0xF7;
        std::string error;
        auto clip = AudioClip::FromWav("t", wav, error);
        EXPECT_NE(clip, nullptr) << error;
        // A failed decode gives an empty list, so the comparison fails instead of the test
        // crashing.
        return clip ? clip->Samples() : std::vector<int16_t>{};
    };
    // Step 7: +11, index up 8 to step 16: -30.
    EXPECT_EQ(decode(0), (std::vector<int16_t>{0, 11, -19}));
    // A step index past the table is read as its last entry; the sum saturates.
    EXPECT_EQ(decode(200), (std::vector<int16_t>{0, 32767, -28669}));
    // 88 is the last index of the 89-entry step table.
    EXPECT_EQ(decode(88), decode(200));
}

// 8-bit WAV samples are unsigned with their middle at 128. That is taken off before the shift, so
// 255 becomes 127 * 256 = 32512.
TEST(WavDecode, WidensEightBitAroundTheMiddle) {
    WavLayout s;
    s.Bits = 8;
    s.DataBytes = 2;
    auto wav = MakeWav(s);
    wav[wav.size() - 2] = 128; // silence
    wav[wav.size() - 1] = 255; // near full scale
    std::string error;
    auto clip = AudioClip::FromWav("t", wav, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Samples()[0], 0);
    EXPECT_EQ(clip->Samples()[1], 127 << 8);
}

TEST(AudioClipLoad, LoadsTheGamesClipsAndSharesThem) {
    auto clip = AudioClip::Load("ButtonTap01");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 22050);
    // Stored as IMA ADPCM; the fact chunk ends it inside its last block.
    EXPECT_EQ(clip->SampleFrames(), 1985);
    // The first pointer is still held here, and the second load must return that same object.
    EXPECT_EQ(AudioClip::Load("ButtonTap01"), clip) << "a clip in use is not decoded twice";
}

TEST(AudioClipLoad, MissingClipWarnsOnceAndIsSilence) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("NoSuchClipAnywhere"), nullptr);
    EXPECT_EQ(AudioClip::Load("NoSuchClipAnywhere"), nullptr);
    EXPECT_EQ(log.Count("NoSuchClipAnywhere"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound clip not found"));
    EXPECT_EQ(AudioClip::Load("../content/x"), nullptr) << "names never leave the assets folder";
}

TEST(AudioClipLoad, UnparsableClipWarnsOnceAndIsSilence) {
    auto root = std::filesystem::temp_directory_path() / ("wildmend-clips-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "sounds");
    {
        // The inner block closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream out(root / "sounds" / "Broken.wav", std::ios::binary);
        const char junk[] = "RIFF\x10\0\0\0WAVEjunkjunkjunk";
        // The array's size counts past the zero bytes inside the text, where a string length would
        // stop; minus one leaves out the terminator.
        out.write(junk, sizeof(junk) - 1);
    }
    auto previous = Assets::Root();
    Assets::SetRoot(root);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Broken"), nullptr);
    EXPECT_EQ(AudioClip::Load("Broken"), nullptr);
    // The root goes back before the folder is deleted and before the checks, so a failing check
    // leaves nothing behind for later tests.
    Assets::SetRoot(previous);
    std::filesystem::remove_all(root);
    EXPECT_EQ(log.Count("does not parse"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Broken.wav"));
}

} // namespace
