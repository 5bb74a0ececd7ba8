/*
 * Keeps a tree of nodes and turns local poses into world ones on demand. Setters change local
 * values and mark the subtree dirty; the next world read walks up to the nearest clean ancestor
 * and refreshes the caches on the way back down. World setters convert through the parent, so the
 * local pose stays the one source of truth. Reparenting tells the owning scene object before and
 * after the links change, which keeps root lists and active flags in step.
 */
#include "engine/Node.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace engine {

namespace {
// Jobs move distinct nodes from worker threads at the same time, so versions come from a
// counter shared between threads. Only uniqueness matters (versions are compared for
// equality, never ordered), so each thread takes a block of them at a time: one shared
// increment per block instead of one per move keeps the threads off each other's cache line.
constexpr std::uint64_t POSE_VERSION_BLOCK = 1024;
std::atomic<std::uint64_t> g_poseVersionBlocks{2};  // 0 and 1 are never handed out
// The first block covers 2 to 1025, the next starts at 1026. Both locals start at 0, so a thread's
// first call always fetches a block.
std::uint64_t NextPoseVersion() {
    thread_local std::uint64_t next = 0, end = 0;
    if (next == end) {
        next = g_poseVersionBlocks.fetch_add(POSE_VERSION_BLOCK, std::memory_order_relaxed);
        end = next + POSE_VERSION_BLOCK;
    }
    return next++;
}
}  // namespace

void Node::MarkDirty() {
    // A dirty node's descendants are all dirty already (they were marked with it and are only
    // cleaned after it), so the walk can stop there.
    if (_worldDirty) {
        _poseVersion = NextPoseVersion();
        return;
    }
    _worldDirty = true;
    _poseVersion = NextPoseVersion();
    for (Node* c : _children) c->MarkDirty();
}

void Node::UpdateWorld() const {
    if (!_worldDirty) return;
    if (_parent) {
        _parent->UpdateWorld();
        // Renormalised so that rounding does not build up down a deep chain.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        _worldScale = _parent->_worldScale * _localScale;
        _worldPosition = Vec3(_parent->_localToWorld * Vec4(_localPosition, 1.0f));
    } else {
        _worldRotation = _localRotation;
        _worldScale = _localScale;
        _worldPosition = _localPosition;
    }
    Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(Mat4(1.0f), _localScale);
    _localToWorld = _parent ? _parent->_localToWorld * local : local;
    _worldDirty = false;
}

void Node::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == _parent) {
        if (parent) SetAsLastSibling();
        return;
    }
    // IsChildOf counts the node itself, so parenting a node to itself is refused here too.
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values are read before the links change; afterwards the same calls would answer
    // relative to the new parent.
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    // Must run while _parent still holds the old link: the owner looks at it to tell whether it
    // has to leave the scene's root list.
    _owner->OnParentChanging(parent);
    DetachFromParent();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
    }
    if (worldPositionStays) {
        if (_parent) {
            // Under an unrotated parent at (10, 0, 0) with scale 2, a world position of (14, 0, 0)
            // becomes local (2, 0, 0).
            _localPosition = _parent->InverseTransformPoint(pos);
            _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * rot);
            Vec3 ps = _parent->LossyScale();
            // World scale 3 under parent scale 2 gives 1.5; an axis the parent flattens to 0 gets
            // 0 instead of a division by zero.
            _localScale = Vec3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                               ps.z != 0 ? scale.z / ps.z : 0);
        } else {
            _localPosition = pos;
            _localRotation = rot;
            _localScale = scale;
        }
    }
    _worldDirty = false;  // force the walk below to reach every descendant
    MarkDirty();
    _owner->OnParentChanged();
}

int Node::GetSiblingIndex() const {
    const std::vector<Node*>* list = nullptr;
    std::vector<Node*> roots;
    if (_parent) {
        list = &_parent->_children;
    } else {
        roots = _owner->RootSiblings();
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) {
        _owner->SetRootSiblingIndex(index);
        return;
    }
    auto& list = _parent->_children;
    // Taken out first, so the index counts the other siblings: with A, B, C, moving A to 1 gives
    // B, A, C, and an index above 2 puts it last.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Relies on the clamp to turn this large index into the end of the list, for children and roots
// alike.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// For "a/b" the first pass steps to child a, the second to its child b. At each level the first
// child with the name is taken, with no return to a later namesake. An empty path gives nullptr.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Node* next = nullptr;
        for (Node* c : current->_children)
            if (c->_owner->Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Node*>(current);
}

Node& Node::Root() {
    Node* n = this;
    while (n->_parent) n = n->_parent;
    return *n;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->_parent)
        if (n == &ancestor) return true;
    return false;
}

void Node::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    MarkDirty();
}

void Node::SetLocalRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Node::SetLocalPose(const Vec3& p, const Quat& normalizedRotation) {
    _localPosition = p;
    _localRotation = normalizedRotation;
    MarkDirty();
}

void Node::SetLocalScale(const Vec3& s) {
    _localScale = s;
    MarkDirty();
}

Vec3 Node::Position() const {
    UpdateWorld();
    return _worldPosition;
}

void Node::SetPosition(const Vec3& p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quat Node::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Node::SetRotation(const Quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

// The second call finds the node dirty already, so the subtree is walked at most once.
void Node::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Node::LossyScale() const {
    UpdateWorld();
    return _worldScale;
}

const Mat4& Node::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

Mat4 Node::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    // Undo translation, rotation and scale in turn; cheaper and steadier than a matrix inverse.
    Vec3 s = LossyScale();
    Vec3 p = glm::inverse(Rotation()) * (world - Position());
    // A zero scale has no inverse, so that axis yields 0.
    return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

Vec3 Node::TransformVector(const Vec3& local) const { return Rotation() * (local * LossyScale()); }

Vec3 Node::InverseTransformVector(const Vec3& world) const {
    Vec3 s = LossyScale();
    Vec3 p = glm::inverse(Rotation()) * world;
    return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

void Node::Translate(const Vec3& delta, Space space) {
    // A Self delta is turned but not scaled, so its length is in world units: 1 forward moves 1
    // even at scale 5.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Node::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = Euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Node::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat r = AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Node::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = AngleAxis(degrees, axis);
    // The same turn moves and rotates the node, so the point keeps its place as seen from it: 90
    // degrees about up round the origin takes (0, 0, 2) to (2, 0, 0).
    SetPosition(engine::RotateAround(Position(), point, r));
    SetRotation(r * Rotation());
}

void Node::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - Position();
    // On top of the target there is no direction; returning keeps the rotation, where LookRotation
    // would give the identity for a zero forward.
    if (glm::length(dir) < NORMALIZE_EPSILON) return;
    SetRotation(LookRotation(dir, worldUp));
}

}  // namespace engine
