#pragma once
// One button as a frame sees it. Devices and injections may change it at any time; Advance, at
// the frame boundary, turns what happened since into this frame's held / down / up, so game code
// reads one steady state for the whole frame.
//   - a press shows as down for exactly the frame that follows it, then as held;
//   - a release shows as up for exactly one frame;
//   - a tap (pressed and released between two frames) still shows as down and held for one frame
//     and as up the frame after, so no press is lost;
//   - a release and a new press between two frames read as held throughout.
namespace ks {

struct ButtonLatch {
  bool live = false;     // the device's state right now
  bool pressed = false;  // went down since the last frame boundary
  bool held = false;
  bool down = false;
  bool up = false;

  void Set(bool isDown) {
    if (isDown && !live) pressed = true;
    live = isDown;
  }
  void Advance() {
    const bool was = held;
    down = up = false;
    if (!was && (live || pressed)) {
      down = held = true;
    } else if (was && !live) {
      up = true;
      held = false;
    }
    pressed = false;
  }
  // Nothing held, nothing pending, no edge left to report.
  bool idle() const { return !live && !pressed && !held && !down && !up; }
};

}  // namespace ks
