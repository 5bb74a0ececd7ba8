/*
 * Indexes the content folder and loads scenes, templates and JSON resources from it, at once or
 * spread over frames. The asynchronous calls put a Pending entry in a queue and return an
 * operation object; Update, called once per frame, finishes the entries of earlier frames and
 * marks their operations done. Only scene files are parsed on the worker thread; objects are
 * created inside Update or the direct calls. SetContentRoot must come first, as the other calls
 * look names up in the index it builds. Templates and resources are cached until Clear or a new
 * content root.
 */
#include "engine/data/Assets.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "engine/ContentNames.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SessionState.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/data/JsonFile.h"
#include "engine/platform/Threads.h"

namespace engine {

namespace fs = std::filesystem;

// One background thread that reads and parses files in the order asked. Without threads (the
// browser build) a file is parsed when it is asked for; the load still completes on a later
// frame, as it does with the thread.
class Assets::Worker {
public:
    // Starts the thread in the body, after the mutex, condition and queue it uses have been
    // constructed.
    Worker() {
        if constexpr (THREADS_AVAILABLE) _thread = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            // The flag changes under the mutex so that the thread cannot miss it between testing
            // its condition and going to sleep.
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }
    std::future<data::SceneData> Parse(fs::path path, std::string source) {
        // std::function needs a copyable callable and packaged_task can only be moved, so the job
        // holds it through a shared_ptr. An exception thrown while parsing is stored in the future
        // and comes out at get().
        auto task = std::make_shared<std::packaged_task<data::SceneData()>>(
            [path = std::move(path), source = std::move(source)] { return data::ParseSceneFile(path.string(), source); });
        auto future = task->get_future();
        if constexpr (!THREADS_AVAILABLE) {
            (*task)();
            return future;
        }
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back([task] { (*task)(); });
        }
        _wake.notify_one();
        return future;
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
                // Leaves only when the queue is empty, so jobs queued before the stop still run
                // and their futures become ready.
                if (_stop && _jobs.empty()) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            // Runs with the mutex released, so Parse can queue more files while this one is being
            // read.
            job();
        }
    }
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stop = false;
    std::thread _thread;
};

// One queued request. The function that queues it sets exactly one of the three operation
// pointers, matching the kind, and OperationOf relies on that.
struct Assets::Pending {
    enum class Kind { Scene, Instance, Unload } kind;
    std::string name;
    std::uint64_t requestFrame = 0;
    std::uint64_t sequence = 0;
    int priority = 0;
    std::future<data::SceneData> parsed;
    std::shared_ptr<const data::SceneData> templateData;
    std::shared_ptr<SceneLoad> sceneOp;
    std::shared_ptr<InstantiateOperation> instanceOp;
    std::shared_ptr<UnloadOperation> unloadOp;
    Ref<SceneObject> parent;
    // Tells a request made without a parent from one whose parent has since been destroyed; the
    // empty reference alone looks the same in both cases.
    bool hasParent = false;
    bool worldSpace = false;
    int sceneHandle = 0;
};


bool IsSafeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
    // Refuses empty, "." and ".." parts, so "ui/menu" passes while "ui//menu" and "../menu" do
    // not.
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty last part for "ui/", so a trailing slash needs its own test.
    return path.back() != '/';
}

// Handle 0 means no scene was created. The scene is looked up on each call, so no pointer to it is
// kept here.
Scene* SceneLoad::GetScene() const { return _sceneHandle ? World::Get().FindScene(_sceneHandle) : nullptr; }

Assets& Assets::Get() {
    static Assets assets;
    return assets;
}

namespace {
// Pending loads, instances and cached files; the content folder is the session's to set.
const SessionState::Member assetState("Assets", SessionState::Stage::Engine, [] { Assets::Get().Clear(); });
}  // namespace

Assets::Assets() : _worker(std::make_unique<Worker>()) {}
// Defined here because destroying the unique_ptr members needs the complete Worker and Pending
// types.
Assets::~Assets() = default;

