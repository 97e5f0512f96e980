#pragma once
// A headless world with physics, plus a component that writes down every contact it hears.
#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sundae::test {

// Records "enter <other>", "exit <other>", "hit <other>" and "particle <other>" lines, prefixed
// with its own object's name, into a log shared by the test.
class ContactLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string tag;
  Collision lastCollision;
  std::function<void(Collider&)> onEnter;  // optional extra reaction

 protected:
  void OnTriggerEnter(Collider& other) override {
    Write("enter", *other.gameObject());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override { Write("exit", *other.gameObject()); }
  void OnCollisionEnter(Collision& c) override {
    lastCollision = c;
    Write("hit", *c.gameObject.Get());
  }
  void OnParticleCollision(GameObject& other) override { Write("particle", other); }

 private:
  void Write(const char* what, GameObject& other) {
    if (log) log->push_back(gameObject()->name() + tag + " " + what + " " + other.name());
  }
};

class PhysicsTest : public WorldTest {
 protected:
  std::vector<std::string> contacts;

  PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }

  GameObject& Object(const std::string& name, const Vec3& position, int layer = 0) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.SetLayer(layer);
    return o;
  }
  BoxCollider& AddBox(GameObject& o, const Vec3& size, bool trigger = false) {
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
  }
  // A solid floor: a static box whose top is at y = 0.
  GameObject& Floor(int layer = 0) {
    GameObject& f = Object("floor", Vec3(0, -0.5f, 0), layer);
    AddBox(f, Vec3(20, 1, 20));
    return f;
  }
  Rigidbody& AddBody(GameObject& o, bool kinematic = false) {
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetKinematic(kinematic);
    return rb;
  }
  ContactLog& Listen(GameObject& o, const std::string& tag = "") {
    auto& l = o.AddComponent<ContactLog>();
    l.log = &contacts;
    l.tag = tag;
    return l;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& c : contacts) n += c == line ? 1 : 0;
    return n;
  }
};

}  // namespace sundae::test
