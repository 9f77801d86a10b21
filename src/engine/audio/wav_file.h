#pragma once
// 16-bit PCM WAV files, mono or stereo: the voice cache's format, and what tools export so a
// person can listen to a clip elsewhere.
//
// The reader takes only what the writer makes: RIFF/WAVE with one 16-byte PCM "fmt " chunk and
// one "data" chunk, every size agreeing with the file's, at most kMaxWavBytes. Anything else is
// refused, so a damaged cache file is simply rendered again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace ks {

inline constexpr size_t kMaxWavBytes = 4 * 1024 * 1024;

std::vector<uint8_t> EncodeWav(const AudioClip& clip);
// The clip's name is left empty: a file does not carry one.
std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Writes to a temporary file next to `path`, then renames it over `path`, so a reader never
// sees half a file. False (and `error`) when it could not.
bool WriteWavFile(const std::filesystem::path& path, const AudioClip& clip, std::string* error = nullptr);
std::optional<AudioClip> ReadWavFile(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace ks
