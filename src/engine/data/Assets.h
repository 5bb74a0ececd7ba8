#pragma once
// Assets: the packaged content under content/, found by name.
//
//   scenes      content/**/NAME.scene.json    loaded additively by name, asynchronously
//   templates   content/**/NAME.prefab.json   instantiated by name ("GoalText", "Player00")
//   resources   content/resources/PATH.json   by path ("Graphics/Default/Skybox_D_Mat")
//
// An asynchronous load reads and parses its file on a background thread and is instantiated
// on the main thread, in Update() of the frame after it was asked for (waiting for the parse if
// it has not finished, which is rare: a stage parses in well under a frame). So a load always
// completes on the same frame for the same inputs, and a headless run replays exactly.
// Higher priorities are instantiated first within a frame.
//
// Names select files only through the index built from the content folder, so no name can
// reach a file outside it; a name that is absolute or holds a path separator or ".." is refused
// with an error naming it. Resource paths may hold '/' between their parts, never "..".
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/data/SceneData.h"

namespace engine {

class Scene;
class Node;
class SceneObject;

class LoadOperation {
public:
    virtual ~LoadOperation() = default;
    bool IsDone() const { return _done; }
    bool Failed() const { return _failed; }
    const std::string& Error() const { return _error; }
    int Priority() const { return _priority; }

protected:
    friend class Assets;
    bool _done = false;
    bool _failed = false;
    std::string _error;
    int _priority = 0;
};

class SceneLoad : public LoadOperation {
public:
    const std::string& SceneName() const { return _name; }
    // The loaded scene once done; nullptr on failure or after it was unloaded.
    Scene* GetScene() const;

private:
    friend class Assets;
    std::string _name;
    int _sceneHandle = 0;
};

class InstantiateOperation : public LoadOperation {
public:
    SceneObject* Result() const { return _result.Get(); }

private:
    friend class Assets;
    Ref<SceneObject> _result;
};

class UnloadOperation : public LoadOperation {};

class Assets {
public:
    static Assets& Get();
    ~Assets();

    // Points the layer at a content folder and indexes it. Forgets cached templates.
    void SetContentRoot(const std::filesystem::path& root);
    const std::filesystem::path& ContentRoot() const { return _root; }

    bool HasScene(const std::string& name) const;
    bool HasTemplate(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateNames() const;
    std::filesystem::path ScenePath(const std::string& name) const;

    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name, int priority = 0);
    // Loads at once on the calling (main) thread; nullptr when it cannot.
    Scene* LoadScene(const std::string& name);
    std::shared_ptr<UnloadOperation> UnloadSceneAsync(Scene* scene);

    // A fresh copy of a template. Without `worldSpace` the template's root pose is local to
    // `parent`; with it the pose is kept in world space. Into `parent`'s scene, else `scene`,
    // else the active scene.
    SceneObject* Instantiate(const std::string& name, Node* parent = nullptr, Scene* scene = nullptr,
                             bool worldSpace = false);
    std::shared_ptr<InstantiateOperation> InstantiateAsync(const std::string& name, Node* parent = nullptr,
                                                           bool worldSpace = false, int priority = 0);
    // Destroys an instance this layer created; false (and nothing done) for anything else.
    bool ReleaseInstance(SceneObject* instance);

    // A packaged resource as JSON; nullptr (logged) when missing or unreadable. Cached.
    std::shared_ptr<const data::Json> LoadResource(const std::string& path);

    // Main thread, once per frame (the loop calls it first thing).
    void Update();
    // Drops pending operations and caches (tests, program end).
    void Clear();
    std::size_t PendingCount() const { return _pending.size(); }

    // A template as parsed (cached); nullptr when there is no such template. Tools read it to
    // learn what an instance would be without making one.
    std::shared_ptr<const data::SceneData> TemplateData(const std::string& name);

private:
    Assets();
    struct Pending;
    class Worker;

    void Finish(Pending& p);
    static LoadOperation* OperationOf(Pending& p);
    static void Fail(Pending& p, const std::string& why);

    std::filesystem::path _root;
    std::map<std::string, std::filesystem::path> _scenes;
    std::map<std::string, std::filesystem::path> _templates;
    std::map<std::string, std::shared_ptr<const data::SceneData>> _templateCache;
    std::map<std::string, std::shared_ptr<const data::Json>> _resourceCache;
    std::vector<std::unique_ptr<Pending>> _pending;
    std::vector<Ref<SceneObject>> _instances;
    std::unique_ptr<Worker> _worker;
    std::uint64_t _sequence = 0;
};

// True for a resource path: parts separated by '/', none empty, "." or "..", not absolute.
bool IsSafeResourcePath(const std::string& path);

}  // namespace engine
