#pragma once
// Subtitles: the words of every voice line, as the passenger says them, in a strip near the
// bottom of the screen while the line plays and a moment after. On unless the settings turn them
// off. It hears every clip the audio service starts and shows those it has words for; each line
// shown also goes to the debug log.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class Engine;
class GameObject;
class Text;

class Subtitles : public Component {
 public:
  static constexpr float kAfterLineSeconds = 1.2f;  // kept up after the line ends, to finish reading
  static constexpr float kMinSeconds = 1.5f;        // even a short "Thank you!" stays this long

  // Set at assembly: the strip shown and hidden, its text, and the words of a clip by its name
  // (empty for a clip that is not a voice line).
  Ref<GameObject> strip;
  Ref<Text> label;
  std::function<std::string(std::string_view clipName)> wordsOf;

  // The one strip of the run: a first scene loaded again builds another, which stands down.
  static inline RunStatic<Subtitles*> instance{nullptr};

  const std::string& current() const { return current_; }  // empty when nothing shows

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // A subtitles strip on its own canvas, above the scenes' own, kept across scene changes.
  static Subtitles& Build(Engine& engine, std::function<std::string(std::string_view)> wordsOf);

 private:
  void Show(const std::string& words, float seconds);

  Subscription heard_;
  std::string current_;
  float remaining_ = 0.0f;
};

}  // namespace ks
