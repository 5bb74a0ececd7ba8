/*
 * Recursive searches of a node's descendants that stop at the first hit and give null when nothing
 * matches.
 */
#include "util/TransformDeepChildExtension.h"

namespace game::TransformDeepChildExtension {

engine::Node* FindDeepChild(const engine::Node& parent, std::string_view name) {
    // Checked before descending, so a direct child wins over a deeper namesake in an earlier
    // sibling's subtree.
    if (engine::Node* hit = parent.Find(name)) return hit;
    for (engine::Node* child : parent.Children())
        if (engine::Node* hit = FindDeepChild(*child, name)) return hit;
    return nullptr;
}

engine::Node* FindDeepChildNameStartsWith(const engine::Node& parent, std::string_view name) {
    for (engine::Node* child : parent.Children()) {
        if (child->Owner().Name().starts_with(name)) return child;
        if (engine::Node* hit = FindDeepChildNameStartsWith(*child, name)) return hit;
    }
    return nullptr;
}

}  // namespace game::TransformDeepChildExtension
