/*
 * Builds tweens that animate a scene object's node. Each builder wraps the object in a Ref, gives
 * Tweens callbacks that capture that Ref by value, and links the new tween to the object before
 * returning it. The getter supplies the starting value and the setter writes each new one; both
 * look the node up again on every call instead of keeping a Node pointer. SpinLocalY alone has no
 * getter, as it reads its start when it is created.
 */
#include "engine/tween/NodeTweens.h"

namespace engine::NodeTweens {

namespace {
// Getters and setters go through a Ref: the link kills the tween first, this is belt and braces.
Node* NodeOf(const Ref<SceneObject>& r) { return r ? &r->GetNode() : nullptr; }
}  // namespace

Tween Move(SceneObject& object, const Vec3& end, float duration) {
    Ref<SceneObject> r(&object);
    // The zero vector only stands in when the Ref is empty; the setter then writes nothing, so it
    // never reaches a node.
    return Tweens::To([r] { return NodeOf(r) ? NodeOf(r)->Position() : Vec3(0); },
                      [r](Vec3 v) { if (Node* n = NodeOf(r)) n->SetPosition(v); }, end, duration)
        .SetLink(object);
}

Tween LocalMove(SceneObject& object, const Vec3& end, float duration) {
    Ref<SceneObject> r(&object);
    return Tweens::To([r] { return NodeOf(r) ? NodeOf(r)->LocalPosition() : Vec3(0); },
                      [r](Vec3 v) { if (Node* n = NodeOf(r)) n->SetLocalPosition(v); }, end, duration)
        .SetLink(object);
}

Tween MoveY(SceneObject& object, float endY, float duration) {
    Ref<SceneObject> r(&object);
    return Tweens::To([r] { return NodeOf(r) ? NodeOf(r)->Position().y : 0.0f; },
                      [r](float y) {
                          if (Node* n = NodeOf(r)) {
                              // x and z are read again at each write, so something else may move
                              // them meanwhile. With the node at (3, 1, 5) and y at 2, this writes
                              // (3, 2, 5).
                              Vec3 p = n->Position();
                              n->SetPosition({p.x, y, p.z});
                          }
                      },
                      endY, duration)
        .SetLink(object);
}

Tween Rotate(SceneObject& object, const Quat& end, float duration) {
    Ref<SceneObject> r(&object);
    return Tweens::To([r] { return NodeOf(r) ? NodeOf(r)->Rotation() : QUAT_IDENTITY; },
                      [r](Quat q) { if (Node* n = NodeOf(r)) n->SetRotation(q); }, end, duration)
        .SetLink(object);
}

Tween LocalRotate(SceneObject& object, const Quat& end, float duration) {
    Ref<SceneObject> r(&object);
    return Tweens::To([r] { return NodeOf(r) ? NodeOf(r)->LocalRotation() : QUAT_IDENTITY; },
                      [r](Quat q) { if (Node* n = NodeOf(r)) n->SetLocalRotation(q); }, end, duration)
        .SetLink(object);
}

Tween SpinLocalY(SceneObject& object, float degrees, float duration) {
    // An angle, not a rotation: a full turn would be no change for a shortest-way tween.
    Ref<SceneObject> r(&object);
    // Taken at creation, not when the tween starts, so a rotation set during a delay is
    // overwritten by the first write.
    Quat start = object.GetNode().LocalRotation();
    // Each write starts from the fixed rotation, so rounding errors do not add up. The turn is the
    // right-hand factor, which applies it about the node's own y axis.
    return Tweens::FromTo([r, start](float a) { if (Node* n = NodeOf(r)) n->SetLocalRotation(start * AngleAxis(a, VEC3_UP)); },
                          0.0f, degrees, duration)
        .SetLink(object);
}

Tween Scale(SceneObject& object, const Vec3& end, float duration) {
    Ref<SceneObject> r(&object);
    return Tweens::To([r] { return NodeOf(r) ? NodeOf(r)->LocalScale() : Vec3(1); },
                      [r](Vec3 v) { if (Node* n = NodeOf(r)) n->SetLocalScale(v); }, end, duration)
        .SetLink(object);
}

// punch is an offset from the starting scale, not a target: to swing from 1 towards 1.2, pass 0.2.
Tween PunchScale(SceneObject& object, const Vec3& punch, float duration, int vibrato, float elasticity) {
    Ref<SceneObject> r(&object);
    return Tweens::Punch([r] { return NodeOf(r) ? NodeOf(r)->LocalScale() : Vec3(1); },
                         [r](Vec3 v) { if (Node* n = NodeOf(r)) n->SetLocalScale(v); }, punch, duration, vibrato, elasticity)
        .SetLink(object);
}

Tween PunchPosition(SceneObject& object, const Vec3& punch, float duration, int vibrato, float elasticity) {
    Ref<SceneObject> r(&object);
    return Tweens::Punch([r] { return NodeOf(r) ? NodeOf(r)->LocalPosition() : Vec3(0); },
                         [r](Vec3 v) { if (Node* n = NodeOf(r)) n->SetLocalPosition(v); }, punch, duration, vibrato,
                         elasticity)
        .SetLink(object);
}

Tween ShakePosition(SceneObject& object, const Vec3& strength, float duration, int vibrato, float randomness,
                    bool fadeOut) {
    Ref<SceneObject> r(&object);
    return Tweens::Shake([r] { return NodeOf(r) ? NodeOf(r)->LocalPosition() : Vec3(0); },
                         [r](Vec3 v) { if (Node* n = NodeOf(r)) n->SetLocalPosition(v); }, strength, duration, vibrato,
                         randomness, fadeOut)
        .SetLink(object);
}

// This, Scale and PunchScale all write the whole local scale, so when two run on one object the
// last setter called in an update wins.
Tween ShakeScale(SceneObject& object, const Vec3& strength, float duration, int vibrato, float randomness,
                 bool fadeOut) {
    Ref<SceneObject> r(&object);
    return Tweens::Shake([r] { return NodeOf(r) ? NodeOf(r)->LocalScale() : Vec3(1); },
                         [r](Vec3 v) { if (Node* n = NodeOf(r)) n->SetLocalScale(v); }, strength, duration, vibrato,
                         randomness, fadeOut)
        .SetLink(object);
}

}  // namespace engine::NodeTweens
