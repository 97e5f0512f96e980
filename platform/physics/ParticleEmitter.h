#pragma once
// Emits small particles (drops, sparks) that fly in world space under scaled gravity and die at
// the end of their lifetime or at their first hit.
//
// Emission: `rateOverTime` particles per second plus `bursts` at set times of each cycle of
// `duration` seconds (cycles repeat while `looping`), or Emit(n) at once. Each particle starts
// within `emitRadius` of the emitter, moving at `startSpeed` along `direction` (local to the
// emitter) turned by up to `spreadAngle` degrees.
//
// Collision (while `collision` is on): a particle that meets a solid collider on one of
// `collisionLayers` (an empty list means every layer) reports that collider's object to every
// component of the emitter's object (OnParticleCollision) and dies. Triggers, colliders on other
// layers and the emitter's own object's colliders are passed through.
//
// Particles move in the frame's Physics phase, after the rigid bodies. Randomness comes from the
// emitter's own generator (seeded from `randomSeed`, or from the object's creation order when
// it is 0), so runs repeat exactly without disturbing the game's random draws.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Particle.h"
#include "platform/physics/ParticleBurst.h"

namespace sundae {

class PhysicsWorld;

class ParticleEmitter : public Component {
 public:
  void Play();
  // Stops emitting; live particles fly on unless `clear`.
  void Stop(bool clear = false);
  bool isPlaying() const { return playing_; }
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);

  // The live particles, for drawing.
  const std::vector<Particle>& particles() const { return particles_; }
  size_t particleCount() const { return particles_.size(); }

  // ---- settings
  float rateOverTime() const { return m_rateOverTime; }
  void SetRateOverTime(float perSecond) { m_rateOverTime = perSecond > 0 ? perSecond : 0; }
  float startSpeed() const { return m_startSpeed; }
  void SetStartSpeed(float speed) { m_startSpeed = speed; }
  float startLifetime() const { return m_startLifetime; }
  void SetStartLifetime(float seconds) { m_startLifetime = seconds; }
  const Vec3& direction() const { return m_direction; }
  void SetDirection(const Vec3& localDirection) { m_direction = localDirection; }
  float spreadAngle() const { return m_spreadAngle; }
  void SetSpreadAngle(float degrees) { m_spreadAngle = degrees; }
  float gravityModifier() const { return m_gravityModifier; }
  void SetGravityModifier(float factor) { m_gravityModifier = factor; }
  float emitRadius() const { return m_emitRadius; }
  void SetEmitRadius(float radius) { m_emitRadius = radius; }
  int maxParticles() const { return m_maxParticles; }
  void SetMaxParticles(int count) { m_maxParticles = count; }
  float duration() const { return m_duration; }
  void SetDuration(float seconds) { m_duration = seconds; }
  bool looping() const { return m_looping; }
  void SetLooping(bool on) { m_looping = on; }
  const std::vector<ParticleBurst>& bursts() const { return m_bursts; }
  void SetBursts(std::vector<ParticleBurst> bursts) { m_bursts = std::move(bursts); }
  bool collision() const { return m_collision; }
  void SetCollision(bool on) { m_collision = on; }
  const std::vector<int>& collisionLayers() const { return m_collisionLayers; }
  void SetCollisionLayers(std::vector<int> layers) { m_collisionLayers = std::move(layers); }
  // Restarts the emitter's generator; 0 seeds it from the object's creation order.
  int randomSeed() const { return m_randomSeed; }
  void SetRandomSeed(int seed);

  void Reflect(FieldSink& f) override;

 protected:
  // Awake: seeds the generator. OnEnable: joins the physics world and starts playing when
  // `playOnAwake`. OnDisable: leaves it, stops and clears the particles.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // Called by the physics world in the Physics phase.
  void Simulate(float dt, PhysicsWorld& physics);
  void EmitOne();
  void Reseed();
  uint32_t CollisionMask() const;
  float NextFloat();  // in [0, 1)

  bool m_playOnAwake = true;
  bool m_looping = true;
  float m_duration = 5.0f;
  float m_rateOverTime = 10.0f;
  std::vector<ParticleBurst> m_bursts;
  float m_startSpeed = 5.0f;
  float m_startLifetime = 5.0f;
  Vec3 m_direction{0, 0, 1};
  float m_spreadAngle = 25.0f;
  float m_gravityModifier = 0.0f;
  float m_emitRadius = 0.0f;
  int m_maxParticles = 1000;
  bool m_collision = true;
  std::vector<int> m_collisionLayers;
  int m_randomSeed = 0;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool joined_ = false;
  float cycleTime_ = 0;  // seconds into the current emission cycle
  float rateCarry_ = 0;  // fraction of a particle owed by the rate
  uint64_t random_ = 0;
  std::vector<Ref<GameObject>> hits_;    // reused between steps
  std::vector<Vec3> stepFrom_, stepTo_;  // this step's segment of each particle
  std::vector<GameObject*> stepHits_;
};

}  // namespace sundae
