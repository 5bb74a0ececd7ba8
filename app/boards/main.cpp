// rinkrelay-boards: builds the rink's boards from their description
// (content/templates/RinkBoards.board.json): the board pieces (content/resources/Meshes/
// BoardPiece*.json), the boards' template with its rounded path (RinkBoards.prefab.json), and
// the tiling built along that path, kept for play (content/resources/Meshes/RinkBoards.json and
// RinkBoardsCollider.json).
// The same description gives the same files, byte for byte; --verify checks the files on disk.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <CLI/CLI.hpp>

#include "BoardShape.h"
#include "StageJson.h"
#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/render/Mesh.h"
#include "geometry/GeometryComponents.h"
#include "engine/render/MeshResource.h"
#include "geometry/SplineTilingExt.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the file, or with `verify` compares it; false on a difference or a failed write.
bool Put(const fs::path& path, const std::string& text, bool verify) {
    if (verify) {
        if (fs::exists(path) && ReadText(path) == text) return true;
        std::cerr << path.string() << ": differs from what the description gives\n";
        return false;
    }
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) std::cerr << path.string() << ": cannot write\n";
    return static_cast<bool>(out);
}

std::string MeshText(const engine::Mesh& mesh) { return levelgen::WriteStageText(levelgen::Json(engine::MeshToJson(mesh))); }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds the rink's boards from their description."};
    std::string content = RR_CONTENT_DIR;
    bool verify = false;
    app.add_option("--content", content, "The content folder");
    app.add_flag("--verify", verify, "Write nothing; fail unless the files on disk are what the description gives");
    CLI11_PARSE(app, argc, argv);

    const fs::path root(content);
    const fs::path descriptionPath = root / "templates" / "RinkBoards.board.json";
    boards::BoardShape shape;
    std::string why;
    try {
        if (!shape.Read(nlohmann::json::parse(ReadText(descriptionPath)), why)) {
            std::cerr << descriptionPath.string() << ": " << why << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << descriptionPath.string() << ": " << e.what() << "\n";
        return 1;
    }

    // The pieces and the template first: the tiling is built from them as they are on disk.
    bool ok = Put(root / "resources" / "Meshes" / "BoardPiece.json", MeshText(*shape.Piece(false)), verify);
    ok &= Put(root / "resources" / "Meshes" / "BoardPieceCap.json", MeshText(*shape.Piece(true)), verify);
    ok &= Put(root / "templates" / "RinkBoards.prefab.json", levelgen::WriteStageText(shape.Template()), verify);
    if (!ok) return 1;

    engine::RegisterEngineComponents();
    geometry::RegisterGeometryComponents();
    engine::Assets::Get().SetContentRoot(root);
    engine::SceneObject* boardsObject = engine::Assets::Get().Instantiate("RinkBoards");
    auto* tiling = boardsObject ? boardsObject->GetComponent<geometry::SplineTilingExt>() : nullptr;
    if (!tiling) {
        std::cerr << "the RinkBoards template has no SplineTilingExt\n";
        return 1;
    }
    tiling->Rebuild();
    const std::size_t vertices = tiling->BuiltMesh()->vertices.size();
    const std::size_t pieces = tiling->GetSpline().Curves().size();  // read before the world goes
    ok = Put(root / "resources" / "Meshes" / "RinkBoards.json",
             levelgen::WriteStageText(levelgen::Json(tiling->BakedMeshJson())), verify);
    ok &= Put(root / "resources" / "Meshes" / "RinkBoardsCollider.json",
              levelgen::WriteStageText(levelgen::Json(tiling->BakedColliderJson())), verify);
    engine::World::Get().Clear();
    if (!ok) return 1;
    std::cout << (verify ? "the boards match: " : "the boards written: ") << pieces << " pieces, " << vertices
              << " vertices\n";
    return 0;
}
