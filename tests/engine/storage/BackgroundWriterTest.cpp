/*
 * Checks that BackgroundWriter carries out queued writes and deletions in an order that gives the
 * right end state, merging repeated writes where that is harmless. WriterGate uses AtomicFile's
 * before-rename hook to stop the writer thread in a known place; the test then queues requests,
 * releases the gate and flushes before looking at the files. The gate has to be built before the
 * writer, so that it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "engine/storage/BackgroundWriter.h"
#include "support/FileText.h"
#include "support/TempDir.h"

using engine::AtomicFile;
using engine::BackgroundWriter;
using testsupport::ReadText;
namespace fs = std::filesystem;

namespace {

// Holds the writer thread inside its first write until Release, so that the test can queue
// requests behind it and know exactly what is waiting. Records every file the writer publishes.
class WriterGate {
public:
    explicit WriterGate(fs::path blockOn)
        : _blockOn(std::move(blockOn)), _released(_release.get_future().share()) {
        // The hook runs on the writer thread and captures this, so the gate must outlive any write
        // still in progress.
        AtomicFile::SetBeforeRenameHookForTests([this](const fs::path& p) {
            {
                // The lock ends before the wait below; held through it, Published would block
                // until Release.
                std::lock_guard lock(_mutex);
                _published.push_back(p.filename().string());
            }
            if (p == _blockOn) {
                // A promise can be set only once, so the blocking path may be published only once
                // per gate.
                _entered.set_value();
                _released.wait();
            }
            return true;
        });
    }
    ~WriterGate() { AtomicFile::SetBeforeRenameHookForTests(nullptr); }

    // Call once per gate: a second get_future on the same promise throws.
    void WaitUntilBlocked() { _entered.get_future().wait(); }
    void Release() { _release.set_value(); }
    std::vector<std::string> Published() {
        std::lock_guard lock(_mutex);
        return _published;
    }

private:
    fs::path _blockOn;
    std::promise<void> _entered;
    // Declared before _released, whose initialiser takes its future from here.
    std::promise<void> _release;
    std::shared_future<void> _released;
    std::mutex _mutex;
    std::vector<std::string> _published;
};

class BackgroundWriterTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(BackgroundWriterTest, KeepsTheOrderOfSavesAndTheLastContentOfEachFileWins) {
    WriterGate gate(dir / "first");
    BackgroundWriter writer;
    writer.Write(dir / "first", "0");
    // Without this wait, what gets merged would depend on how fast the writer thread starts.
    gate.WaitUntilBlocked();

    writer.Write(dir / "a", "a1");
    writer.Write(dir / "b", "b1");
    writer.Write(dir / "a", "a2");
    writer.Write(dir / "c", "c1");
    writer.Write(dir / "b", "b2");
    writer.Write(dir / "a", "a3");
    gate.Release();
    writer.Flush();

    // Six queued writes become three: each file keeps the place of its first request and the
    // content of its last, so "a" comes first but holds "a3".
    EXPECT_EQ(gate.Published(), (std::vector<std::string>{"first", "a", "b", "c"}));
    EXPECT_EQ(ReadText(dir / "a"), "a3");
    EXPECT_EQ(ReadText(dir / "b"), "b2");
    EXPECT_EQ(ReadText(dir / "c"), "c1");
}

TEST_F(BackgroundWriterTest, ADeletionBetweenTwoWritesIsNotMergedAway) {
    WriterGate gate(dir / "first");
    BackgroundWriter writer;
    writer.Write(dir / "first", "0");
    gate.WaitUntilBlocked();

    writer.Write(dir / "kept", "old");
    writer.Write(dir / "gone", "old");
    writer.Remove(dir / "gone");
    writer.Remove(dir / "kept");
    // Merging this into the earlier write of "kept" would put it ahead of the deletion, which
    // would then erase "new".
    writer.Write(dir / "kept", "new");
    gate.Release();
    writer.Flush();

    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_EQ(ReadText(dir / "kept"), "new");
    // Written after its deletion, so it has no backup of the deleted version.
    EXPECT_FALSE(fs::exists(AtomicFile(dir / "kept").BackupPath()));
}

TEST_F(BackgroundWriterTest, DestructionWritesEverythingStillQueued) {
    {
        // There is no Flush: leaving the block runs the destructor, which must finish the queue.
        BackgroundWriter writer;
        for (int i = 0; i < 50; ++i) writer.Write(dir / ("f" + std::to_string(i % 5)), std::to_string(i));
    }
    // File k last receives the largest i below 50 with i % 5 == k, so f3 ends with 48.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(ReadText(dir / ("f" + std::to_string(k))), std::to_string(45 + k));
}

TEST_F(BackgroundWriterTest, AReadThroughTheWriterSeesTheWritesQueuedBeforeIt) {
    WriterGate gate(dir / "first");
    BackgroundWriter writer;
    writer.Write(dir / "first", "0");
    gate.WaitUntilBlocked();
    writer.Write(dir / "record", "queued");
    // Release must come before Read, which waits for the queued writes; the other way round this
    // thread would never get to open the gate.
    gate.Release();

    std::string seen;
    auto status = writer.Read(dir / "record", [&seen](const std::string& text, std::string&) {
        seen = text;
        return true;
    });

    EXPECT_EQ(status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(seen, "queued");
}

}  // namespace
