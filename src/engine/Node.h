#pragma once
// Node: the place of a scene object in the tree and in space (what other engines call a
// transform). Each scene object has exactly one. Children are kept in order; local position,
// rotation and scale are relative to the parent; world values are derived and cached.
//
// Conventions: y up, left-handed, yaw from +z towards +x, Euler angles in degrees applied
// z, then x, then y (see Math.h). Scale does not skew: a child of a rotated, non-uniformly
// scaled parent gets an approximate lossy scale, which the game never relies on.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Node {
public:
    explicit Node(SceneObject& owner) : _owner(&owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    SceneObject& Owner() const { return *_owner; }

    // Tree.
    Node* Parent() const { return _parent; }
    // Moves this node under `parent` (nullptr: a root of its scene), as the last child.
    // With `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Node* parent, bool worldPositionStays = true);
    const std::vector<Node*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Node* GetChild(std::size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child with this name, or a '/'-separated path of names below this node.
    Node* Find(std::string_view path) const;
    Node& Root();
    bool IsChildOf(const Node& ancestor) const;  // true for the node itself, as well

    // Local pose.
    const Vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p);
    const Quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalEulerAngles() const { return engine::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s);
    // Both at once, marking the subtree once. The rotation must be normalised already (by
    // glm::normalize, as SetLocalRotation would do it): it is stored as given, so that work done
    // elsewhere (on a job's worker) is not done again here.
    void SetLocalPose(const Vec3& p, const Quat& normalizedRotation);

    // World pose.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * VEC3_FORWARD; }
    Vec3 Right() const { return Rotation() * VEC3_RIGHT; }
    Vec3 Up() const { return Rotation() * VEC3_UP; }

    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
    Vec3 TransformVector(const Vec3& local) const;
    Vec3 InverseTransformVector(const Vec3& world) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    // Turns and moves this node about the world point `point` by `degrees` about `axis`.
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Turns the node so that its forward points at `target` (world point).
    void LookAt(const Vec3& target, const Vec3& worldUp = VEC3_UP);

    // Changes whenever this node's world pose may have changed (its own or an ancestor's move).
    // Physics compares it with the value it saw last to know that a body must follow the node.
    std::uint64_t PoseVersion() const { return _poseVersion; }

private:
    friend class SceneObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    SceneObject* _owner;
    Node* _parent = nullptr;
    std::vector<Node*> _children;

    Vec3 _localPosition{0, 0, 0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1, 1, 1};

    mutable bool _worldDirty = true;
    mutable Vec3 _worldPosition{0, 0, 0};
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable Vec3 _worldScale{1, 1, 1};
    mutable Mat4 _localToWorld{1.0f};
    std::uint64_t _poseVersion = 1;
};

}  // namespace engine
