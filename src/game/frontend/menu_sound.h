#pragma once
// The menu's part in the sound: the master volume while the menu shows is the player's own
// ("sound", which the settings and the drive use too; "Sound" is only written once for the
// key table), and the menu's effects and music switches ("SoundVal", "MusicVal") mute their
// channel beneath its volume, so a switch reading Off is off everywhere.
namespace ks {

class Engine;

// Master volume from "sound"; writes 1.0 under "Sound" when it is still absent.
void ApplyMenuVolume(Engine& engine);
// Mutes or unmutes the sound service's effects and music sources from the two switches.
void ApplyChannelSwitches(Engine& engine);

}  // namespace ks
