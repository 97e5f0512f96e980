#pragma once
// The runner: runs down the track on its own, is steered sideways by the finger, carries the
// stack of collected pieces and tells its subscribers what it touches.
//
// The stack is the children of the stack parent (`m_icecreamParent`), bottom first; piece k
// rests at local (0, 2.0 + 0.5·k, 0). The runner decides nothing about the order: the level
// controller (or the shop controller) listens to its events and calls its stack operations.
//
// Movement, contacts and the crash live in Player.cpp; the stack operations in
// PlayerStack.cpp; the pit lift in PlayerPit.cpp.
#include <cstdint>
#include <vector>

#include "level/PhysicsLayers.h"
#include "level/StackCarrier.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace sundae {

class Animator;
class BoxCollider;
class Gate;
class Icecream;
class ItemData;
class Material;
class MeshCollider;
class Pit;
class Powder;
class PowderGenerator;
class ProgMechine;
class Rigidbody;
class SauceData;
class SauceGenerator;

class Player : public Component, public StackCarrier {
 public:
  // Movement.
  static constexpr float kTrackHalfWidth = 1.2f;
  static constexpr float kStopBand = 0.3f;
  static constexpr float kRunningHeight = 0.5f;
  // Contacts.
  static constexpr float kPieceRemovalDelay = 0.1f;
  static constexpr int kPourerThreshold = 7;
  static constexpr float kPourerLifetime = 3.0f;
  static constexpr int kObstacleLayer = PhysicsLayers::kObstacle;
  static constexpr int kFinishLayer = PhysicsLayers::kFinish;
  static constexpr int kPourerLayer = PhysicsLayers::kPourer;
  // Stack.
  static constexpr float kStackBase = 2.0f;
  static constexpr float kStackStep = 0.5f;
  static constexpr float kFlyInTime = 0.1f;
  static constexpr float kLandingShakeTime = 0.3f;
  static constexpr float kLandingShakeStrength = 1.0f;
  static constexpr int kLandingShakeVibrato = 10;
  static constexpr float kLandingShakeRandomness = 90.0f;
  static constexpr float kSauceGrowth = 0.02f;
  // Pit lift.
  static constexpr float kPitRiseBase = 0.45f;
  static constexpr float kPitRisePerPiece = 0.15f;
  static constexpr float kPitRiseSpeed = 3.0f;
  static constexpr float kPitFallSpeed = 5.0f;
  static constexpr float kPitHold = 2.0f;
  static constexpr float kGroundHeight = 0.5f;

  // ---- events, raised on contact begin or end; each carries the component found on the
  // touched object.
  Event<Icecream&> OnGetIcecream;  // a piece lying on the track (not carried)
  Event<Pit&> OnEnterPit;          // first pit contact while not in a pit
  Event<> OnExitPit;               // a pit contact ends while in a pit
  Event<Gate&> OnEnterGate;
  Event<PowderGenerator&> OnEnterPowerZone;  // on the object or a descendant
  Event<PowderGenerator&> OnExitPowerZone;
  Event<SauceGenerator&> OnEnterSauceZone;  // on the object or a descendant
  Event<> OnExitSauceZone;
  Event<ProgMechine&> OnEnterProgMechine;  // on the object or a descendant
  Event<> OnObsHit;                        // layer 12
  Event<> OnEnterFinishLine;               // layer 13

  // ---- movement
  // Steering is scaled by the reference frame (World::kFrameStep), not by the frame's own time: `pos` is the
  // finger's travel since the last frame, so the runner follows the finger by the same distance
  // at 30, 60 or 120 frames a second (scaled by the frame time, a slow frame would count the
  // finger's longer travel twice). With m_angularSpeed 60 the runner moves as far as the finger.

  // One steering step: `pos` (the finger's sideways travel) × steeringGain() is added to the
  // world position, x is kept within the bounds and y set to the running height. Ignored while
  // steering is off.
  void SetPosition(const Vec3& pos);
  // Runs again: forward and steering on, full track width. Also the timed call "ActiveMovement".
  void ActiveMovement();
  // Stops forward running; steering (when allowed) stays within 0.3 of the current x. Unless
  // `isGameOver`, running resumes after `delay` seconds; a later stop never cancels that.
  void DeActiveMovement(float delay, bool isGameOver, bool canMoveLeftRight);
  // The crash: colliders and bodies of the runner's tree go to the physics simulation
  // (the runner's own only with `ToWholeBody`) and the stack is dropped where it stands.
  void ActivePhysics(bool ToWholeBody);

