/*
 * Turns a JSON scene document into ObjectData trees, those trees into live scene objects, and live
 * objects back into JSON. Parsing expands an entry that names a template into plain JSON, then
 * keeps what is usable and lists the problems. Instantiating walks the trees depth first while one
 * context gathers ids and postponed references, which are resolved after the last object exists.
 * Writing first numbers the objects, then writes them. The template lookup is shared by all
 * parses, while the counter for unnamed instances belongs to the thread.
 */
#include "engine/data/SceneData.h"

#include <map>
#include <optional>
#include <set>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/JsonFile.h"

namespace engine::data {

namespace {

std::string Where(const std::string& source, const std::string& path) { return source + ": " + path + ": "; }

// A missing key counts as success and leaves `out` at its default; false can come only from a
// value that is present.
bool ReadVec3(const Json& j, const char* key, Vec3& out) {
    if (!j.contains(key)) return true;
    return ReadFloats(j[key], &out.x, 3);
}

// Numbers template instances without an id, per parse, so their inner ids stay apart.
thread_local int g_templateInstances = 0;

std::function<std::optional<Json>(const std::string&)>& TemplateSource() {
    static std::function<std::optional<Json>(const std::string&)> source;
    return source;
}

// Renames the ids of a template's objects and every reference and binding target that names
// them (the root becomes the instance itself, the others "<instance>/<id>"), so that two
// instances of one template never share an id.
void RenameIds(Json& j, const std::map<std::string, std::string>& names) {
    // A replaced string is not visited again, so each id is renamed once. Strings not in `names`,
    // such as a reference to an object outside the template, stay as they are.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool idKey = it.key() == "id" || it.key() == "ref" || it.key() == "target";
            auto found = idKey && it.value().is_string() ? names.find(it.value().get<std::string>()) : names.end();
            if (found != names.end())
                it.value() = found->second;
            else
                RenameIds(it.value(), names);
        }
    } else if (j.is_array()) {
        for (auto& e : j) RenameIds(e, names);
    }
}

// Follows only the children arrays, so an "id" inside a component's fields is not taken for an
// object's. A child that is itself a template entry gives its entry id here and is expanded later,
// by ParseObject.
void CollectIds(const Json& j, std::set<std::string>& ids) {
    if (!j.is_object()) return;
    if (j.contains("id") && j["id"].is_string()) ids.insert(j["id"].get<std::string>());
    if (j.contains("children") && j["children"].is_array())
        for (const auto& c : j["children"]) CollectIds(c, ids);
}

// The "type" of a component entry, or "" when the entry is not an object with a string type.
std::string ComponentTypeOf(const Json& c) {
    return c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : std::string();
}

// An object entry that names a template: the template's root object, with the entry's own keys
// on top. "components" of the entry override the fields of the template's component of the
// same type (or are added); "children" are added after the template's children.
bool ExpandTemplate(Json& j, int depth, std::string& why) {
    if (!j.is_object() || !j.contains("template")) return true;
    if (!j["template"].is_string()) {
        why = "\"template\" must be a string";
        return false;
    }
    std::string name = j["template"].get<std::string>();
    // The entry is depth 0 and each template root that names a further template adds one, so
    // depths 0 to 8 pass and 9 fails. A template whose root names itself ends here.
    if (depth > 8) {
        why = "templates nest too deep at '" + name + "'";
        return false;
    }
    auto& source = TemplateSource();
    std::optional<Json> doc = source ? source(name) : std::nullopt;
    if (!doc || !doc->is_object() || !(*doc).contains("objects") || !(*doc)["objects"].is_array() ||
        (*doc)["objects"].empty()) {
        why = "template '" + name + "' is not in the content";
        return false;
    }
    Json base = (*doc)["objects"][0];
    if (!base.is_object()) {
        why = "template '" + name + "' must begin with an object";
        return false;
    }
    // The root must be expanded before ids are collected, so that ids brought in by an inner
    // template get this instance's prefix too.
    if (!ExpandTemplate(base, depth + 1, why)) return false;
    std::string instance = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>()
                                                                    : name + "#" + std::to_string(++g_templateInstances);
    std::set<std::string> ids;
    CollectIds(base, ids);
    std::map<std::string, std::string> names;
    for (const std::string& id : ids) names[id] = instance + "/" + id;
    // Must follow the loop, since it overwrites the root's entry. For instance "p1" of a template
    // with root "gate" and child "core", "gate" becomes "p1" and "core" becomes "p1/core". If that
    // child is a template entry too, its inner id "lamp" later becomes "p1/core/lamp".
    if (base.contains("id") && base["id"].is_string()) names[base["id"].get<std::string>()] = instance;
    // Renaming comes before the merge because the entry's own keys belong to the file that holds
    // it, and its references must keep the names used there.
    RenameIds(base, names);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "template") continue;
        if (key == "components" && it.value().is_array() && base.contains("components") && base["components"].is_array()) {
            // Each component goes to the first one of its type, so a repeated type merges into the
            // same one, even if this loop added it. A component without a usable type matches
            // nothing and is appended, which lets ParseObject report it.
            for (const Json& c : it.value()) {
                bool merged = false;
                for (Json& bc : base["components"])
                    if (!ComponentTypeOf(c).empty() && ComponentTypeOf(bc) == ComponentTypeOf(c)) {
                        if (c.contains("fields") && c["fields"].is_object()) {
                            if (!bc.contains("fields") || !bc["fields"].is_object()) bc["fields"] = Json::object();
                            // Overrides replace whole values, field by field: {"size": [3, 1, 1]}
                            // on top of {"size": [1, 1, 1], "isTrigger": true} takes the new size
                            // and keeps isTrigger.
                            for (auto f = c["fields"].begin(); f != c["fields"].end(); ++f) bc["fields"][f.key()] = f.value();
                        }
                        merged = true;
                        break;
                    }
                if (!merged) base["components"].push_back(c);
            }
        } else if (key == "children" && it.value().is_array() && base.contains("children") && base["children"].is_array()) {
            for (const Json& c : it.value()) base["children"].push_back(c);
        } else {
            base[key] = it.value();
        }
    }
    // Set last, so the result has the instance id even if neither the entry nor the template's
    // root had one. `j` is replaced only after this, so a failed expansion leaves it unchanged.
    base["id"] = instance;
    j = std::move(base);
    return true;
}

