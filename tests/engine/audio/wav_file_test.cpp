#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "support/temp_dir.h"

namespace ks {
namespace {

AudioClip MakeClip(int channels, int rate) {
  AudioClip clip;
  clip.channels = channels;
  clip.sampleRate = rate;
  // Includes both ends of the 16-bit range. Eight samples make whole frames in mono and in stereo.
  clip.samples = {0, 1, -1, 32767, -32768, 1234, -4321, 77};
  return clip;
}

// Overwrites four bytes in place, lowest byte first as WAV stores its numbers; they must already
// exist in the vector.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(WavFile, MonoAndStereoClipsSurviveARoundTrip) {
  for (auto [channels, rate] : {std::pair{1, 22050}, std::pair{2, 44100}}) {
    const AudioClip clip = MakeClip(channels, rate);
    const auto decoded = DecodeWav(EncodeWav(clip));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->channels, channels);
    EXPECT_EQ(decoded->sampleRate, rate);
    EXPECT_EQ(decoded->samples, clip.samples);
  }
}

TEST(WavFile, FilesAreWrittenWholeAndReadBack) {
  test::TempDir dir;
  const AudioClip clip = MakeClip(1, 22050);
  ASSERT_TRUE(WriteWavFile(dir / "line.wav", clip));
  ASSERT_TRUE(WriteWavFile(dir / "line.wav", clip)) << "overwrites";
  const auto read = ReadWavFile(dir / "line.wav");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->samples, clip.samples);
  // Counts what the two writes left in the folder, so a leftover under any other name would show.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "no temporary file is left behind";

  std::string error;
  EXPECT_FALSE(ReadWavFile(dir / "missing.wav", &error).has_value());
  EXPECT_FALSE(WriteWavFile(dir / "no-such-folder" / "line.wav", clip, &error));
  EXPECT_FALSE(error.empty());
}

TEST(WavFile, TheReaderRefusesAnythingItsWriterWouldNotMake) {
  const std::vector<uint8_t> good = EncodeWav(MakeClip(2, 22050));
  ASSERT_TRUE(DecodeWav(good).has_value());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"shorter than a header", [](auto& b) { b.resize(30); }},
      {"truncated data", [](auto& b) { b.pop_back(); }},
      {"bytes after the data", [](auto& b) { b.push_back(0); }},
      {"RIFF size lies", [](auto& b) { Put32(b, 4, static_cast<uint32_t>(b.size())); }},
      {"data size runs past the file", [](auto& b) { Put32(b, 40, static_cast<uint32_t>(b.size())); }},
      {"data size is enormous", [](auto& b) { Put32(b, 40, 0xFFFFFFF0u); }},
      {"not RIFF", [](auto& b) { std::memcpy(b.data(), "RIFX", 4); }},
      {"not WAVE", [](auto& b) { std::memcpy(b.data() + 8, "AVI ", 4); }},
      {"fmt chunk of another size", [](auto& b) { Put32(b, 16, 18); }},
      {"not PCM", [](auto& b) { Put16(b, 20, 3); }},
      {"three channels", [](auto& b) { Put16(b, 22, 3); }},
      {"sample rate zero", [](auto& b) { Put32(b, 24, 0); }},
      {"byte rate lies", [](auto& b) { Put32(b, 28, 1000); }},
      {"8-bit samples", [](auto& b) { Put16(b, 34, 8); }},
      {"another chunk where data should be", [](auto& b) { std::memcpy(b.data() + 36, "LIST", 4); }},
      {"half a stereo frame",
       [](auto& b) {
         b.resize(b.size() - 2);
         Put32(b, 4, static_cast<uint32_t>(b.size() - 8));
         Put32(b, 40, static_cast<uint32_t>(b.size() - 44));
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    std::string error;
    EXPECT_FALSE(DecodeWav(bytes, &error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(WavFile, AFileOverTheCapIsRefusedEvenWhenWellFormed) {
  AudioClip big;
  // At two bytes a sample the data alone fills the cap, and the 44-byte header takes it over.
  big.samples.resize(kMaxWavBytes / 2);  // header + data: just over the cap
  const std::vector<uint8_t> bytes = EncodeWav(big);
  ASSERT_GT(bytes.size(), kMaxWavBytes);
  EXPECT_FALSE(DecodeWav(bytes).has_value());

  test::TempDir dir;
  // The writer accepts the clip, so the refusal below comes from the reader.
  ASSERT_TRUE(WriteWavFile(dir / "big.wav", big));
  EXPECT_FALSE(ReadWavFile(dir / "big.wav").has_value());

  // Leaves room for the header, which shows that the cap itself is still allowed.
  big.samples.resize((kMaxWavBytes - 44) / 2);  // exactly at the cap
  EXPECT_TRUE(DecodeWav(EncodeWav(big)).has_value());
}

}  // namespace
}  // namespace ks
