#pragma once
// Maths types and the conventions of space: left-handed, +Y up, +Z forward, +X right, metres,
// degrees at every API edge. Euler angles apply Z, then X, then Y (yaw is the Y angle, pitch the X
// angle), so a heading is atan2(v.x, v.z) and Euler(pitch, yaw, 0) looks where it says.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ks {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, applied Z first, then X, then Y.
Quat Euler(float pitchX, float yawY, float rollZ);
inline Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// Euler angles in degrees (each in [0, 360)) that Euler() turns back into q.
Vec3 EulerAngles(const Quat& q);
// Rotation whose forward (+Z) points along `forward` with its up as close to `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Angle in degrees between two directions.
float Angle(Vec3 a, Vec3 b);

// An opaque colour from 0–255 channels, as palettes are written.
constexpr Vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace ks