// Fills `o` from one entry and recurses into its children. `problem` uses o.path, so that must be
// set first. A bad value is reported and the ObjectData default stays; only an entry that is not
// an object, or whose template fails, is skipped whole.
void ParseObject(const Json& jIn, const std::string& parentPath, SceneData& out, ObjectData& o) {
    auto problem = [&](const std::string& what) { out.problems.push_back(Where(out.source, o.path) + what); };
    ++out.objectCount;
    Json expanded;
    const Json* jp = &jIn;
    if (jIn.is_object() && jIn.contains("template")) {
        expanded = jIn;
        std::string why;
        bool expandedOk = false;
        try {
            expandedOk = ExpandTemplate(expanded, 0, why);
        } catch (const std::exception& e) {
            // Whatever the template holds, it is a problem of this object, never a throw.
            why = "template could not be expanded: " + std::string(e.what());
        }
        if (!expandedOk) {
            std::string name = jIn.contains("name") && jIn["name"].is_string() ? jIn["name"].get<std::string>() : "?";
            o.path = parentPath.empty() ? name : parentPath + "/" + name;
            problem(why);
            o.skip = true;
            return;
        }
        jp = &expanded;
    }
    const Json& j = *jp;
    if (!j.is_object()) {
        o.path = parentPath.empty() ? "?" : parentPath + "/?";
        problem("an object must be a JSON object");
        o.skip = true;
        return;
    }
    // The path is not built until the name is known, so a bad name is reported at the parent's
    // path.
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
        // The test looks at the stored type, not the value, so 3.0 is refused although 3 is
        // accepted.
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
                // From here on the component is kept whatever its fields hold: names the type
                // lacks are reported and dropped, and values are first checked when CreateObject
                // reads them.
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
                // The reference to back() stays valid during the call, since the recursion adds
                // only to the child's own list and not to this one.
                o.children.emplace_back();
                ParseObject(c, o.path, out, o.children.back());
            }
        }
    }
}

// The state of one Instantiate call. It refers to the source name and the problem list without
// owning them, so both must outlive it.
class InstantiateContext : public ReadContext {
public:
    InstantiateContext(const std::string& source, std::vector<std::string>& problems)
        : _source(source), _problems(problems) {}

    void Problem(const std::string& message) override { _problems.push_back(Where(_source, path) + message); }
    // Keeps the current path with the reference, because `path` has moved on by the time it is
    // resolved. Waiting allows a reference to an object that comes later in the file.
    void DeferRef(const std::string& id, std::function<void(SceneObject*)> assign) override {
        _deferred.push_back({id, path, std::move(assign)});
    }

    void Register(const std::string& id, SceneObject* o) {
        if (id.empty()) return;
        // emplace does not overwrite, so the first object with an id keeps it and references go to
        // that one.
        if (!_ids.emplace(id, o).second) Problem("duplicate id '" + id + "'");
    }

