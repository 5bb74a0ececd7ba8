/*
 * Applies each frame's share of the turn on the right, about the object's own axes.
 */
#include "engine/render/Spinner.h"

#include "engine/Node.h"
#include "engine/Time.h"

namespace engine {

void Spinner::Update() {
    Node& node = GetNode();
    node.SetLocalRotation(node.LocalRotation() * Euler(degreesPerSecond * Time::DeltaTime()));
}

}  // namespace engine
