/*
 * Emits, moves and kills particles, and tells the components of its object when one hits
 * something. Simulate does a step in fixed order: it ages and moves the live particles, casts
 * their paths in one batch, removes the dead, reports the hits and only then emits, so a new
 * particle first moves in the next step. Emission adds up the rate and the bursts of the current
 * cycle and goes through EmitOne, which also enforces the particle limit. Play and Stop govern
 * emission alone; the emitter joins the physics world while enabled and loses its particles when
 * disabled.
 */
#include "platform/physics/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/content/WorldBounds.h"
#include "platform/physics/PhysicsWorld.h"

namespace sundae {

namespace {

constexpr float kShortestCycle = 0.01f;  // seconds
constexpr float kMostParticles = 10000;  // per second of emission, and alive at once

// Any unit vector at right angles to `n`.
Vec3 Perpendicular(const Vec3& n) {
  // The cross product shrinks to nothing when both vectors are nearly parallel, so x is used only
  // while `n` leans away from it. At |n.x| of 0.9 or more, a unit vector's y is at most about
  // 0.44, which makes y a sound choice.
  const Vec3 other = std::abs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(n, other));
}

}  // namespace

// Starts a fresh cycle, dropping any leftover fraction of a particle. While already playing it
// changes nothing, so it does not restart the cycle.
void ParticleEmitter::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
}

// Without `clear` the live particles fly on to their end, because Simulate moves them before it
// looks at playing_.
void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleEmitter::NextFloat() {
  // splitmix64: tiny, fast and the same everywhere.
  uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits, divided by 2^24, fit a float exactly, so the result runs from 0 up to but not
  // including 1.
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void ParticleEmitter::EmitOne() {
  // At the limit the new particle is dropped; no older one makes room for it.
  if (static_cast<int>(particles_.size()) >= m_maxParticles) return;
  const Transform& t = transform();
  const float len = glm::length(m_direction);
  const Vec3 axis = glm::normalize(t.rotation() * (len > 0 ? m_direction / len : Vec3(0, 0, 1)));

  // A direction within the spread cone, even over its solid angle.
  const float spread = std::clamp(m_spreadAngle, 0.0f, 180.0f) * math::kDeg2Rad;
  // Equal steps of the cosine cover equal areas of a sphere. A spread of 90 degrees draws it
  // between 0 and 1, a half sphere; 180 degrees draws it between -1 and 1, every direction.
  const float cosTheta = 1.0f - NextFloat() * (1.0f - std::cos(spread));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = 2.0f * math::kPi * NextFloat();
  const Vec3 u = Perpendicular(axis);
  const Vec3 v = glm::cross(axis, u);
  const Vec3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;

  Vec3 offset(0);
  if (m_emitRadius > 0) {
    // A point in the ball, even over its volume.
    const float z = 2.0f * NextFloat() - 1.0f;
    const float a = 2.0f * math::kPi * NextFloat();
    // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
    // centre: a draw of 0.5 lands at about 0.79 of the radius. The offset is in world axes and
    // does not turn with the object.
    const float r = m_emitRadius * std::cbrt(NextFloat());
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    offset = Vec3(s * std::cos(a), s * std::sin(a), z) * r;
  }

  Particle p;
  p.position = t.position() + offset;
  p.velocity = dir * m_startSpeed;
  p.lifetime = m_startLifetime;
  particles_.push_back(p);
}

uint32_t ParticleEmitter::CollisionMask() const {
  // An empty list means every layer, whereas a list with no valid layer gives 0 and so no casts.
  // Layers 0 and 3 give binary 1001, which is 9.
  if (m_collisionLayers.empty()) return PhysicsWorld::kAllLayers;
  uint32_t mask = 0;
  for (int layer : m_collisionLayers)
    if (layer >= 0 && layer < PhysicsWorld::kLayerCount) mask |= 1u << layer;
  return mask;
}

void ParticleEmitter::Simulate(float dt, PhysicsWorld& physics) {
  // Written this way round so that a NaN step is refused along with zero and negative ones.
  if (!(dt > 0)) return;
  const Vec3 gravity = physics.gravity() * m_gravityModifier;
  const uint32_t mask = m_collision ? CollisionMask() : 0;
  hits_.clear();
  // Every particle's step first, so that all of them are cast in one batch.
  stepFrom_.clear();
  stepTo_.clear();
  // From here to the removal loop, stepTo_ and stepHits_ run parallel to particles_: index i is
  // the same particle in each.
  for (Particle& p : particles_) {
    p.age += dt;
    stepFrom_.push_back(p.position);
    if (p.age < p.lifetime) p.velocity += gravity * dt;
    stepTo_.push_back(p.position + p.velocity * dt);
    if (p.age >= p.lifetime) stepTo_.back() = p.position;  // dead of age: no step, no cast
  }
  stepHits_.assign(particles_.size(), nullptr);
  if (mask != 0) physics.ParticleCasts(stepFrom_, stepTo_, mask, gameObject(), stepHits_);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    bool dies = p.age >= p.lifetime;
    if (!dies) {
      if (GameObject* hit = stepHits_[i]) {
        hits_.push_back(hit->Self());
        dies = true;
      }
      p.position = stepTo_[i];
    }
    if (dies) {
      // Order does not matter; the back one is checked next, with its own step.
      particles_[i] = particles_.back();
      // The parallel lists must be shuffled the same way, or the particle moved into this place
      // would take another's step and hit. stepFrom_ is left alone because the casts are done.
      stepTo_[i] = stepTo_.back();
      stepHits_[i] = stepHits_.back();
      particles_.pop_back();
      stepTo_.pop_back();
      stepHits_.pop_back();
    } else {
      ++i;
    }
  }

  // Every component of the emitter's object hears each hit, while the emitter is on.
  const std::vector<Ref<GameObject>> hits = std::move(hits_);
  hits_.clear();
  for (const Ref<GameObject>& hit : hits) {
    if (!isActiveAndEnabled()) break;
    // A copy, because a handler may change the object's components during the loop. Handlers may
    // also turn the emitter off or destroy the hit object, hence the checks before each call.
    std::vector<Component*> list;
    for (auto& c : gameObject()->components()) list.push_back(c.get());
    for (Component* c : list) {
      if (!hit || !isActiveAndEnabled()) break;
      if (!c->destroyed()) ComponentEvents::ParticleCollision(*c, *hit.Get());
    }
  }
  if (!playing_ || !isActiveAndEnabled()) return;

  // Emission over this frame: the rate, then the bursts whose time falls in it.
  rateCarry_ += m_rateOverTime * dt;
  // Whole particles go out and the fraction waits: at 10 per second and steps of 0.016 s the carry
  // grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12.
  int count = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(count);
  auto burstsIn = [this](float from, float to) {
    int n = 0;
    for (const ParticleBurst& b : m_bursts)
      if (b.time >= from && b.time < to) n += std::max(b.count, 0);
    return n;
  };
  float end = cycleTime_ + dt;
  // Without a duration there is no wrap: a looping emitter's time just runs on, and one that does
  // not loop emits for this step only.
  if (m_duration <= 0) {
    count += burstsIn(cycleTime_, end);
    if (!m_looping) playing_ = false;
  } else {
    count += burstsIn(cycleTime_, std::min(end, m_duration));
    // Winds the time back once per finished cycle. With a duration of 1, a cycle time of 0.9 and a
    // step of 0.3, bursts in 0.9 to 1.0 are counted first, then those in 0 to 0.2. The ranges
    // leave out their upper end, so no burst counts twice where two meet.
    while (end >= m_duration && playing_) {
      end -= m_duration;
      if (m_looping)
        count += burstsIn(0, std::min(end, m_duration));
      else
        playing_ = false;
    }
  }
  cycleTime_ = end;
  Emit(count);
}

