/*
 * Converts meshes to and from JSON documents and loads them by resource path. LoadMeshResource
 * fetches the document and hands it to MeshFromJson, which checks every list before returning a
 * mesh and otherwise gives a reason that the loader logs. MeshToJson writes the same four lists
 * back. The `closed` flag is not part of the document, so a mesh read back has it false.
 */
#include "engine/render/MeshResource.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Rounded to 1e-3 (and -0 written as 0): a millimetre, the precision the content keeps.
double Rounded(float v) {
    // Working in double lets 0.1f come out as the double nearest 0.1 rather than 0.10000000149. A
    // small negative such as -0.0004 rounds to -0, which the next line turns into 0.
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}

// N must match the component count of V. A missing key counts as success and leaves `out` empty;
// on failure `out` may be partly filled, so the caller has to discard it.
template <int N, class V>
bool ReadVectors(const nlohmann::json& j, const char* key, std::vector<V>& out, std::string& error) {
    if (!j.contains(key)) return true;
    const auto& list = j.at(key);
    if (!list.is_array()) {
        error = std::string("'") + key + "' is not a list";
        return false;
    }
    out.reserve(list.size());
    for (const auto& item : list) {
        if (!item.is_array() || item.size() != N) {
            error = std::string("'") + key + "' holds an entry that is not " + std::to_string(N) + " numbers";
            return false;
        }
        V v{};
        for (int k = 0; k < N; ++k) {
            if (!item[static_cast<std::size_t>(k)].is_number()) {
                error = std::string("'") + key + "' holds a value that is not a number";
                return false;
            }
            v[k] = item[static_cast<std::size_t>(k)].template get<float>();
        }
        out.push_back(v);
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> MeshFromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a mesh is an object";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    // The vertices must be read before the triangles, whose indices are checked against their
    // count.
    if (!ReadVectors<3>(j, "vertices", mesh->vertices, error) || !ReadVectors<3>(j, "normals", mesh->normals, error) ||
        !ReadVectors<2>(j, "uvs", mesh->uvs, error))
        return nullptr;
    if (j.contains("triangles")) {
        const auto& t = j.at("triangles");
        if (!t.is_array() || t.size() % 3 != 0) {
            error = "'triangles' is not a list of index triples";
            return nullptr;
        }
        for (const auto& index : t) {
            // The unsigned test turns away negative and fractional numbers before the conversion.
            // Comparing as size_t before narrowing to 32 bits keeps a value like 4294967296 from
            // wrapping to 0.
            if (!index.is_number_unsigned() || index.get<std::size_t>() >= mesh->vertices.size()) {
                error = "'triangles' holds an index outside the vertices";
                return nullptr;
            }
            mesh->indices.push_back(index.get<std::uint32_t>());
        }
    }
    if (!mesh->normals.empty() && mesh->normals.size() != mesh->vertices.size()) {
        error = "'normals' and 'vertices' differ in count";
        return nullptr;
    }
    if (!mesh->uvs.empty() && mesh->uvs.size() != mesh->vertices.size()) {
        error = "'uvs' and 'vertices' differ in count";
        return nullptr;
    }
    // Runs after the triangles are in, since the normals come from them. Stored normals are kept
    // as given.
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

nlohmann::json MeshToJson(const Mesh& mesh) {
    auto list3 = [](const std::vector<engine::Vec3>& vs) {
        // Starts as an array, not null, so an empty list is written as [] and ReadVectors accepts
        // it again.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : vs) out.push_back({Rounded(v.x), Rounded(v.y), Rounded(v.z)});
        return out;
    };
    nlohmann::json j;
    j["vertices"] = list3(mesh.vertices);
    j["normals"] = list3(mesh.normals);
    nlohmann::json uvs = nlohmann::json::array();
    for (const auto& uv : mesh.uvs) uvs.push_back({Rounded(uv.x), Rounded(uv.y)});
    j["uvs"] = std::move(uvs);
    j["triangles"] = mesh.indices;
    return j;
}

std::shared_ptr<Mesh> LoadMeshResource(const std::string& path) {
    auto j = Assets::Get().LoadResource(path);
    if (!j) return nullptr;
    std::string error;
    auto mesh = MeshFromJson(*j, error);
    if (!mesh) spdlog::error("mesh '{}': {}", path, error);
    return mesh;
}

}  // namespace engine
