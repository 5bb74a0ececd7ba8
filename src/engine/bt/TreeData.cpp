/*
 * Turns a JSON tree document into a TreeDefinition, collecting problems as text instead of
 * stopping at the first one. ParseTreeFile reads the file and passes the document to ParseTree,
 * which takes the variables first and then walks the nodes from the root through the recursive
 * ParseTask. Problems from every level land in the one list of the definition, in the order they
 * are met. Callers check hasRoot before using the root, since a definition comes back even when
 * nothing could be read.
 */
#include "engine/bt/TreeData.h"

#include "engine/data/JsonFile.h"

namespace engine::bt {

namespace {

// `path` is the parent's path and a slash (empty for the root); `suffix` the node's place
// among its siblings ("[1]"), which tells apart children of one type.
void ParseTask(const Json& j, const std::string& path, const std::string& suffix, TreeDefinition& out, TaskData& task,
               bool& keep) {
    auto problem = [&](const std::string& where, const std::string& what) {
        out.problems.push_back(out.source + ": " + where + ": " + what);
    };
    // Stays false on each early return, which tells the caller to drop this node together with its
    // children.
    keep = false;
    if (!j.is_object() || !j.contains("task") || !j["task"].is_string()) {
        problem(path + "?" + suffix, "a node needs a \"task\" string");
        return;
    }
    std::string typeName = j["task"].get<std::string>();
    std::string label = typeName;
    if (j.contains("name")) {
        if (j["name"].is_string())
            label = j["name"].get<std::string>();
        else
            problem(path + typeName + suffix, "\"name\" must be a string");
    }
    // The second child of "Sequence", named "ShowMenu", gets "Sequence/ShowMenu[1]"; the root has
    // neither prefix nor suffix. Set before the type lookup so that the unknown-task message can
    // use it.
    task.path = path + label + suffix;
    const TaskTypeInfo* type = TaskRegistry::Get().Find(typeName);
    if (!type) {
        problem(task.path, "unknown task '" + typeName + "'");
        return;
    }
    task.type = type;
    if (j.contains("fields")) {
        if (!j["fields"].is_object()) {
            problem(task.path, "\"fields\" of " + typeName + " must be an object");
        } else {
            for (auto it = j["fields"].begin(); it != j["fields"].end(); ++it) {
                // Only the field's name is checked here; its value is copied as it stands.
                if (!type->FindField(it.key()))
                    problem(task.path, "unknown field '" + it.key() + "' of " + typeName);
                else
                    task.fields[it.key()] = it.value();
            }
        }
    }
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) {
            problem(task.path, "\"children\" must be an array");
        } else if (!type->TakesChildren()) {
            // An empty "children" array on such a task is accepted silently.
            if (!children.empty()) problem(task.path, typeName + " takes no children; they are left out");
        } else {
            for (std::size_t i = 0; i < children.size(); ++i) {
                TaskData child;
                bool kept = false;
                // The index is the place in the file, not among the kept children: if child 0 is
                // dropped, the next one is still reported as "[1]".
                ParseTask(children[i], task.path + "/", "[" + std::to_string(i) + "]", out, child, kept);
                if (kept) task.children.push_back(std::move(child));
            }
        }
    }
    // Counts the children that survived parsing. A decorator whose only child has an unknown task
    // is therefore left out itself, while one with two children, one of them dropped, passes
    // without this message.
    if (type->kind == TaskKind::Decorator && task.children.size() != 1) {
        if (task.children.empty()) {
            problem(task.path, typeName + " needs exactly one child; it is left out");
            return;
        }
        problem(task.path, typeName + " needs exactly one child; the first is used");
        task.children.resize(1);
    }
    keep = true;
}

// An int must be written as an integer, so 3 fits and 3.5 does not, while a float takes both.
// Arrays are judged by their length alone.
bool ValueFits(const Json& v, VariableType type) {
    switch (type) {
        case VariableType::Bool: return v.is_boolean();
        case VariableType::Int: return v.is_number_integer();
        case VariableType::Float: return v.is_number();
        case VariableType::String: return v.is_string();
        case VariableType::Vector2: return v.is_array() && v.size() == 2;
        case VariableType::Vector3: return v.is_array() && v.size() == 3;
        case VariableType::Color: return v.is_array() && (v.size() == 3 || v.size() == 4);
        case VariableType::Object: return v.is_object() && v.contains("ref") && v["ref"].is_string();
    }
    return false;
}

}  // namespace

TreeDefinition ParseTree(const Json& document, std::string source) {
    TreeDefinition out;
    out.source = std::move(source);
    if (!document.is_object()) {
        out.problems.push_back(out.source + ": a tree file must be a JSON object");
        return out;
    }
    if (document.contains("variables")) {
        const Json& vars = document["variables"];
        if (!vars.is_object()) {
            out.problems.push_back(out.source + ": \"variables\" must be an object");
        } else {
            for (auto it = vars.begin(); it != vars.end(); ++it) {
                std::string where = out.source + ": variable '" + it.key() + "': ";
                const Json& v = it.value();
                VariableData d;
                d.name = it.key();
                // The tests run left to right, so "type" is read only once it is known to be a
                // string.
                if (!v.is_object() || !v.contains("type") || !v["type"].is_string() ||
                    !ParseVariableType(v["type"].get<std::string>(), d.type)) {
                    out.problems.push_back(where + "needs a \"type\": bool, int, float, string, vector2, vector3, color or object");
                    continue;
                }
                // A null value counts as none given. A value that does not fit is reported, but
                // the variable is still declared, without a start value.
                if (v.contains("value") && !v["value"].is_null()) {
                    if (!ValueFits(v["value"], d.type))
                        out.problems.push_back(where + "the value is not a " + ToString(d.type));
                    else
                        d.value = v["value"];
                }
                out.variables.push_back(std::move(d));
            }
        }
    }
    if (!document.contains("root")) {
        out.problems.push_back(out.source + ": a tree file needs a \"root\" node");
        return out;
    }
    bool kept = false;
    ParseTask(document["root"], "", "", out, out.root, kept);
    out.hasRoot = kept;
    return out;
}

TreeDefinition ParseTreeFile(const std::string& path, std::string source) {
    Json doc;
    std::string why;
    if (!data::ReadJsonFile(path, doc, why)) {
        TreeDefinition out;
        out.source = std::move(source);
        out.problems.push_back(out.source + ": " + why);
        return out;
    }
    return ParseTree(doc, std::move(source));
}

}  // namespace engine::bt
