#pragma once
// Meshes kept as packaged resources (content/resources/Meshes/NAME.json): shapes the game does
// not build itself, such as the pieces the rink's boards are bent from and the boards built
// once from them. A mesh filter names one with its `mesh` field.
//
//   {"vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "uvs": [[u, v], ...],
//    "triangles": [a, b, c, ...]}
//
// Normals and uvs may be left out (normals are then computed from the triangles). Numbers are
// kept rounded to a millimetre, so a mesh built again gives the same document.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Mesh;

// The mesh of a JSON document; nullptr (with `error` set) for a malformed one.
std::shared_ptr<engine::Mesh> MeshFromJson(const nlohmann::json& j, std::string& error);
nlohmann::json MeshToJson(const engine::Mesh& mesh);
// A packaged mesh by resource path ("Meshes/BoardPiece"); nullptr (logged) when missing or
// malformed. Each call gives a new mesh.
std::shared_ptr<engine::Mesh> LoadMeshResource(const std::string& path);

}  // namespace engine