void Assets::SetContentRoot(const fs::path& root) {
    _root = root;
    // Names and cached data belong to the old folder, so they go before the new one is examined; a
    // folder that does not exist leaves the index empty.
    _scenes.clear();
    _templates.clear();
    _templateCache.clear();
    _resourceCache.clear();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        spdlog::error("content folder '{}' does not exist", root.string());
        return;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    // The first path in sorted order wins a duplicate name, whatever order the directory is listed
    // in.
    std::sort(files.begin(), files.end());
    auto add = [](std::map<std::string, fs::path>& index, const std::string& name, const fs::path& p) {
        if (!index.emplace(name, p).second)
            spdlog::warn("content name '{}' is used twice; '{}' is ignored", name, p.string());
    };
    for (const fs::path& p : files) {
        std::string file = p.filename().string();
        auto ends = [&](std::string_view suffix) {
            // The strict size test skips a file called just ".scene.json", whose name would be
            // empty.
            return file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (ends(".scene.json"))
            add(_scenes, file.substr(0, file.size() - 11), p);
        else if (ends(".prefab.json"))
            add(_templates, file.substr(0, file.size() - 12), p);
    }
    // Template entries inside scene files are read straight from the index (parsing may run on
    // the loader thread; the index does not change while anything loads).
    auto templates = _templates;
    // The lambda owns a copy of the map, so the loader thread does not touch the member
    // _templates. A refused name, an unknown name and an unreadable file all give nullopt.
    data::SetTemplateSource([templates](const std::string& name) -> std::optional<data::Json> {
        if (!IsSafeContentName(name)) return std::nullopt;
        auto it = templates.find(name);
        if (it == templates.end()) return std::nullopt;
        data::Json doc;
        std::string why;
        if (!data::ReadJsonFile(it->second, doc, why)) return std::nullopt;
        return doc;
    });
}

bool Assets::HasScene(const std::string& name) const { return _scenes.count(name) > 0; }
bool Assets::HasTemplate(const std::string& name) const { return _templates.count(name) > 0; }

std::vector<std::string> Assets::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [n, _] : _scenes) out.push_back(n);
    return out;
}

std::vector<std::string> Assets::TemplateNames() const {
    std::vector<std::string> out;
    for (auto& [n, _] : _templates) out.push_back(n);
    return out;
}

fs::path Assets::ScenePath(const std::string& name) const {
    auto it = _scenes.find(name);
    return it == _scenes.end() ? fs::path() : it->second;
}

namespace {
template <class Op>
std::shared_ptr<Op> FailedOp(const std::string& error) {
    auto op = std::make_shared<Op>();
    spdlog::error("{}", error);
    return op;
}
}  // namespace

std::shared_ptr<SceneLoad> Assets::LoadSceneAsync(const std::string& name, int priority) {
    auto op = std::make_shared<SceneLoad>();
    op->_name = name;
    op->_priority = priority;
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Scene;
    p->name = name;
    p->requestFrame = Time::FrameCount();
    p->sequence = _sequence++;
    p->priority = priority;
    p->sceneOp = op;
    if (!IsSafeContentName(name)) {
        op->_error = "refused scene name '" + name + "': not a plain content name";
    } else if (!HasScene(name)) {
        op->_error = "scene '" + name + "' is not in the content";
    } else {
        p->parsed = _worker->Parse(_scenes.at(name), _scenes.at(name).filename().string());
    }
    // A refused or unknown name is logged now but queued all the same, without a future. The
    // operation is thus reported as failed from Update, on a later frame like other loads.
    if (!op->_error.empty()) spdlog::error("{}", op->_error);
    _pending.push_back(std::move(p));
    return op;
}

Scene* Assets::LoadScene(const std::string& name) {
    if (!IsSafeContentName(name) || !HasScene(name)) {
        spdlog::error("scene '{}' cannot be loaded: not in the content", name);
        return nullptr;
    }
    // Parsing comes before CreateScene, so an exception from it leaves no empty scene behind.
    data::SceneData d = data::ParseSceneFile(_scenes.at(name).string(), _scenes.at(name).filename().string());
    data::ReportProblems(d.problems);
    Scene* scene = World::Get().CreateScene(name);
    data::ReportProblems(data::Instantiate(d, scene).problems);
    return scene;
}

std::shared_ptr<UnloadOperation> Assets::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<UnloadOperation>();
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Unload;
    p->requestFrame = Time::FrameCount();
    p->sequence = _sequence++;
    p->unloadOp = op;
    // Keeps the handle instead of the pointer, because the scene may be gone by the time Finish
    // runs. A null scene is stored as 0.
    p->sceneHandle = scene ? scene->Handle() : 0;
    _pending.push_back(std::move(p));
    return op;
}

