#pragma once
// TransformAccessArray: the list of scene objects whose nodes a node job works on, element i
// of the job being element i of the list. It holds them by Ref, so an element whose object was
// destroyed reads as null and is skipped.
//
// A job scheduled over the list keeps the list as it was at scheduling: changing the list while
// the job runs makes a new copy for the change and leaves the job's untouched.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace engine {

class SceneObject;

class TransformAccessArray {
public:
    using List = std::vector<Ref<SceneObject>>;

    TransformAccessArray() = default;
    explicit TransformAccessArray(const std::vector<SceneObject*>& objects);
    explicit TransformAccessArray(List objects);

    void Add(SceneObject* object);
    void Clear();
    std::size_t Size() const { return _objects ? _objects->size() : 0; }
    bool Empty() const { return Size() == 0; }
    // The object of element i; nullptr once it has been destroyed.
    SceneObject* Get(std::size_t index) const;

    // The list as it is now, for a job to keep.
    std::shared_ptr<const List> Share() const;

private:
    List& Writable();
    std::shared_ptr<List> _objects;
};

}  // namespace engine
