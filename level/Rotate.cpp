/*
 * Spins its object about the z axis; the speed is clamped once in Start, so changing rotateSpeed
 * afterwards has no effect.
 */
#include "level/Rotate.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(Rotate)

void Rotate::Reflect(FieldSink& f) { f.Field("rotateSpeed", rotateSpeed); }

void Rotate::Start() { _rotate = Vec3(0, 0, 1) * std::clamp(rotateSpeed, kMinSpeed, kMaxSpeed); }

void Rotate::Update() { transform().Rotate(_rotate * world().smoothDeltaTime()); }

}  // namespace sundae
