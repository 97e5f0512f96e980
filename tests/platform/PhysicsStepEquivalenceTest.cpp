// The physics world steps with its own dynamics world (LeanDynamicsWorld) and solver rows
// (PackedRowSolver), which skip work and pack arithmetic but must not change a single bit of
// what Bullet computes (with the broadphase bounds exactly Bullet's: stretched ahead, pairs are
// found in another order). Two bare Bullet worlds, one as Bullet ships and one as ours, run the
// same scene: a pile that falls asleep and is woken, friction and contact rows, and a fast
// small ball whose sweep keeps it from passing through a thin plate.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/internal/LeanDynamicsWorld.h"
#include "platform/physics/internal/PackedRowSolver.h"

namespace sundae::test {
namespace {

using physics_detail::LeanDynamicsWorld;
using physics_detail::PackedRowSolver;

class BulletRig {
 public:
  explicit BulletRig(bool ours) : dispatcher_(&config_) {
    if (ours) {
      solver_ = std::make_unique<PackedRowSolver>();
      auto lean = std::make_unique<LeanDynamicsWorld>(&dispatcher_, &broadphase_, solver_.get(), &config_);
      lean->SetBoundsAhead(false);
      world_ = std::move(lean);
    } else {
      solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
      world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, solver_.get(), &config_);
    }
    world_->setGravity(btVector3(0, -9.81f, 0));
    world_->getSolverInfo().m_numIterations = 6;
  }
  ~BulletRig() {
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
  }

  btRigidBody& Add(btCollisionShape* shape, float mass, const btVector3& at, const btQuaternion& turn) {
    shapes_.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(turn, at);
    info.m_friction = 0.6f;
    info.m_angularDamping = 0.05f;
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    world_->addRigidBody(bodies_.back().get());
    return *bodies_.back();
  }
  void Step(int steps) {
    for (int i = 0; i < steps; ++i) world_->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
  }
  const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }
  btSequentialImpulseConstraintSolver& solver() { return *solver_; }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The scene: ground, a thin plate, a loose pile of boxes and balls, and a fast small ball.
void BuildScene(BulletRig& rig) {
  rig.Add(new btBoxShape(btVector3(10, 0.5f, 10)), 0, btVector3(0, -0.5f, 0), btQuaternion::getIdentity());
  rig.Add(new btBoxShape(btVector3(1, 0.02f, 1)), 0, btVector3(5, 1, 0), btQuaternion::getIdentity());
  for (int i = 0; i < 12; ++i) {
    btCollisionShape* shape = i % 3 == 2 ? static_cast<btCollisionShape*>(new btSphereShape(0.2f))
                                         : new btBoxShape(btVector3(0.25f, 0.2f, 0.3f));
    const btVector3 at((i % 4) * 0.3f - 0.45f, 0.5f + 0.45f * i, (i % 3) * 0.2f);
    btRigidBody& body = rig.Add(shape, 1, at, btQuaternion(0.3f * i, 0.2f * i, 0.1f * i));
    body.setSleepingThresholds(0.8f, 1.0f);
  }
  btRigidBody& fast = rig.Add(new btSphereShape(0.03f), 0.01f, btVector3(5, 3, 0), btQuaternion::getIdentity());
  fast.setLinearVelocity(btVector3(0, -40, 0));
  fast.setCcdMotionThreshold(0.03f);
  fast.setCcdSweptSphereRadius(0.024f);
}

// Every float of every body's pose and velocities, for a bitwise comparison.
std::vector<float> State(const BulletRig& rig) {
  std::vector<float> out;
  for (const auto& b : rig.bodies()) {
    const btTransform& t = b->getWorldTransform();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) out.push_back(t.getBasis()[r][c]);
    for (const btVector3& v : {t.getOrigin(), b->getLinearVelocity(), b->getAngularVelocity()})
      for (int k = 0; k < 3; ++k) out.push_back(v[k]);
    out.push_back(static_cast<float>(b->getActivationState()));
  }
  return out;
}

bool BitwiseEqual(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

int Sleeping(const BulletRig& rig) {
  int n = 0;
  for (const auto& b : rig.bodies()) n += b->getInvMass() > 0 && !b->isActive() ? 1 : 0;
  return n;
}

TEST(PhysicsStepEquivalenceTest, OurWorldAndSolverStepExactlyAsBulletDoes) {
  BulletRig bullet(false), ours(true);
  BuildScene(bullet);
  BuildScene(ours);
  int sleptAtSomePoint = 0;
  for (int step = 1; step <= 300; ++step) {
    bullet.Step(1);
    ours.Step(1);
    ASSERT_TRUE(BitwiseEqual(State(bullet), State(ours))) << "after " << step << " steps";
    sleptAtSomePoint = std::max(sleptAtSomePoint, Sleeping(ours));
  }
  EXPECT_GT(sleptAtSomePoint, 0) << "the pile falls asleep";
  const btRigidBody& fast = *ours.bodies().back();
  EXPECT_GT(fast.getWorldTransform().getOrigin().y(), 1.0f) << "the fast ball stays on the thin plate";

  // A box dropped onto the sleeping pile wakes it.
  for (BulletRig* rig : {&bullet, &ours})
    rig->Add(new btBoxShape(btVector3(0.3f, 0.3f, 0.3f)), 2, btVector3(0, 4, 0), btQuaternion::getIdentity());
  for (int step = 1; step <= 200; ++step) {
    bullet.Step(1);
    ours.Step(1);
    ASSERT_TRUE(BitwiseEqual(State(bullet), State(ours))) << "after waking, " << step << " steps";
  }
  // Our rows really ran (Bullet puts its own back whenever its solver mode changes).
  EXPECT_NE(ours.solver().getActiveConstraintRowSolverGeneric(), bullet.solver().getActiveConstraintRowSolverGeneric());
  EXPECT_NE(ours.solver().getActiveConstraintRowSolverLowerLimit(),
            bullet.solver().getActiveConstraintRowSolverLowerLimit());
}

}  // namespace
}  // namespace sundae::test
