#pragma once
// The background music: a cheerful loop that joins its own start without a seam.
#include <string>

#include "engine/audio/audio_clip.h"

namespace ks::sounds {

inline constexpr float kMusicBpm = 110.0f;
inline constexpr int kMusicBars = 6;  // of four beats: 13.1 s

ClipPtr MakeMusicLoop(std::string name);

}  // namespace ks::sounds