std::shared_ptr<const data::SceneData> Assets::TemplateData(const std::string& name) {
    // Only names that passed the checks below get into the cache, so a hit needs no second check.
    // Failed lookups are not cached and are logged on each call.
    if (auto it = _templateCache.find(name); it != _templateCache.end()) return it->second;
    if (!IsSafeContentName(name)) {
        spdlog::error("refused template name '{}': not a plain content name", name);
        return nullptr;
    }
    auto it = _templates.find(name);
    if (it == _templates.end()) {
        spdlog::error("template '{}' is not in the content", name);
        return nullptr;
    }
    auto d = std::make_shared<data::SceneData>(data::ParseSceneFile(it->second.string(), it->second.filename().string()));
    data::ReportProblems(d->problems);
    _templateCache[name] = d;
    return d;
}

SceneObject* Assets::Instantiate(const std::string& name, Node* parent, Scene* scene, bool worldSpace) {
    auto d = TemplateData(name);
    if (!d) return nullptr;
    // The parent's scene overrides the scene argument; the active scene is used only when neither
    // gives one.
    if (parent) scene = parent->Owner().GetScene();
    if (!scene) scene = World::Get().ActiveScene();
    // With worldSpace the objects are created without a parent, and the first root is attached
    // afterwards. Otherwise they are created directly below the parent.
    data::InstantiateResult r = data::Instantiate(*d, scene, worldSpace ? nullptr : parent);
    data::ReportProblems(r.problems);
    if (r.roots.empty()) return nullptr;
    SceneObject* root = r.roots.front();
    if (worldSpace && parent) root->GetNode().SetParent(parent, true);
    // A template holds one root; extra roots are kept as siblings but only the first is returned.
    for (SceneObject* o : r.roots) _instances.emplace_back(o);
    return root;
}

std::shared_ptr<InstantiateOperation> Assets::InstantiateAsync(const std::string& name, Node* parent, bool worldSpace,
                                                                int priority) {
    auto op = std::make_shared<InstantiateOperation>();
    op->_priority = priority;
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Instance;
    p->name = name;
    p->requestFrame = Time::FrameCount();
    p->sequence = _sequence++;
    p->priority = priority;
    p->instanceOp = op;
    // Held as a reference to the owning object, not as a Node pointer, so that Finish can notice
    // if the parent was destroyed in the meantime.
    p->parent = parent ? Ref<SceneObject>(&parent->Owner()) : Ref<SceneObject>();
    p->hasParent = parent != nullptr;
    p->worldSpace = worldSpace;
    _pending.push_back(std::move(p));
    return op;
}

bool Assets::ReleaseInstance(SceneObject* instance) {
    auto it = std::find_if(_instances.begin(), _instances.end(), [instance](auto& r) { return r.Get() == instance; });
    // Only a root recorded by Instantiate can be released here. The null test matters because a
    // reference that no longer resolves could compare equal to a null instance.
    if (!instance || it == _instances.end()) return false;
    _instances.erase(it);
    Destroy(instance);
    return true;
}

std::shared_ptr<const data::Json> Assets::LoadResource(const std::string& path) {
    if (auto it = _resourceCache.find(path); it != _resourceCache.end()) return it->second;
    if (!IsSafeResourcePath(path)) {
        spdlog::error("refused resource path '{}'", path);
        return nullptr;
    }
    // The path "ui/menu" becomes resources/ui/menu.json below the content root, so callers leave
    // out the extension.
    fs::path file = _root / "resources" / (path + ".json");
    std::error_code error;
    if (!fs::exists(file, error)) {
        spdlog::error("resource '{}' is not in the content", path);
        return nullptr;
    }
    data::Json doc;
    std::string why;
    if (!data::ReadJsonFile(file, doc, why)) {
        spdlog::error("resource '{}' {}", path, why);
        return nullptr;
    }
    auto shared = std::make_shared<const data::Json>(std::move(doc));
    // Stored only after a successful read, so a file that was absent or malformed is tried again
    // on the next call.
    _resourceCache[path] = shared;
    return shared;
}

