/*
 * Checks how the store loads, creates and saves the table of skin prices, by comparing the exact
 * text of its file. The table is read on the first GetTable, and Save writes only after that. Each
 * Open gives a store with nothing loaded, so reading through a second one shows what really
 * reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "economy/ItemCostTableStore.h"
#include "engine/storage/DataFolder.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

class ItemCostTableStoreTest : public ::testing::Test {
protected:
    ItemCostTableStore Open() { return ItemCostTableStore(path, writer); }

    testsupport::TempDir dir;
    // Built from dir, so it must stay declared below it: members are initialised in the order of
    // declaration.
    fs::path path = engine::DataFolder(dir.Path()).File(ItemCostTableStore::JSON_CONFIG_NAME);
    std::shared_ptr<engine::FileWriter> writer = std::make_shared<engine::DirectWriter>();
};

TEST_F(ItemCostTableStoreTest, AMissingTableIsCreatedEmptyAndSavedChangesReadBack) {
    ItemCostTableStore store = Open();
    EXPECT_TRUE(store.GetTable().skinCostDict.empty());
    // No Save was called yet, so GetTable itself wrote the empty table.
    EXPECT_EQ(ReadText(path), R"({"skinCostDict":{}})");

    store.GetTable().skinCostDict["Player03"] = 600;
    store.Save();

    EXPECT_EQ(ReadText(path), R"({"skinCostDict":{"Player03":600}})");
    EXPECT_EQ(Open().GetTable().skinCostDict.at("Player03"), 600);
}

TEST_F(ItemCostTableStoreTest, SaveBeforeTheTableIsLoadedLeavesTheFileAlone) {
    WriteText(path, R"({"skinCostDict":{"Player01":100}})");
    // If this wrote the store's still empty table, the saved price would be lost.
    Open().Save();
    EXPECT_EQ(ReadText(path), R"({"skinCostDict":{"Player01":100}})");
}

// One price that is not a number makes the whole file unreadable. Its text is moved unchanged to a
// name ending in .corrupt before an empty table takes its place.
TEST_F(ItemCostTableStoreTest, AnUnreadableTableIsKeptAsideAndAnEmptyOneUsed) {
    WriteText(path, R"({"skinCostDict":{"Player01":"cheap"}})");
    testsupport::LogCapture log;

    EXPECT_TRUE(Open().GetTable().skinCostDict.empty());

    EXPECT_TRUE(log.Contains(path.string(), spdlog::level::warn));
    EXPECT_EQ(ReadText(fs::path(path.string() + ".corrupt")), R"({"skinCostDict":{"Player01":"cheap"}})");
    EXPECT_EQ(ReadText(path), R"({"skinCostDict":{}})");
}

}  // namespace
