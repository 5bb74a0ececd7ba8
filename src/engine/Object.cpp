/*
 * Gives each object its number, counted up from 1, and its life token.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<InstanceId> g_nextId{1};
}

Object::Object() : _instanceId(g_nextId.fetch_add(1)), _life(std::make_shared<LifeToken>()) {}

Object::~Object() = default;

}  // namespace engine