void ParticleEmitter::Reflect(FieldSink& f) {
  f.Field("playOnAwake", m_playOnAwake);
  f.Field("looping", m_looping);
  f.Field("duration", m_duration);
  // A cycle shorter than a frame is wound on in steps of itself: a tiny one never ends.
  f.Require("duration", m_duration <= 0 || m_duration >= kShortestCycle,
            "a cycle of at least 0.01 s, or 0 for none; got a shorter one");
  // Emission and the particle limit bound the work of every frame.
  f.Field("rateOverTime", m_rateOverTime, FieldSink::Range<float>{0, kMostParticles});
  f.Field("bursts", m_bursts);
  f.Field("startSpeed", m_startSpeed);
  f.Field("startLifetime", m_startLifetime);
  f.Field("direction", m_direction);
  f.Field("spreadAngle", m_spreadAngle);
  f.Field("gravityModifier", m_gravityModifier);
  f.Field("emitRadius", m_emitRadius, WorldBounds::kSize);
  f.Field("maxParticles", m_maxParticles, FieldSink::Range<int>{0, static_cast<int>(kMostParticles)});
  f.Field("collision", m_collision);
  f.Field("collisionLayers", m_collisionLayers);
  f.Field("randomSeed", m_randomSeed);
  // Compared after the removal, so that several bad layers give one message.
  const size_t before = m_collisionLayers.size();
  m_collisionLayers.erase(std::remove_if(m_collisionLayers.begin(), m_collisionLayers.end(),
                                         [](int l) { return l < 0 || l >= PhysicsWorld::kLayerCount; }),
                          m_collisionLayers.end());
  if (m_collisionLayers.size() != before)
    Log::Error("ParticleEmitter collisionLayers: layers are 0 to 31; others dropped");
  m_rateOverTime = std::max(m_rateOverTime, 0.0f);
  m_maxParticles = std::max(m_maxParticles, 0);
}

void ParticleEmitter::SetRandomSeed(int seed) {
  m_randomSeed = seed;
  Reseed();
}

void ParticleEmitter::Reseed() {
  // A seed other than 0 repeats the same sequence on every run; 0 derives one from the object's
  // creation order, so different objects differ. Going through uint32_t turns -1 into 4294967295
  // instead of spreading its sign over all 64 bits.
  random_ = m_randomSeed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(m_randomSeed))
                              : gameObject()->createOrder() * 0x2545F4914F6CDD1Dull + 1;
}

void ParticleEmitter::Awake() { Reseed(); }

void ParticleEmitter::OnEnable() {
  world().Service<PhysicsWorld>().Join(*this);
  joined_ = true;
  // Happens at every enable, not just the first, and OnDisable has cleared playing_, so the cycle
  // starts from 0.
  if (m_playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
  if (joined_)
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->Leave(*this);
  joined_ = false;
  playing_ = false;
  particles_.clear();
}

SUNDAE_REGISTER_COMPONENT(ParticleEmitter)

}  // namespace sundae