LoadOperation* Assets::OperationOf(Pending& p) {
    return p.sceneOp ? static_cast<LoadOperation*>(p.sceneOp.get())
           : p.instanceOp ? static_cast<LoadOperation*>(p.instanceOp.get())
                          : static_cast<LoadOperation*>(p.unloadOp.get());
}

// Used when Finish throws. It replaces the error text and marks the operation done, so that code
// polling it sees an end.
void Assets::Fail(Pending& p, const std::string& why) {
    LoadOperation* op = OperationOf(p);
    op->_error = "loading '" + p.name + "' failed: " + why;
    op->_failed = true;
    op->_done = true;
    spdlog::error("{}", op->_error);
}

void Assets::Finish(Pending& p) {
    switch (p.kind) {
        case Pending::Kind::Scene: {
            SceneLoad& op = *p.sceneOp;
            // No future means LoadSceneAsync rejected the name; its error text is already in the
            // operation.
            if (!p.parsed.valid()) {
                op._failed = true;
                break;
            }
            // Waits here if the worker has not finished the file yet, and rethrows what parsing
            // threw, which Update catches. No scene exists at that point.
            data::SceneData d = p.parsed.get();
            data::ReportProblems(d.problems);
            Scene* scene = World::Get().CreateScene(p.name);
            op._sceneHandle = scene->Handle();
            data::ReportProblems(data::Instantiate(d, scene).problems);
            break;
        }
        case Pending::Kind::Instance: {
            InstantiateOperation& op = *p.instanceOp;
            if (p.hasParent && !p.parent) {
                op._failed = true;
                op._error = "the parent of '" + p.name + "' was destroyed before it was instantiated";
                break;
            }
            // The template is read at this moment on the calling thread, unless it is cached. The
            // null scene lets Instantiate pick the parent's scene or the active one.
            SceneObject* o = Instantiate(p.name, p.parent ? &p.parent->GetNode() : nullptr, nullptr, p.worldSpace);
            op._result = Ref<SceneObject>(o);
            op._failed = o == nullptr;
            break;
        }
        case Pending::Kind::Unload: {
            // A scene that is already gone is no error: the operation ends as done and not failed.
            if (Scene* s = World::Get().FindScene(p.sceneHandle)) World::Get().UnloadScene(s);
            break;
        }
    }
    LoadOperation* op = OperationOf(p);
    if (op->_error.empty() && op->_failed) op->_error = "loading '" + p.name + "' failed";
    // Keeps the two in step: a failure has a text after the line above, and any text counts as a
    // failure here.
    op->_failed = op->_failed || !op->_error.empty();
    op->_done = true;
}

void Assets::Update() {
    std::uint64_t frame = Time::FrameCount();
    std::vector<std::unique_ptr<Pending>> due;
    // A request made in frame 10 is finished in frame 11 at the earliest. Moving the entries out
    // also lets Finish run code that queues new loads without disturbing this loop.
    for (auto& p : _pending)
        if (p->requestFrame < frame) due.push_back(std::move(p));
    // The moves above leave null pointers behind, which are removed before the next pass would
    // dereference them.
    std::erase(_pending, nullptr);
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) {
        // Higher priority goes first and equal priorities keep request order: priorities 0, 5, 5
        // with sequences 1, 2, 3 finish as 2, 3, 1.
        return a->priority != b->priority ? a->priority > b->priority : a->sequence < b->sequence;
    });
    // Each load finishes in its own guard: one that fails is done with its error, and the loads
    // after it in this frame still finish, so nobody waits on IsDone() for ever.
    for (auto& p : due) {
        try {
            Finish(*p);
        } catch (const std::exception& e) {
            Fail(*p, e.what());
        } catch (...) {
            Fail(*p, "an unknown exception");
        }
    }
}

void Assets::Clear() {
    // Dropping a packaged_task's future does not wait for its job, so the wait is explicit;
    // afterwards the worker has no parse from these requests left to do.
    for (auto& p : _pending)
        if (p->parsed.valid()) p->parsed.wait();
    _pending.clear();
    // Forgets the records without destroying the objects; ReleaseInstance then returns false for
    // them.
    _instances.clear();
    _templateCache.clear();
    _resourceCache.clear();
}

}  // namespace engine