  // ---- stack (PlayerStack.cpp)
  // The stack parent; its children are the carried pieces, bottom first.
  GameObject* Icecreams() const override { return m_icecreamParent.Get(); }
  // Collects a touched track piece as a new scoop (record's Prefab) or fruit (SlicePrefab)
  // on top of the stack.
  void CreateIceCream(Icecream& icecream);
  void CreateFruit(Icecream& icecream);
  // Makes `piece` a carried one, as every piece that joins a stack is: its animator and idle
  // animation stop, it is marked as in the funnel, and its mesh collider (not its box) is what
  // drops and grains touch.
  static void MakeCarried(GameObject& piece);
  // Pours a sauce on every piece (a gate) or on the top piece only (a sauce drop).
  void AddSauce(const SauceData* sauceData, bool isActiveToAll);
  // Grows a sauce layer by 0.02 at the end of every frame until its x scale reaches 1.
  Routine ShowSauce(Ref<GameObject> icecream);
  void AddPowder(Powder& powder, Icecream& icecream);
  void AddItem(const ItemData* data);
  // Tints every carried piece's own material towards materials[colorIndex] over `delay` s.
  void ChangeIcecreamColor(const std::vector<const Material*>& materials, int colorIndex, float delay);
  // Whether the top piece's mesh collider is a trigger (true) or solid (false).
  void DeActiveLastIcecreamTrigger(bool status);

  // ---- pit lift (PlayerPit.cpp): start with StartCoroutine(player.GoUp()).
  Routine GoUp();
  Routine GoDown();

  // ---- state, for the controllers and tests
  int32_t m_whiteIcecreamCount = 0;
  bool canMoveForward() const { return m_canMoveForward; }
  bool canMoveRightLeft() const { return m_canMoveRightLeft; }
  bool onEnterPit() const { return m_onEnterPit; }
  float minX() const { return minMovementX; }
  float maxX() const { return maxMovementX; }
  const std::vector<Ref<GameObject>>& icecreams() const { return m_icecreams; }
  const Ref<Animator>& animator() const { return m_animator; }
  float moveSpeed() const { return m_moveSpeed; }
  float angularSpeed() const { return m_angularSpeed; }
  // The runner's sideways travel per unit of the finger's sideways travel.
  float steeringGain() const;

  // Scene settings (and tests).
  void SetAnimator(Ref<Animator> animator) { m_animator = std::move(animator); }
  void SetIcecreamParent(Ref<GameObject> parent) { m_icecreamParent = std::move(parent); }
  void SetMoveSpeed(float speed) { m_moveSpeed = speed; }
  void SetAngularSpeed(float speed) { m_angularSpeed = speed; }
  void Reflect(FieldSink& f) override;

 protected:
  // Every frame: runs forward along its own forward axis while running is on.
  void Update() override;
  // The runner's trigger collider starts or stops touching `other`.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  // The steps shared by scoops and fruits; `fruit` takes the record's SlicePrefab, else Prefab.
  GameObject* Collect(Icecream& touched, bool fruit);
  void PickUpPourer(GameObject& pourer);
  void ToggleReverse();
  // Moves the runner along the world up axis.
  void Lift(float dy);

  Ref<Animator> m_animator;
  Ref<GameObject> m_icecreamParent;
  float m_moveSpeed = 0;
  float m_angularSpeed = 0;
  bool m_onEnterPit = false;
  bool m_canMoveForward = true;
  bool m_canMoveRightLeft = true;
  std::vector<Ref<Rigidbody>> rbs;
  std::vector<Ref<BoxCollider>> bcs;
  std::vector<Ref<MeshCollider>> mcs;
  std::vector<Ref<GameObject>> m_icecreams;
  float minMovementX = -kTrackHalfWidth;
  float maxMovementX = kTrackHalfWidth;
};

}  // namespace sundae
