/*
 * Computes world position, rotation, scale and matrices from local values and the parent chain, on
 * demand, and edits the hierarchy. Reads refresh what is stale, going up through the parents
 * first; changes go down the subtree and mark it stale. World setters convert into the parent's
 * space and store only local values. Links are kept on both sides, so a child's parent pointer and
 * the parent's child list must change together.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"

namespace sundae {

static Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s) {
  Mat4 m = glm::translate(Mat4(1.0f), p);
  m *= glm::mat4_cast(q);
  return glm::scale(m, s);
}

void Transform::Refresh() const {
  if (parent_) {
    const WorldValues& up = parent_->Cached();
    // Reading the parent's matrix also clears its stale flag, which MarkStale needs to reach this
    // child at the next change.
    world_.position = Vec3(parent_->CachedMatrix() * Vec4(localPosition_, 1.0f));
    world_.rotation = glm::normalize(up.rotation * localRotation_);
    world_.scale = up.scale * localScale_;
  } else {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  stale_ = false;
}

void Transform::RefreshMatrix() const {
  const Mat4 local = Trs(localPosition_, localRotation_, localScale_);
  world_.matrix = parent_ ? parent_->CachedMatrix() * local : local;
  matrixStale_ = false;
  inverseStale_ = true;
}

void Transform::MarkSubtreeStale() {
  matrixStale_ = true;
  for (Transform* c : children_) c->MarkStale();
}

Mat4 Transform::worldToLocal() const {
  const Mat4& toWorld = CachedMatrix();
  if (inverseStale_) {
    world_.inverse = glm::inverse(toWorld);
    inverseStale_ = false;
  }
  return world_.inverse;
}

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// With a parent turned 90 degrees about Y and a wanted 120 about Y, the local rotation becomes 30.
void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

void Transform::LookAt(const Vec3& target) {
  const Vec3 dir = target - position();
  // A target at this position gives no direction, so the rotation stays.
  if (glm::length(dir) > 1e-6f) SetRotation(math::LookRotation(dir));
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// A transform counts as its own child here, so SetParent also refuses to parent it to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  MarkStale();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read the world pose and active state before relinking, as both depend on the old ancestors.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkStale();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // World scale 3 under parent scale 2 gives local 1.5. A zero parent axis cannot be divided by,
    // so the world value is stored as it is.
    SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  owner_->OnReparented(wasActive);
}

// For "Arm/Hand" the first pass takes "Arm" and the second starts at 4 for "Hand". The first child
// of a matching name wins, without backtracking; an empty path looks for a child with an empty
// name.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

}  // namespace sundae
