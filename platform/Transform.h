#pragma once
// Position, rotation and scale of a scene object, with its parent and ordered children.
// Local values are stored; world values are derived through the parent chain and cached until
// this transform or one of its ancestors changes (a change marks the subtree stale).
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sundae {

class GameObject;

class Transform {
 public:
  // Told when the transform's world values may have changed (its own local values, its parent,
  // or an ancestor's values) and when its object's layer changed. The physics world watches the
  // objects it simulates this way instead of reading all of them every step. One per transform.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    virtual void TransformChanged() = 0;
  };

  explicit Transform(GameObject* owner) : owner_(owner) {}
  void SetWatcher(Watcher* watcher) { watcher_ = watcher; }

  GameObject* gameObject() const { return owner_; }

  // Local values (relative to the parent).
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkStale();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkStale();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkStale();
  }
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

  // World values.
  Vec3 position() const { return Cached().position; }
  Quat rotation() const { return Cached().rotation; }
  Vec3 lossyScale() const { return Cached().scale; }
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Mat4 localToWorld() const { return CachedMatrix(); }
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Turns relative to itself by the Euler rotation (degrees).
  void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }
  // Turns so that the forward axis points at `target`, up as close to world up as it can.
  void LookAt(const Vec3& target);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  size_t GetSiblingIndex() const;
  // Reparents. With worldPositionStays the world pose is kept and the local values recomputed;
  // without it the local values are kept. A null parent makes the object a scene root.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // Finds a descendant by a path of child names separated by '/'.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* ancestor) const;

 private:
  friend class GameObject;
  friend class World;
  // The derived world values: position, rotation and scale, valid while `stale_` is false,
  // and the matrix, valid while `matrixStale_` is false (kept apart because most reads want
  // the values only, and a root's values are its local ones). The matrix's inverse is kept
  // with it once asked for (a parent's, for every world position set on a child of it).
  struct WorldValues {
    Mat4 matrix{1.0f};
    Mat4 inverse{1.0f};
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  const WorldValues& Cached() const {
    if (stale_) Refresh();
    return world_;
  }
  const Mat4& CachedMatrix() const {
    if (matrixStale_) RefreshMatrix();
    return world_.matrix;
  }
  void Refresh() const;
  void RefreshMatrix() const;
  // This transform's world values changed (its own local values, its parent or an ancestor).
  // A transform whose matrix is stale has had nothing below it read since it was marked, so
  // everything below is marked already.
  void MarkStale() {
    stale_ = true;
    Changed();
    if (!matrixStale_) MarkSubtreeStale();
  }
  // The subtree marking reaches a watched transform again as long as its world values are read
  // after each notification (reading them refreshes the ancestors' matrices); the watcher does.
  void Changed() {
    if (watcher_) watcher_->TransformChanged();
  }
  void MarkSubtreeStale();
  void DetachFromParent();

  GameObject* owner_;
  Watcher* watcher_ = nullptr;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable WorldValues world_;
  mutable bool stale_ = true;
  mutable bool matrixStale_ = true;
  mutable bool inverseStale_ = true;  // `inverse` is not that of the current matrix
};

}  // namespace sundae
