#pragma once
// The game's interface and pick-up effects, each synthesized in a fraction of a millisecond.
#include <string>

#include "engine/audio/audio_clip.h"

namespace ks::sounds {

ClipPtr MakeButtonClick(std::string name);    // a short, soft tick a finger does not tire of
ClipPtr MakeCoinPop(std::string name);        // a coin appearing: a two-note ping with a lift
ClipPtr MakeCoinPick(std::string name);       // a coin taken: a brighter, quicker two-note ping
ClipPtr MakePurchase(std::string name);       // a rising major arpeggio
ClipPtr MakeLevelComplete(std::string name);  // a short brass fanfare
ClipPtr MakeCoinsCounting(std::string name);  // one quick tick, repeated while a total counts up
ClipPtr MakeBip(std::string name);            // a short high tone
ClipPtr MakeBeep(std::string name);           // a longer, lower tone
ClipPtr MakeChangePiece(std::string name);    // a garage part swapped: a swish and a clack
ClipPtr MakeCameraShutter(std::string name);  // two mechanical clicks of filtered noise
ClipPtr MakeUpgrade(std::string name);        // a rising sweep ending in a sparkle
ClipPtr MakeHorn(std::string name);           // a two-tone car horn, 0.6 s

}  // namespace ks::sounds