    void ResolveAll() {
        // The list is moved out because an assign function may defer again, which would otherwise
        // grow the vector being iterated. Such additions wait for the next round, and the loop
        // ends when a round adds none.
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

// Builds one object and its subtree in file order: parent link and local transform, id, components
// with their fields, then children. A skipped entry gives null.
SceneObject* CreateObject(const ObjectData& o, Scene* scene, Node* parent, InstantiateContext& ctx) {
    if (o.skip) return nullptr;
    SceneObject* obj = SceneObject::Create(o.name, scene);
    if (parent) obj->GetNode().SetParent(parent, false);
    obj->SetTag(o.tag);
    obj->SetLayer(o.layer);
    Node& n = obj->GetNode();
    n.SetLocalPosition(o.position);
    n.SetLocalEulerAngles(o.rotation);
    n.SetLocalScale(o.scale);
    if (!o.active) obj->SetActive(false);
    // Must precede Register, which reports a duplicate id at this path.
    ctx.path = o.path;
    ctx.Register(o.id, obj);
    for (const ComponentData& cd : o.components) {
        ctx.path = o.path;
        if (!cd.type->create) {
            ctx.Problem("component '" + cd.type->name + "' cannot be created from data");
            continue;
        }
        // A component that cannot be made or read is a problem of its object; the rest loads.
        Component* c = nullptr;
        try {
            c = obj->AddComponent(cd.type->create());
        } catch (const std::exception& e) {
            ctx.Problem("component '" + cd.type->name + "' could not be created: " + e.what());
            continue;
        }
        for (auto it = cd.fields.begin(); it != cd.fields.end(); ++it) {
            const FieldInfo* field = cd.type->FindField(it.key());
            try {
                if (field && !field->read(*c, it.value(), ctx))
                    ctx.Problem("field '" + it.key() + "' of " + cd.type->name + " has the wrong type");
            } catch (const std::exception& e) {
                ctx.Problem("field '" + it.key() + "' of " + cd.type->name + " could not be read: " + e.what());
            }
        }
        // Runs after the last field, so it sees the values together; references that a reader
        // deferred are not set yet.
        CheckFields(*cd.type, *c, ctx);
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
    // Since C++17 the right side is evaluated before `ids[o]` inserts, so the first object finds
    // size 0 and becomes "o1", the next "o2". Ids stay distinct as long as no object is visited
    // twice.
    w.ids[o] = "o" + std::to_string(w.ids.size() + 1);
    for (Node* c : o->GetNode().Children()) AssignIds(&c->Owner(), w);
}

Json WriteObject(SceneObject* o, IdWriter& w) {
    Node& n = o->GetNode();
    Json j{{"id", w.IdOf(o)}, {"name", o->Name()}};
    // Tag, layer and active are left out when they equal the defaults in ObjectData, which reading
    // fills in again.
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

void SetTemplateSource(std::function<std::optional<Json>(const std::string&)> source) {
    TemplateSource() = std::move(source);
}

// Restarting the counter gives a document the same generated ids on each parse, as long as its
// templates are unchanged. Two files may both contain "Gate#1", since each Instantiate call has
// its own id table.
SceneData ParseSceneData(const Json& document, std::string source) {
    g_templateInstances = 0;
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
    Json doc;
    std::string why;
    if (!ReadJsonFile(path, doc, why)) {
        SceneData out;
        out.source = std::move(source);
        out.problems.push_back(out.source + ": " + why);
        return out;
    }
    return ParseSceneData(doc, std::move(source));
}

InstantiateResult Instantiate(const SceneData& data, Scene* scene, Node* parent) {
    InstantiateResult result;
    InstantiateContext ctx(data.source, result.problems);
    // The batch ends however this ends, or every later Awake would wait for it for ever.
    struct LifecycleBatch {
        LifecycleBatch() { World::Get().BeginLifecycleBatch(); }
        ~LifecycleBatch() { World::Get().EndLifecycleBatch(); }
        LifecycleBatch(const LifecycleBatch&) = delete;
        LifecycleBatch& operator=(const LifecycleBatch&) = delete;
    } batch;
    // Skipped roots give null and are left out, so result.roots can be shorter than data.roots and
    // indices need not match.
    for (const ObjectData& root : data.roots)
        if (SceneObject* o = CreateObject(root, scene, parent, ctx)) result.roots.push_back(o);
    // Has to happen while the batch is open: the Awakes wait for its end, and they may then use
    // the resolved references.
    ctx.ResolveAll();
    return result;
}

// All roots are numbered before the first is written, so a reference can point forward or into
// another root's tree.
Json WriteSceneData(const std::vector<SceneObject*>& roots) {
    IdWriter w;
    for (SceneObject* r : roots) AssignIds(r, w);
    Json objects = Json::array();
    for (SceneObject* r : roots) objects.push_back(WriteObject(r, w));
    return Json{{"objects", std::move(objects)}};
}

void ReportProblems(const std::vector<std::string>& problems) {
    // The message is passed as an argument, so braces in it are not read as format marks.
    for (auto& p : problems) spdlog::warn("{}", p);
}

}  // namespace engine::data
