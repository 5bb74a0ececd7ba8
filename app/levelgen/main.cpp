// rinkrelay-levelgen: writes the stage files of content/levels/generated from the level
// description content/levels/levels.json. The same description and seed give the same files,
// byte for byte; --verify checks that the files on disk are what the description gives.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include <CLI/CLI.hpp>

#include "LevelDescription.h"
#include "StageGenerator.h"

namespace {

// Binary mode keeps line endings as they are on disk, which the byte comparison of --verify relies
// on. A file that cannot be opened reads as an empty string: the JSON parser rejects that with an
// exception, and --verify counts it as a difference, since generated text at least ends in a
// newline.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the game's stages from the level description."};
    std::string descriptionPath = std::string(RR_CONTENT_DIR) + "/levels/levels.json";
    std::string outDir = std::string(RR_CONTENT_DIR) + "/levels/generated";
    std::string verifyDir;
    std::uint64_t seed = 0;
    app.add_option("--description", descriptionPath, "The level description (JSON)");
    app.add_option("--out", outDir, "Folder the stage files are written to");
    app.add_option("--seed", seed, "Seed instead of the description's own");
    app.add_option("--verify", verifyDir, "Write nothing; fail unless this folder holds exactly the generated files");
    // This macro returns from main itself on --help or a bad argument.
    CLI11_PARSE(app, argc, argv);

    levelgen::LevelDescription description;
    std::string why;
    try {
        if (!description.Read(nlohmann::json::parse(ReadText(descriptionPath)), why)) {
            std::cerr << descriptionPath << ": " << why << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << descriptionPath << ": " << e.what() << "\n";
        return 1;
    }
    // Zero stands for "not given", so --seed 0 keeps the description's own seed.
    if (seed != 0) description.seed = seed;
    // The layouts the tuning kept (scripts/tune-levels.py), beside the description.
    const auto variantsPath = std::filesystem::path(descriptionPath).parent_path() / "variants.json";
    // The file is optional, but one that exists and does not parse as a map of names to integers
    // stops the run.
    if (std::filesystem::exists(variantsPath)) {
        try {
            description.variants = nlohmann::json::parse(ReadText(variantsPath)).get<std::map<std::string, int>>();
        } catch (const std::exception& e) {
            std::cerr << variantsPath.string() << ": " << e.what() << "\n";
            return 1;
        }
    }

    // Every stage is generated in memory before any file is touched, so a layout that fails leaves
    // the output folder as it was. The map also gives a fixed, sorted order for messages and
    // writing.
    std::map<std::string, std::string> files;  // file name -> text
    for (const levelgen::Family& family : description.families)
        for (int i = 0; i < static_cast<int>(family.scenes.size()); ++i) {
            // The generator holds references to the description and family, so both must outlive
            // it. Each stage gets a fresh one, told apart by its index within the family.
            levelgen::StageGenerator generator(description, family, i);
            auto stage = generator.Generate(why);
            if (!stage) {
                std::cerr << why << "\n";
                return 1;
            }
            const std::string name = family.scenes[static_cast<std::size_t>(i)] + ".scene.json";
            // emplace keeps the first text when the name is already there and reports false, which
            // turns a duplicate scene name into an error instead of a silent overwrite.
            if (!files.emplace(name, levelgen::WriteStageText(*stage)).second) {
                std::cerr << name << " is named by two families\n";
                return 1;
            }
        }

    // Compares in both directions and returns before anything is written. With a and b generated
    // and b and c on disk, the first loop reports c, the second reports a, and the exit status is
    // 1 even if b matches.
    if (!verifyDir.empty()) {
        int problems = 0;
        std::set<std::string> seen;
        for (const auto& entry : std::filesystem::directory_iterator(verifyDir)) {
            const std::string name = entry.path().filename().string();
            // extension() gives only the last part, so "x.scene.json" passes as ".json"; other
            // files in the folder are ignored.
            if (entry.path().extension() != ".json") continue;
            seen.insert(name);
            auto it = files.find(name);
            if (it == files.end()) {
                std::cerr << name << ": not in the description\n";
                ++problems;
            } else if (ReadText(entry.path()) != it->second) {
                std::cerr << name << ": differs from what the description gives\n";
                ++problems;
            }
        }
        for (const auto& [name, text] : files)
            if (!seen.count(name)) {
                std::cerr << name << ": missing\n";
                ++problems;
            }
        if (problems == 0) std::cout << files.size() << " stages match\n";
        return problems == 0 ? 0 : 1;
    }

    std::filesystem::create_directories(outDir);
    // Any .json file here whose name was not generated is deleted, whatever wrote it, so the
    // output folder should hold nothing else with that extension.
    for (const auto& entry : std::filesystem::directory_iterator(outDir))  // stale stages of removed levels
        if (entry.path().extension() == ".json" && !files.count(entry.path().filename().string()))
            std::filesystem::remove(entry.path());
    for (const auto& [name, text] : files) {
        // Binary again, so newlines reach the disk untranslated and a later --verify finds the
        // same bytes.
        std::ofstream out(std::filesystem::path(outDir) / name, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << name << ": cannot write\n";
            return 1;
        }
    }
    std::cout << files.size() << " stages written to " << outDir << "\n";
    return 0;
}
