#pragma once
// Scene: a set of scene objects loaded together: the game scene, or one stage loaded on top of
// it. The scene owns its objects; unloading it destroys them all.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, int handle) : _name(std::move(name)), _buildIndex(buildIndex), _handle(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // Position in the list of packaged scenes (-1 for scenes made in code or loaded by name).
    int BuildIndex() const { return _buildIndex; }
    // Unique for the run, never reused.
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    // Live root objects, in order.
    std::vector<SceneObject*> RootObjects() const;
    // Live objects of the scene, roots and children, in creation order.
    std::vector<SceneObject*> AllObjects() const;

private:
    friend class World;
    friend class SceneObject;

    std::string _name;
    int _buildIndex;
    int _handle;
    bool _loaded = true;
    std::vector<std::unique_ptr<SceneObject>> _objects;  // may hold destroyed ones until the frame ends
    std::vector<SceneObject*> _roots;
};

}  // namespace engine
