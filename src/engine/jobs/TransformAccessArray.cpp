/*
 * Keeps a list of object references behind a shared pointer and copies it on write, so that a list
 * handed out by Share() stays as it was when later edits go through Writable().
 */
#include "engine/jobs/TransformAccessArray.h"

#include "engine/SceneObject.h"

namespace engine {

TransformAccessArray::TransformAccessArray(const std::vector<SceneObject*>& objects)
    : _objects(std::make_shared<List>(objects.begin(), objects.end())) {}

TransformAccessArray::TransformAccessArray(List objects) : _objects(std::make_shared<List>(std::move(objects))) {}

// A null pointer stands for the empty list, so one is made on first use.
TransformAccessArray::List& TransformAccessArray::Writable() {
    if (!_objects)
        _objects = std::make_shared<List>();
    else if (_objects.use_count() > 1)  // a job (or a copy of this array) still reads it
        _objects = std::make_shared<List>(*_objects);
    return *_objects;
}

void TransformAccessArray::Add(SceneObject* object) { Writable().emplace_back(object); }

// Drops only this array's reference; a job holding the list keeps it alive.
void TransformAccessArray::Clear() { _objects.reset(); }

SceneObject* TransformAccessArray::Get(std::size_t index) const {
    return _objects && index < _objects->size() ? (*_objects)[index].Get() : nullptr;
}

std::shared_ptr<const TransformAccessArray::List> TransformAccessArray::Share() const {
    if (!_objects) return std::make_shared<const List>();
    return _objects;
}

}  // namespace engine
