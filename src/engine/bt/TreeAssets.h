#pragma once
// TreeAssets: behaviour trees are content, one per file, content/**/NAME.tree.json, found by
// name in the content folder the asset layer points at (Assets::SetContentRoot), by the same
// rule as scenes: a name that is not a plain content name is refused, naming it.
//
// A tree is parsed once and kept (its problems are logged then); every owner builds its own
// running tree from the shared definition. Pointing the asset layer at another folder forgets
// what was kept. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/bt/TreeData.h"

namespace engine::bt {

class TreeAssets {
public:
    // The tree's definition; nullptr (logged) when there is no tree of that name.
    static std::shared_ptr<const TreeDefinition> Load(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Forgets the index and the parsed trees (a test that writes tree files after a load).
    static void Forget();
};

}  // namespace engine::bt
