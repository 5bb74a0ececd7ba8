#include "engine/data/SceneData.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine::data {

namespace {

std::string Where(const std::string& source, const std::string& path) { return source + ": " + path + ": "; }

bool ReadVec3(const Json& j, const char* key, Vec3& out) {
    if (!j.contains(key)) return true;
    return ReadFloats(j[key], &out.x, 3);
}

void ParseObject(const Json& j, const std::string& parentPath, SceneData& out, ObjectData& o) {
    auto problem = [&](const std::string& what) { out.problems.push_back(Where(out.source, o.path) + what); };
    ++out.objectCount;
    if (!j.is_object()) {
        o.path = parentPath.empty() ? "?" : parentPath + "/?";
        problem("an object must be a JSON object");
        return;
    }
    if (j.contains("name")) {
        if (j["name"].is_string())
            o.name = j["name"].get<std::string>();
        else
            out.problems.push_back(Where(out.source, parentPath) + "\"name\" must be a string");
    }
    o.path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
    if (j.contains("id")) {
        if (j["id"].is_string())
            o.id = j["id"].get<std::string>();
        else
            problem("\"id\" must be a string");
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            o.tag = j["tag"].get<std::string>();
        else
            problem("\"tag\" must be a string");
    }
    if (j.contains("layer")) {
        if (j["layer"].is_number_integer() && j["layer"].get<int>() >= 0 && j["layer"].get<int>() < 32)
            o.layer = j["layer"].get<int>();
        else
            problem("\"layer\" must be an integer from 0 to 31");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o.active = j["active"].get<bool>();
        else
            problem("\"active\" must be true or false");
    }
    if (!ReadVec3(j, "position", o.position)) problem("\"position\" must be [x, y, z]");
    if (!ReadVec3(j, "rotation", o.rotation)) problem("\"rotation\" must be [x, y, z] in degrees");
    if (!ReadVec3(j, "scale", o.scale)) problem("\"scale\" must be [x, y, z]");

    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) {
            problem("\"components\" must be an array");
        } else {
            for (const Json& c : comps) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    problem("a component needs a \"type\" string");
                    continue;
                }
                std::string typeName = c["type"].get<std::string>();
                const ComponentTypeInfo* type = ComponentRegistry::Get().Find(typeName);
                if (!type) {
                    problem("unknown component '" + typeName + "'");
                    continue;
                }
                ComponentData data;
                data.type = type;
                data.fields = Json::object();
                if (c.contains("fields")) {
                    if (!c["fields"].is_object()) {
                        problem("\"fields\" of " + typeName + " must be an object");
                    } else {
                        for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it) {
                            if (!type->FindField(it.key()))
                                problem("unknown field '" + it.key() + "' of " + typeName);
                            else
                                data.fields[it.key()] = it.value();
                        }
                    }
                }
                o.components.push_back(std::move(data));
            }
        }
    }
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) {
            problem("\"children\" must be an array");
        } else {
            for (const Json& c : children) {
                o.children.emplace_back();
                ParseObject(c, o.path, out, o.children.back());
            }
        }
    }
}

class InstantiateContext : public ReadContext {
public:
    InstantiateContext(const std::string& source, std::vector<std::string>& problems)
        : _source(source), _problems(problems) {}

    void Problem(const std::string& message) override { _problems.push_back(Where(_source, path) + message); }
    void DeferRef(const std::string& id, std::function<void(SceneObject*)> assign) override {
        _deferred.push_back({id, path, std::move(assign)});
    }

    void Register(const std::string& id, SceneObject* o) {
        if (id.empty()) return;
        if (!_ids.emplace(id, o).second) Problem("duplicate id '" + id + "'");
    }

    void ResolveAll() {
        while (!_deferred.empty()) {
            auto pending = std::move(_deferred);
            _deferred.clear();
            for (auto& d : pending) {
                path = d.path;
                auto it = _ids.find(d.id);
                if (it == _ids.end()) {
                    Problem("dangling reference to '" + d.id + "'");
                    d.assign(nullptr);
                } else {
                    d.assign(it->second);
                }
            }
        }
    }

    std::string path;

private:
    struct Deferred {
        std::string id;
        std::string path;
        std::function<void(SceneObject*)> assign;
    };
    const std::string& _source;
    std::vector<std::string>& _problems;
    std::map<std::string, SceneObject*> _ids;
    std::vector<Deferred> _deferred;
};

