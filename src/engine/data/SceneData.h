#pragma once
// Scenes and templates as data. A file is a tree of scene objects:
//
//   {"objects": [
//     {"id": "gate", "name": "Gates", "tag": "Target", "layer": 0, "active": true,
//      "position": [0, 0, 12], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "BoxCollider", "fields": {"size": [3, 1, 1], "isTrigger": true}}],
//      "children": [ ... ]}
//   ]}
//
// Transforms are local ([x, y, z], rotation as Euler degrees); every key but "name" may be left
// out. "id" names the object for references and bindings within the same file.
//
// An entry may instead name a template: {"template": "PlayerPlace", "id": "p1", "position": ...,
// "components": [{"type": "PlayerPlace", "fields": {"grabRadius": 5}}]} is the template's root
// object with the entry's keys on top: its components' fields override those of the template's
// component of the same type, its children come after the template's. The template's own ids
// become "<entry id>/<id>" (so "p1/core"), references and bindings inside it follow.
//
// Reading happens in two stages. Parse (any thread) checks the structure, the component names
// and the field names, reporting each problem with the file and the object path. Instantiate
// (main thread) creates the objects and components, sets the fields, resolves references and
// bindings, then runs every Awake in file order and every OnEnable in file order. A problem
// never stops the rest of the file from loading.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {
class Scene;
class Node;
class SceneObject;
}  // namespace engine

namespace engine::data {

struct ComponentData {
    const ComponentTypeInfo* type = nullptr;
    Json fields;  // an object of field name → value, only fields the type knows
};

struct ObjectData {
    bool skip = false;  // the entry could not be read: nothing is created for it
    std::string id;
    std::string path;  // "Root/Child" for messages
    std::string name = DEFAULT_OBJECT_NAME;
    std::string tag = UNTAGGED;
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
};

struct SceneData {
    std::string source;  // file name, for messages
    std::vector<ObjectData> roots;
    std::size_t objectCount = 0;
    std::vector<std::string> problems;  // found while parsing
};

// Where template entries are looked up (the asset layer sets it to its templates). Read by
// parsing on any thread: set it before loading begins.
void SetTemplateSource(std::function<std::optional<Json>(const std::string&)> source);

// Parses a document; never throws. Problems are collected in the result.
SceneData ParseSceneData(const Json& document, std::string source);
SceneData ParseSceneFile(const std::string& path, std::string source);

struct InstantiateResult {
    std::vector<SceneObject*> roots;
    std::vector<std::string> problems;  // found while setting fields and resolving references
};

// Creates the objects in `scene` (under `parent` when given). Main thread. A component that
// cannot be created or a field that cannot be read is a problem of its object, never a throw.
InstantiateResult Instantiate(const SceneData& data, Scene* scene, Node* parent = nullptr);

// Writes live objects (with their subtrees) back as a document. Objects get ids "o1", "o2" ...
// in tree order; references to objects outside what is written become null.
Json WriteSceneData(const std::vector<SceneObject*>& roots);

// Logs each problem as a warning.
void ReportProblems(const std::vector<std::string>& problems);

}  // namespace engine::data
