/*
 * Converts between Euler angles and quaternions, blends and steps values, and reads hex colours,
 * without shared state. Euler and ToEuler must change together, because the matrix elements
 * ToEuler reads follow from Euler's y * x * z product. The interpolations clamp their fraction, so
 * they stop at the end points.
 */
#include "platform/Math.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace sundae::math {

Quat Euler(const Vec3& d) {
  const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Snaps angles just below a full turn to 0, so rounding noise around zero does not come out as
  // nearly 360.
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}

Vec3 ToEuler(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix R = Ry * Rx * Rz; read x from element (1,2) = -sin(x).
  const glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  // Beyond about 89.7 degrees of pitch, the atan2 arguments below shrink towards zero and no
  // longer separate y from z.
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    // Only the combined turn is left to read: Euler(90, 50, 20) comes back as (90, 30, 0), the
    // same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  const float len = glm::length(forwardIn);
  if (len < 1e-6f) return Identity();
  const Vec3 f = forwardIn / len;
  // This order gives +x for up = y and forward = z; swapping the operands would mirror the matrix,
  // which quat_cast cannot represent.
  Vec3 r = glm::cross(upIn, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);  // looking straight up or down
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Vec3 SlerpVectors(const Vec3& a, const Vec3& b, float t) {
  t = Clamp01(t);
  if (t >= 1.0f) return b;
  const float la = glm::length(a), lb = glm::length(b);
  // A vector of almost no length has no direction to turn, so blend linearly.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const Vec3 da = a / la, db = b / lb;
  // Rounding can push the dot product just past 1, where acos returns NaN.
  const float dot = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  const float angle = std::acos(dot);
  // From (2, 0, 0) to (0, 0, 4) at t = 0.5, the direction turns 45 degrees and the length is 3.
  const float length = la + (lb - la) * t;
  if (angle < 1e-5f) return glm::normalize(da + (db - da) * t) * length;
  Vec3 axis = glm::cross(da, db);
  if (glm::length(axis) < 1e-6f) {  // opposite directions: turn about any perpendicular axis
    axis = glm::cross(da, Vec3(0, 1, 0));
    if (glm::length(axis) < 1e-6f) axis = glm::cross(da, Vec3(1, 0, 0));
  }
  axis = glm::normalize(axis);
  const Vec3 dir = glm::angleAxis(angle * t, axis) * da;
  return dir * length;
}

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float c, float target, float maxDelta) {
  if (std::fabs(target - c) <= maxDelta) return target;
  return c + (target > c ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& c, const Vec3& target, float maxDelta) {
  const Vec3 d = target - c;
  const float dist = glm::length(d);
  // The zero test matters for a negative maxDelta, which gets past the first test and would then
  // divide by zero.
  if (dist <= maxDelta || dist == 0) return target;
  return c + d / dist * maxDelta;
}

float DeltaAngle(float from, float to) {
  // fmod keeps the sign, so one correction is enough: 350 to 10 gives -340, then 20. Exactly -180
  // becomes 180.
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

bool ParseHtmlColor(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  const size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[1 + i * 2 + k];
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
      byte = byte * 16 +
             static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    v[i] = byte;
  }
  // Written only after every digit has passed, so a failed parse leaves out unchanged. Six digits
  // keep alpha at 255.
  out = Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace sundae::math
