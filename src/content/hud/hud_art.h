#pragma once
// The drive's own generated art: the passenger's faces, the steering wheel, pedals, gauge dials
// and needles, a video badge and a tilting phone. Faces and the wheel are painted in colour;
// the rest is white, tinted by the Image that shows it.
#include "engine/ui/sprite.h"

namespace ks {

enum class Mood { Happy = 0, Scared = 1, Sad = 2, Angry = 3 };

Sprite PaintFace(Mood mood, int size = 128);
Sprite PaintSteeringWheel(int size = 256);
// A pedal plate with grip ribs, `size` wide and twice as high (gas) or as wide as high (brake).
Sprite PaintPedal(bool tall, int size = 128);
// An arc band from `fromDegrees` to `toDegrees` (counter-clockwise, 0 to the right) with ticks.
Sprite PaintDialArc(float fromDegrees, float toDegrees, int ticks, int size = 256);
// A tapered needle from the centre out along `degrees`, with a hub.
Sprite PaintNeedle(float degrees, int size = 256);
Sprite PaintVideoBadge(int size = 128);
Sprite PaintTiltPhone(int size = 128);

}  // namespace ks
