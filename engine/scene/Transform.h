#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace rr {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of one GameObject, and its place in the
// hierarchy. Axes are left-handed: +x right, +y up, +z forward; a positive yaw
// turns +z towards +x (clockwise seen from above). Euler angles are degrees,
// applied z first, then x, then y, and read back each in [0, 360).
// Every Transform belongs to exactly one GameObject and lives as long as it.
class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *mOwner; }

    // Local values, relative to the parent (or the world for a root).
    glm::vec3 LocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return mLocalScale; }
    void SetLocalScale(glm::vec3 scale);

    // World values. The local-to-world matrix and the world rotation are
    // cached and composed again only after this transform or an ancestor
    // changed, exactly as a walk up the parents would compose them, so a
    // cached read is bit-for-bit the uncached one.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    // Changes whenever the world pose may have changed (this transform, an
    // ancestor or the parent chain), and is never shared by two transforms:
    // anything derived from the world pose can be kept while it stays equal.
    std::uint64_t WorldStamp() const { return mWorldStamp; }
    glm::vec3 TransformPoint(glm::vec3 point) const {
        return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1));
    }
    glm::vec3 InverseTransformPoint(glm::vec3 point) const {
        return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1));
    }
    glm::vec3 TransformDirection(glm::vec3 direction) const { return Rotation() * direction; }

    // Turns by Euler degrees in the object's own axes (Self) or the world's
    // axes through the object's own position (World): rotation only.
    void Rotate(glm::vec3 degrees, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
    // Turns about a world axis through a world point: moves the position too.
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);

    // Hierarchy. Parent() is nullptr for a root object.
    Transform* Parent() const;
    // Re-parents (nullptr: to the scene root). With worldPositionStays the world
    // pose is kept, otherwise the local values are. Refuses (logs) a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    // A direct child by name, or a descendant by path "A/B/C"; nullptr if none.
    // An object marked for destruction (or below one) is never found, so a
    // replacement made in the same frame is found instead of the one it replaces.
    Transform* Find(std::string_view path) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

private:
    // Invalidates the cached world pose of this transform and its subtree. A
    // clean transform never has a dirty ancestor, so the walk stops at the
    // first transform that is dirty already.
    void MarkWorldChanged();
    void RefreshWorld() const;

    GameObject* mOwner;
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
    std::uint64_t mWorldStamp;
    mutable bool mWorldDirty = true;
    mutable bool mInverseDirty = true;
    mutable glm::mat4 mWorldMatrix{1.0f};
    mutable glm::mat4 mInverseWorldMatrix{1.0f};
    mutable glm::quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace rr
