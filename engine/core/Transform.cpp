/*
 * Stores only the local pose and works out world values on each call by walking up the parents, so
 * a change to a parent shows at once in its descendants. World setters go the other way: they turn
 * the given value into the parent's space and store the result. A transform without a parent sits
 * in the world's root list instead of a child list. Re-parenting also has the World refresh which
 * objects are active.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"

namespace spn {

glm::vec3 Transform::LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = math::Euler(degrees); }

// Scale applies first, then rotation, then translation: with scale 2, no rotation and position (1,
// 0, 0), the local point (1, 0, 0) lands at (3, 0, 0).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return parent_ ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

// Needs nonzero scale on every axis up the chain, since a flattened matrix has no inverse.
// InverseTransformPoint, and SetPosition under a parent, rest on this.
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::EulerAngles() const { return math::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(math::Euler(degrees)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
void Transform::SetForward(const glm::vec3& direction) { SetRotation(math::LookRotation(direction)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat turn = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * turn);
    else SetRotation(turn * Rotation());
}

// The offset from the point is turned and added back, then the object turns by the same amount.
// From (3, 0, 0), half a turn about the Y axis through (1, 0, 0) takes the offset (2, 0, 0) to
// (-2, 0, 0), ending at (-1, 0, 0).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat turn = math::AngleAxis(degrees, axis);
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - Position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.Position(), worldUp); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    // Linking below itself would make a loop, and walks up parent_ would then not end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return false;
    // Read while the old parent is still linked, since these come from the chain of parents.
    const glm::vec3 pos = Position();
    const glm::quat rot = Rotation();
    const glm::vec3 scale = LossyScale();
    World& world = gameObject().world();
    if (parent_) std::erase(parent_->children_, this);
    else world.DetachRoot(*this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    else world.AttachRoot(*this);
    // The new link is already in place, so the setters convert the saved world pose into the new
    // parent's space.
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 stores 0.5. An axis where the parent is 0 cannot
        // be divided and takes the world scale as it is.
        localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    }
    // The new parent may be active where the old one was not, or the reverse.
    world.RefreshActivation(gameObject());
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Slots count the holes left by detached roots, so those are closed before the slot can
        // serve as an index.
        gameObject().world().CompactRoots();
        return rootSlot_;
    }
    const auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index is the final place, counted with this transform already taken out: moving A to 1 in
// [A, B, C] gives [B, A, C]. Values out of range clamp to the ends.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        World& world = gameObject().world();
        world.DetachRoot(*this);
        world.CompactRoots();
        world.AttachRoot(*this, std::clamp(index, 0, static_cast<int>(world.roots_.size())));
        return;
    }
    auto& list = parent_->children_;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? parent_->childCount() : static_cast<int>(gameObject().world().Roots().size()));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Takes the first live child that matches each part and never backtracks: with two children named
// arm, only the first is searched for arm/hand. Empty parts are skipped, and an empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject().name == part && !child->gameObject().destroyPending()) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

std::vector<int> Transform::HierarchyPath() const {
    std::vector<int> path;
    // Gathered from this transform upward, then reversed: the first child of the root in slot 2
    // gives {2, 0}.
    for (const Transform* at = this; at; at = at->parent_) path.push_back(at->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

Transform* Transform::FindByName(std::string_view name) const {
    for (bool includeInactive : {false, true}) {
        const GameObject* found = nullptr;
        gameObject().VisitSubtree(includeInactive, [&](const GameObject& go) {
            if (go.name == name && !go.destroyPending()) found = &go;
            return found == nullptr;
        });
        if (found) return &found->transform();
    }
    return nullptr;
}

std::string Transform::Path() const {
    std::string path = gameObject().name;
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace spn
