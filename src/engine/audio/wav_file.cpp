#include "engine/audio/wav_file.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <system_error>

namespace ks {
namespace {

// 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header.
constexpr size_t kHeaderBytes = 44;  // RIFF header, fmt chunk, data chunk header
constexpr uint16_t kPcm = 1;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// WAV numbers are little-endian. Shifting out bytes gives that order on any host: 0x1234 is stored
// as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
// Copies exactly four characters without the terminator, so "fmt " needs its trailing space.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool IsTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Lets a check set the reason and return in one expression; `error` may be null.
std::optional<AudioClip> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  const uint16_t channels = static_cast<uint16_t>(clip.channels);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is 44 - 8 = 36 plus the data. A
  // clip of 100 samples has 200 data bytes, a RIFF size of 236 and a file of 244.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kPcm);
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second: 22050 Hz mono gives 44100.
  Put32(out, rate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  // The cast keeps the bit pattern, so -1 is stored as FF FF and DecodeWav turns it back.
  for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() > kMaxWavBytes) return Fail(error, "larger than the cap");
  // Must come before the field reads: they reach up to byte 44, and the size subtractions below
  // rely on it too.
  if (bytes.size() < kHeaderBytes) return Fail(error, "shorter than a header");
  const uint8_t* p = bytes.data();
  if (!IsTag(p, "RIFF") || !IsTag(p + 8, "WAVE")) return Fail(error, "not RIFF/WAVE");
  if (Get32(p + 4) != bytes.size() - 8) return Fail(error, "RIFF size disagrees with the file");
  if (!IsTag(p + 12, "fmt ") || Get32(p + 16) != 16) return Fail(error, "no 16-byte fmt chunk");

  const uint16_t format = Get16(p + 20);
  const uint16_t channels = Get16(p + 22);
  const uint32_t rate = Get32(p + 24);
  const uint32_t byteRate = Get32(p + 28);
  const uint16_t blockAlign = Get16(p + 32);
  const uint16_t bits = Get16(p + 34);
  if (format != kPcm || bits != 16) return Fail(error, "not 16-bit PCM");
  if (channels != 1 && channels != 2) return Fail(error, "not mono or stereo");
  if (rate < kMinRate || rate > kMaxRate) return Fail(error, "sample rate out of range");
  // Stereo at 22050 Hz must have a block of 4 bytes and 88200 bytes per second. The rate has been
  // limited by now, so the product cannot overflow.
  if (blockAlign != channels * 2 || byteRate != rate * blockAlign) return Fail(error, "inconsistent fmt chunk");

  if (!IsTag(p + 36, "data")) return Fail(error, "no data chunk after fmt");
  const uint32_t dataBytes = Get32(p + 40);
  // An exact match also keeps the sample loop inside the buffer, and refuses files with further
  // chunks after the data.
  if (dataBytes != bytes.size() - kHeaderBytes) return Fail(error, "data size disagrees with the file");
  if (dataBytes % blockAlign != 0) return Fail(error, "data is not whole frames");

  AudioClip clip;
  clip.sampleRate = static_cast<int>(rate);
  clip.channels = channels;
  // Whole frames are 2 or 4 bytes, so the halving is exact. A header without data yields an empty
  // clip rather than an error, which is why Speak checks for that itself.
  clip.samples.resize(dataBytes / 2);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    clip.samples[i] = static_cast<int16_t>(Get16(p + kHeaderBytes + i * 2));
  }
  return clip;
}

bool WriteWavFile(const std::filesystem::path& path, const AudioClip& clip, std::string* error) {
  // The process id and a counter keep two writers of the same clip off each other's temp file.
  static std::atomic<unsigned> counter{0};
  // Keeping the temporary file in the same folder keeps the rename within one file system, where
  // it can replace the target in one step.
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a full disk shows up in the check below. A failed
    // open is caught there as well.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      if (error) *error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // A separate code, so that the clean-up does not overwrite the rename's error before it is
    // reported.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    if (error) *error = "cannot rename onto " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::optional<AudioClip> ReadWavFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(error, "cannot read the file");
  // Checked before reading, so a huge file costs nothing.
  if (size > kMaxWavBytes) return Fail(error, "larger than the cap");
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank fails the read, and one that grew still has a byte to peek at. A file that
  // could not be opened ends up here too.
  if (!in || in.gcount() != static_cast<std::streamsize>(size) || in.peek() != EOF) {
    return Fail(error, "the file changed while read");
  }
  return DecodeWav(bytes, error);
}

}  // namespace ks
