/*
 * Keeps each object's local position, rotation and scale and derives world values from them on
 * demand. A setter that really changes something calls MarkWorldChanged, which gives the transform
 * a new stamp and marks cached matrices dirty down the tree; RefreshWorld later rebuilds them from
 * the topmost dirty ancestor down. World setters convert into the parent's space and then go
 * through the local setters. SetParent moves ownership between child lists and ends with
 * PropagateActive, which may run component callbacks.
 */
#include "engine/scene/Transform.h"

#include "engine/base/Log.h"
#include "engine/scene/Angles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PathSplit.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace rr {
namespace {

// Stamps are unique across all transforms, so a cache copied along with a
// cloned component never matches the clone's own transform.
std::uint64_t NextWorldStamp() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough because only uniqueness matters; no other data is published through
    // the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Bitwise, not ==: writing -0 over +0 is a change a world matrix can show.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Tells the setters whether anything changed, so writing the same value again costs no stamp and
// no walk over the children.
template <class T>
bool Assign(T& field, const T& value) {
    if (SameBits(field, value)) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

Transform::Transform(GameObject& owner) : mOwner(&owner), mWorldStamp(NextWorldStamp()) {}

void Transform::SetLocalPosition(glm::vec3 position) {
    if (Assign(mLocalPosition, position)) {
        MarkWorldChanged();
    }
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // Normalised before the comparison, so passing (2, 0, 0, 0) when (1, 0, 0, 0) is stored counts
    // as no change.
    if (Assign(mLocalRotation, glm::normalize(rotation))) {
        MarkWorldChanged();
    }
}

void Transform::SetLocalScale(glm::vec3 scale) {
    if (Assign(mLocalScale, scale)) {
        MarkWorldChanged();
    }
}

void Transform::MarkWorldChanged() {
    mWorldStamp = NextWorldStamp();
    // Stopping here relies on the rule that everything below a dirty transform is dirty too.
    // RefreshWorld keeps it by cleaning the parent before the child, and SetParent by marking what
    // it moves.
    if (mWorldDirty) {
        return;
    }
    mWorldDirty = true;
    mInverseDirty = true;
    for (const auto& child : mOwner->mChildren) {
        child->GetTransform().MarkWorldChanged();
    }
}

void Transform::RefreshWorld() const {
    if (!mWorldDirty) {
        return;
    }
    const Transform* parent = Parent();
    if (parent == nullptr) {
        mWorldMatrix = LocalMatrix();
        mWorldRotation = mLocalRotation;
    } else {
        parent->RefreshWorld();
        mWorldMatrix = parent->mWorldMatrix * LocalMatrix();
        // Rotation is multiplied up separately because the world matrix also contains scale, from
        // which it could not be read directly.
        mWorldRotation = parent->mWorldRotation * mLocalRotation;
    }
    mWorldDirty = false;
    // The inverse is only flagged here and computed when WorldToLocalMatrix is called, so
    // transforms that never need it don't pay for it.
    mInverseDirty = true;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return Angles::QuatToEuler(mLocalRotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    if (Assign(mLocalRotation, Angles::EulerToQuat(degrees))) {
        MarkWorldChanged();
    }
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    // For a root object the local position is the world position. Otherwise only the parent's
    // world values are needed, so this transform's own matrix is not rebuilt.
    return parent == nullptr ? mLocalPosition : parent->TransformPoint(mLocalPosition);
}

void Transform::SetPosition(glm::vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent == nullptr ? position : parent->InverseTransformPoint(position));
}

glm::quat Transform::Rotation() const {
    RefreshWorld();
    return mWorldRotation;
}

void Transform::SetRotation(glm::quat rotation) {
    const Transform* parent = Parent();
    // Takes the parent's turn out first: under a parent turned 90 degrees about Y, a world
    // rotation of 120 about Y is stored as 30.
    SetLocalRotation(parent == nullptr ? rotation : glm::inverse(parent->Rotation()) * rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return Angles::QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(Angles::EulerToQuat(degrees));
}

// Multiplies scales per axis up the chain, so 3 under a parent of 2 gives 6. Rotations are left
// out, which makes the result approximate when a rotated child sits under an unevenly scaled
// parent.
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent == nullptr ? mLocalScale : parent->LossyScale() * mLocalScale;
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::mat4 Transform::LocalMatrix() const {
    // Read from right to left: scale, then rotate, then move. With scale 2, no rotation and
    // position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    return glm::translate(glm::mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
           glm::scale(glm::mat4(1.0f), mLocalScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    RefreshWorld();
    return mWorldMatrix;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    RefreshWorld();
    if (mInverseDirty) {
        mInverseWorldMatrix = glm::inverse(mWorldMatrix);
        mInverseDirty = false;
    }
    return mInverseWorldMatrix;
}

void Transform::Rotate(glm::vec3 degrees, Space relativeTo) {
    const glm::quat turn = Angles::EulerToQuat(degrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as in the other
        // branch, about the world's.
        SetLocalRotation(mLocalRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space relativeTo) {
    const glm::quat turn = Angles::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(mLocalRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat turn = Angles::AngleAxis(degrees, axis);
    // Swings the offset from the point: 180 degrees about Y around (1, 0, 0) takes (3, 0, 0) to
    // (-1, 0, 0). The line after it turns the object by the same amount.
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::Translate(glm::vec3 offset, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

Transform* Transform::Parent() const {
    GameObject* parent = mOwner->Parent();
    return parent == nullptr ? nullptr : &parent->GetTransform();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& newParent = parent == nullptr ? mOwner->GetScene().Root() : parent->GetGameObject();
    // Leaves before detaching, so setting the same parent again doesn't move the object to the end
    // of its siblings.
    if (&newParent == mOwner->mParent) {
        return;
    }
    // A cycle would cut the whole subtree off from the scene root and leave its objects owning
    // each other.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("SetParent refused: '" + mOwner->Path() +
                   "' cannot become a child of its own descendant '" + parent->GetGameObject().Path() + "'");
        return;
    }
    // The world pose has to be read before detaching, as it depends on the old parent.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    std::unique_ptr<GameObject> owned = mOwner->mParent->DetachChild(*mOwner);
    assert(owned && "Transform::SetParent: object missing from its parent's children");
    owned->mParent = &newParent;
    newParent.mChildren.push_back(std::move(owned));
    // The local values are the same but now mean another place. The setters below can't be relied
    // on to mark this, since they do nothing when the new local value has the same bits.
    MarkWorldChanged();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent == nullptr ? glm::vec3(1.0f) : parent->LossyScale();
        // Undoes the new parent's scale per axis: a world scale of 6 under a parent of 2 is stored
        // as 3.
        SetLocalScale(scale / parentScale);
    }
    // Comes last so that callbacks it triggers see the new parent and the final pose.
    mOwner->PropagateActive(newParent.ActiveInHierarchy());
}

std::size_t Transform::ChildCount() const {
    return mOwner->mChildren.size();
}

Transform& Transform::GetChild(std::size_t index) const {
    assert(index < mOwner->mChildren.size() && "Transform::GetChild: index out of range; check ChildCount()");
    return mOwner->mChildren[index]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    if (mOwner->IsDestroyRequested()) {
        return nullptr;
    }
    const GameObject* object = mOwner;
    for (std::string_view segment : PathSplit(path)) {
        const GameObject* next = nullptr;
        for (const auto& child : object->mChildren) {
            // Skipping marked children lets a replacement with the same name be found in the frame
            // its predecessor was destroyed. As the first match wins without backtracking, a later
            // sibling of the same name is not searched.
            if (!child->mDestroyRequested && child->Name() == segment) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        object = next;
    }
    return &const_cast<GameObject*>(object)->GetTransform();
}

std::size_t Transform::SiblingIndex() const {
    // Uses mParent rather than Parent(), which is null for root objects, so these are ordered
    // among the scene root's children. The scene root itself has no siblings and must not get
    // here.
    const auto& siblings = mOwner->mParent->mChildren;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == mOwner; });
    return static_cast<std::size_t>(it - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = mOwner->mParent->mChildren;
    const std::size_t from = SiblingIndex();
    // Too large an index means last: 9 among four siblings becomes 3.
    const std::size_t to = std::min(index, siblings.size() - 1);
    std::unique_ptr<GameObject> owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C and then
    // inserts at the end, giving B, C, A.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(mOwner->mParent->mChildren.size() - 1);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* node = this; node != nullptr; node = node->Parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace rr
