#pragma once
// Behaviour trees as data: one tree per file (content/**/NAME.tree.json).
//
//   {"variables": {"Shown": {"type": "bool", "value": false}},
//    "root": {"task": "Sequence", "children": [
//      {"task": "FirstLoadEndEvent"},
//      {"task": "ShowPanel", "name": "ShowMenu", "fields": {"panel": {"ref": "menu"}, "waitForComplete": true}},
//      {"task": "Wait", "fields": {"seconds": {"var": "Delay"}}}]}}
//
// "variables" declares the tree's own shared variables: a type ("bool", "int", "float",
// "string", "vector2", "vector3", "color", "object") and an optional start value. A node names
// its task type, optionally a "name" (shown in messages), its "fields" and, for composites and
// decorators, its "children". References ({"ref": "<id>"}) name objects of the scene that owns
// the tree, by the ids of that scene's file.
//
// Like scene data, parsing checks the structure, the task names and the field names, and each
// problem names the file and the node's path ("Sequence/ShowPanel[1]"); a field of the wrong
// type is found when a tree is built from the data. A problem never stops the rest of the file:
// an unknown task is left out (with whatever was under it) and its siblings still run.
#include <string>
#include <vector>

#include "engine/bt/TaskRegistry.h"

namespace engine::bt {

struct TaskData {
    const TaskTypeInfo* type = nullptr;
    std::string path;
    Json fields = Json::object();  // only fields the type knows
    std::vector<TaskData> children;
};

struct VariableData {
    std::string name;
    VariableType type = VariableType::Bool;
    Json value;  // null: the type's default
};

struct TreeDefinition {
    std::string source;  // file name, for messages
    bool hasRoot = false;
    TaskData root;
    std::vector<VariableData> variables;
    std::vector<std::string> problems;  // found while parsing
};

// Parses a document; never throws.
TreeDefinition ParseTree(const Json& document, std::string source);
TreeDefinition ParseTreeFile(const std::string& path, std::string source);

}  // namespace engine::bt
