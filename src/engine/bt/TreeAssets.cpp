/*
 * Finds behaviour tree files below the content folder and hands out their parsed definitions by
 * name. One static index holds the file paths and the parsed trees; Load, Has and Names reach it
 * through Current, which rebuilds it when the asset layer's content root differs from the indexed
 * one. Load parses a tree on first use and shares that definition with later callers.
 */
#include "engine/bt/TreeAssets.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/ContentNames.h"
#include "engine/Log.h"
#include "engine/data/Assets.h"

namespace engine::bt {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SUFFIX = ".tree.json";

struct Index {
    fs::path root;
    bool built = false;
    std::map<std::string, fs::path> files;
    std::map<std::string, std::shared_ptr<const TreeDefinition>> parsed;
};

Index& TheIndex() {
    static Index index;
    return index;
}

void Rebuild(Index& index, const fs::path& root) {
    index = Index{};
    index.root = root;
    index.built = true;
    std::error_code ec;
    // A missing folder leaves an index that is empty but marked built, so Current does not scan
    // again on each call.
    if (root.empty() || !fs::is_directory(root, ec)) return;
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (it->is_regular_file() && file.size() > SUFFIX.size() &&
            file.compare(file.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) == 0)
            found.push_back(it->path());
    }
    // Directory order is unspecified, so sorting makes the winner of a duplicate name predictable:
    // the first path in order is kept.
    std::sort(found.begin(), found.end());
    for (const fs::path& p : found) {
        std::string file = p.filename().string();
        // "menu.tree.json" has 14 characters and the suffix 10, which leaves "menu"; the folder is
        // not part of the name.
        std::string name = file.substr(0, file.size() - SUFFIX.size());
        if (!index.files.emplace(name, p).second)
            spdlog::warn("content name '{}' is used twice; '{}' is ignored", name, p.string());
    }
}

// The index of the asset layer's current content folder.
Index& Current() {
    Index& index = TheIndex();
    const fs::path& root = Assets::Get().ContentRoot();
    if (!index.built || index.root != root) Rebuild(index, root);
    return index;
}

}  // namespace

std::shared_ptr<const TreeDefinition> TreeAssets::Load(const std::string& name) {
    if (!IsSafeContentName(name)) {
        spdlog::error("refused behaviour tree name '{}': not a plain content name", name);
        return nullptr;
    }
    Index& index = Current();
    if (auto it = index.parsed.find(name); it != index.parsed.end()) return it->second;
    auto file = index.files.find(name);
    if (file == index.files.end()) {
        // Files may have been added since the folder was indexed (a tool, a test): look again.
        Rebuild(index, index.root);
        file = index.files.find(name);
    }
    if (file == index.files.end()) {
        spdlog::error("behaviour tree '{}' is not in the content", name);
        return nullptr;
    }
    auto d = std::make_shared<TreeDefinition>(ParseTreeFile(file->second.string(), file->second.filename().string()));
    for (const std::string& p : d->problems) spdlog::warn("{}", p);
    // A tree with problems is kept too, so its warnings are not logged again on the next Load.
    index.parsed[name] = d;
    return d;
}

bool TreeAssets::Has(const std::string& name) { return IsSafeContentName(name) && Current().files.count(name) > 0; }

std::vector<std::string> TreeAssets::Names() {
    std::vector<std::string> out;
    for (auto& [n, _] : Current().files) out.push_back(n);
    return out;
}

// Callers that still hold a definition keep it alive through their shared_ptr.
void TreeAssets::Forget() { TheIndex() = Index{}; }

}  // namespace engine::bt
