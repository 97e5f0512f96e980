#pragma once
// Vector maths of the game world: left-handed, y up, z forward, x right; angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sundae {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles (degrees, each in [0, 360)) of a rotation, inverse of Euler().
Vec3 ToEuler(const Quat& q);

// Rotation whose forward (+z) axis points along `forward`, up as close to `up` as it can.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

// Spherical interpolation of two position vectors: the direction turns by the fraction t of
// the angle between them and the length goes linearly; t is clamped to [0, 1].
Vec3 SlerpVectors(const Vec3& a, const Vec3& b, float t);

float Clamp01(float t);
float Lerp(float a, float b, float t);  // t clamped
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Smallest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

// Parses "#RRGGBB" or "#RRGGBBAA"; false on anything else.
bool ParseHtmlColor(const char* text, Color& out);

}  // namespace math
}  // namespace sundae