SceneObject* CreateObject(const ObjectData& o, Scene* scene, Node* parent, InstantiateContext& ctx) {
    SceneObject* obj = SceneObject::Create(o.name, scene);
    if (parent) obj->GetNode().SetParent(parent, false);
    obj->SetTag(o.tag);
    obj->SetLayer(o.layer);
    Node& n = obj->GetNode();
    n.SetLocalPosition(o.position);
    n.SetLocalEulerAngles(o.rotation);
    n.SetLocalScale(o.scale);
    if (!o.active) obj->SetActive(false);
    ctx.path = o.path;
    ctx.Register(o.id, obj);
    for (const ComponentData& cd : o.components) {
        ctx.path = o.path;
        if (!cd.type->create) {
            ctx.Problem("component '" + cd.type->name + "' cannot be created from data");
            continue;
        }
        Component* c = obj->AddComponent(cd.type->create());
        for (auto it = cd.fields.begin(); it != cd.fields.end(); ++it) {
            const FieldInfo* field = cd.type->FindField(it.key());
            if (field && !field->read(*c, it.value(), ctx))
                ctx.Problem("field '" + it.key() + "' of " + cd.type->name + " has the wrong type");
        }
    }
    for (const ObjectData& child : o.children) CreateObject(child, scene, &n, ctx);
    return obj;
}

class IdWriter : public WriteContext {
public:
    std::map<const SceneObject*, std::string> ids;
    std::string IdOf(const SceneObject* object) override {
        auto it = ids.find(object);
        return it == ids.end() ? std::string() : it->second;
    }
};

void AssignIds(SceneObject* o, IdWriter& w) {
    w.ids[o] = "o" + std::to_string(w.ids.size() + 1);
    for (Node* c : o->GetNode().Children()) AssignIds(&c->Owner(), w);
}

Json WriteObject(SceneObject* o, IdWriter& w) {
    Node& n = o->GetNode();
    Json j{{"id", w.IdOf(o)}, {"name", o->Name()}};
    if (o->Tag() != UNTAGGED) j["tag"] = o->Tag();
    if (o->Layer() != 0) j["layer"] = o->Layer();
    if (!o->ActiveSelf()) j["active"] = false;
    Vec3 euler = n.LocalEulerAngles();
    j["position"] = WriteFloats(&n.LocalPosition().x, 3);
    j["rotation"] = WriteFloats(&euler.x, 3);
    j["scale"] = WriteFloats(&n.LocalScale().x, 3);
    Json comps = Json::array();
    for (auto& c : o->Components()) {
        if (c->IsDestroying()) continue;
        const ComponentTypeInfo* type = ComponentRegistry::Get().TypeOf(*c);
        if (!type) {
            spdlog::warn("'{}' has a component of an unregistered type; it is not written", o->Name());
            continue;
        }
        Json fields = Json::object();
        for (const FieldInfo& f : type->fields) fields[f.name] = f.write(*c, w);
        comps.push_back(Json{{"type", type->name}, {"fields", std::move(fields)}});
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json children = Json::array();
    for (Node* c : n.Children()) children.push_back(WriteObject(&c->Owner(), w));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace

SceneData ParseSceneData(const Json& document, std::string source) {
    SceneData out;
    out.source = std::move(source);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        out.problems.push_back(out.source + ": the file must be an object with an \"objects\" array");
        return out;
    }
    for (const Json& o : document["objects"]) {
        out.roots.emplace_back();
        ParseObject(o, "", out, out.roots.back());
    }
    return out;
}

SceneData ParseSceneFile(const std::string& path, std::string source) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SceneData out;
        out.source = std::move(source);
        out.problems.push_back(out.source + ": cannot be read");
        return out;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json doc = Json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded()) {
        SceneData out;
        out.source = std::move(source);
        out.problems.push_back(out.source + ": is not valid JSON");
        return out;
    }
    return ParseSceneData(doc, std::move(source));
}

InstantiateResult Instantiate(const SceneData& data, Scene* scene, Node* parent) {
    InstantiateResult result;
    InstantiateContext ctx(data.source, result.problems);
    World& world = World::Get();
    world.BeginLifecycleBatch();
    for (const ObjectData& root : data.roots) result.roots.push_back(CreateObject(root, scene, parent, ctx));
    ctx.ResolveAll();
    world.EndLifecycleBatch();
    return result;
}

Json WriteSceneData(const std::vector<SceneObject*>& roots) {
    IdWriter w;
    for (SceneObject* r : roots) AssignIds(r, w);
    Json objects = Json::array();
    for (SceneObject* r : roots) objects.push_back(WriteObject(r, w));
    return Json{{"objects", std::move(objects)}};
}

void ReportProblems(const std::vector<std::string>& problems) {
    for (auto& p : problems) spdlog::warn("{}", p);
}

}  // namespace engine::data
