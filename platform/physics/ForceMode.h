#pragma once
// How Rigidbody::AddForce applies its vector.
namespace sundae {

enum class ForceMode {
  Force,           // newtons, over the next physics step (mass matters)
  Acceleration,    // units/s², over the next physics step (mass ignored)
  Impulse,         // newton-seconds, at once (mass matters)
  VelocityChange,  // units/s, at once (mass ignored)
};

}  // namespace sundae
