// A sandbox for the game's sounds: plays every clip of the sound bank in turn through the mixer,
// or writes them all as WAV files for listening elsewhere. Prints what each clip cost to make.
//
//   audio_preview [--wav DIR] [--voice-cache DIR] [--tones] [--only NAME]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "content/sounds/sound_bank.h"
#include "engine/audio/mixer_audio_device.h"
#include "engine/audio/wav_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// Measures with the steady clock, so a change of the system time in mid-measurement cannot distort
// the result.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Options {
  // Empty means the clips are played aloud; a value here makes main write files instead.
  std::filesystem::path wavDir;
  std::filesystem::path voiceCache;
  bool tones = false;
  // Has to equal a bank name exactly; empty lets all clips through.
  std::string only;
};

int Usage() {
  std::fprintf(stderr,
               "usage: audio_preview [--wav DIR] [--voice-cache DIR] [--tones] [--only NAME]\n"
               "  --wav DIR          write every clip to DIR/<name>.wav instead of playing it\n"
               "  --voice-cache DIR  keep spoken lines there (default: speak them afresh)\n"
               "  --tones            voices as tone patterns, as without espeak-ng\n"
               "  --only NAME        just this clip\n");
  return 2;
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--wav" && hasValue)
      options.wavDir = argv[++i];
    else if (arg == "--voice-cache" && hasValue)
      options.voiceCache = argv[++i];
    else if (arg == "--only" && hasValue)
      options.only = argv[++i];
    else if (arg == "--tones")
      options.tones = true;
    else
      return false;
  }
  return true;
}

// Blocks until the voice has finished its clip, looking every 10 ms and calling Update with a zero
// time step on each pass.
void WaitUntilQuiet(ks::AudioDevice& device, int voice) {
  while (device.IsPlaying(voice)) {
    device.Update(0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // a gap between clips
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return Usage();

  ks::Log log;
  log.SetEcho(true);
  std::shared_ptr<ks::SpeechSynth> speech;
  // Stays null with --tones or when no synthesiser is available, so the loop below tests it before
  // reading renders().
  if (!options.tones && ks::SpeechSynth::available()) speech = std::make_shared<ks::SpeechSynth>(options.voiceCache);

  const auto buildStart = Clock::now();
  const ks::SoundBank bank = ks::BuildSoundBank(speech, log);
  std::printf("sound bank built in %.2f ms (effects; music and voices are made on first use)\n",
              MillisecondsSince(buildStart));

  std::unique_ptr<ks::AudioDevice> device;
  int voice = 0;
  // The device is opened for playback only, so writing WAV files also works on a machine without
  // sound output.
  if (options.wavDir.empty()) {
    device = ks::MixerAudioDevice::Open(log);
    if (!device) return 1;
    voice = device->OpenVoice();
  } else {
    std::error_code ec;
    std::filesystem::create_directories(options.wavDir, ec);
  }

  bool found = false;
  for (std::string_view name : ks::SoundBank::Names()) {
    if (!options.only.empty() && name != options.only) continue;
    found = true;
    const auto makeStart = Clock::now();
    // Comparing the render count before and after Find tells whether this clip had to be spoken
    // now: 3 before and 4 after marks it, an unchanged count does not.
    const int rendersBefore = speech ? speech->renders() : 0;
    const ks::ClipPtr clip = bank.Find(name);
    const double makeMs = MillisecondsSince(makeStart);
    const bool spoken = speech && speech->renders() > rendersBefore;
    std::printf("%-18s %5.2f s  made in %6.2f ms%s\n", clip->name.c_str(), clip->length(), makeMs,
                spoken ? " (spoken by espeak-ng)" : "");
    // Shows the line before playback holds the loop for the length of the clip.
    std::fflush(stdout);

    if (!options.wavDir.empty()) {
      std::string error;
      if (!ks::WriteWavFile(options.wavDir / (clip->name + ".wav"), *clip, &error)) {
        std::fprintf(stderr, "audio_preview: %s\n", error.c_str());
        return 1;
      }
      continue;
    }
    device->Play({voice, clip, 1.0f, false, false, "audio_preview", 0.0});
    WaitUntilQuiet(*device, voice);
  }
  // Reached when --only matches no name in the bank; the exit code is the same as for bad
  // arguments.
  if (!found) {
    std::fprintf(stderr, "audio_preview: no clip named %s\n", options.only.c_str());
    return 2;
  }
  return 0;
}
