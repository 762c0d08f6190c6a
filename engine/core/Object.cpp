/*
 * Numbers objects from 1 and ties each link's target to its object's lifetime.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
int g_nextId = 0;
}

Object::Object() : id_(++g_nextId), link_(std::make_shared<ObjectLink>()) { link_->target = this; }

Object::~Object() { link_->target = nullptr; }

}  // namespace engine
