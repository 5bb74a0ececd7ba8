#pragma once
// Deep searches of the scene tree below a node: depth-first, children in their stored order, and
// the node searched from never matches itself. Stages find their decorations this way
// ("snowdrift...", "ai_ice...") without fixed paths.
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/SceneObject.h"

namespace game::TransformDeepChildExtension {

// The engine's own lookup first (a direct child of that name, or a '/'-separated path below
// `parent`); failing that, the same search in each child's subtree in turn.
engine::Node* FindDeepChild(const engine::Node& parent, std::string_view name);

// For each child in turn: the child itself when its name starts with `name`, else a hit in its
// subtree. Pre-order, so the first such descendant in tree order.
engine::Node* FindDeepChildNameStartsWith(const engine::Node& parent, std::string_view name);

// The component T of the node FindDeepChild would find. The first node found decides: when it has
// no T the result is nothing, even if a later node of that name has one.
template <class T>
T* FindDeepChildOfType(const engine::Node& parent, std::string_view name) {
    if (engine::Node* hit = parent.Find(name)) return hit->Owner().GetComponent<T>();
    for (engine::Node* child : parent.Children())
        if (engine::Node* hit = FindDeepChild(*child, name)) return hit->Owner().GetComponent<T>();
    return nullptr;
}

// The first component T below `parent` in pre-order (a child before its own subtree).
template <class T>
T* FindDeepChildOfType(const engine::Node& parent) {
    for (engine::Node* child : parent.Children()) {
        if (T* found = child->Owner().GetComponent<T>()) return found;
        if (T* found = FindDeepChildOfType<T>(*child)) return found;
    }
    return nullptr;
}

// Appends the first component T of every node below `parent`, in pre-order.
template <class T>
void FindAllDeepChildOfType(const engine::Node& parent, std::vector<T*>& result) {
    for (engine::Node* child : parent.Children()) {
        if (T* found = child->Owner().GetComponent<T>()) result.push_back(found);
        FindAllDeepChildOfType<T>(*child, result);
    }
}

template <class T>
std::vector<T*> FindAllDeepChildOfType(const engine::Node& parent) {
    std::vector<T*> result;
    FindAllDeepChildOfType<T>(parent, result);
    return result;
}

}  // namespace game::TransformDeepChildExtension
