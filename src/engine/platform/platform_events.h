#pragma once
// Services that want the desktop's raw events (window, keys, pointer, touches, pads) implement
// this; the desktop loop hands every event to each of them before the frame runs. Headless runs
// have no such events: input there is injected.
union SDL_Event;

namespace ks {

class PlatformEventSink {
 public:
  virtual ~PlatformEventSink() = default;
  virtual void HandlePlatformEvent(const SDL_Event& event) = 0;
};

}  // namespace ks
