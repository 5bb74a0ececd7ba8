#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/SaveSet.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::SaveSet;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

// What the folder's files hold, by name; "<missing>" for a file that is not there.
using FolderState = std::map<std::string, std::string>;

const std::vector<std::string> NAMES = {"a", "b", "c", "d"};

FolderState Look(const testsupport::TempDir& dir) {
    FolderState state;
    for (const std::string& n : NAMES) state[n] = ReadText(dir / n);
    return state;
}

// Nothing a save leaves on its way: no staged file, no journal.
std::vector<std::string> Leftovers(const testsupport::TempDir& dir) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(".new") || name == SaveSet::JOURNAL_FILE_NAME) left.push_back(name);
    }
    return left;
}

class SaveSetTest : public ::testing::Test {
protected:
    void TearDown() override { SaveSet::SetStepHookForTests(nullptr); }

    // The old state on disk: a, b, c written; d absent.
    void WriteOld() {
        SaveSet old;
        old.Write(dir / "a", "a-old");
        old.Write(dir / "b", "b-old");
        old.Write(dir / "c", "c-old");
        std::string why;
        ASSERT_TRUE(old.Commit(why)) << why;
    }
    // The new set: two files rewritten, one deleted, one created.
    SaveSet NewSet() {
        SaveSet set;
        set.Write(dir / "a", "a-new");
        set.Write(dir / "b", "b-new");
        set.Remove(dir / "c");
        set.Write(dir / "d", "d-new");
        return set;
    }

    testsupport::TempDir dir;
    const FolderState oldState{{"a", "a-old"}, {"b", "b-old"}, {"c", "c-old"}, {"d", "<missing>"}};
    const FolderState newState{{"a", "a-new"}, {"b", "b-new"}, {"c", "<missing>"}, {"d", "d-new"}};
};

// A crash at every step of a save, then a start: the folder holds the old set or the new one,
// never a mix, and nothing of the save is left lying about.
TEST_F(SaveSetTest, ACrashAtAnyStepThenAStartLeavesTheWholeOldOrTheWholeNewSet) {
    // First a save that runs through, to count its steps.
    WriteOld();
    int stepCount = 0;
    SaveSet::SetStepHookForTests([&stepCount](SaveSet::Step, const fs::path&) {
        ++stepCount;
        return true;
    });
    std::string why;
    ASSERT_TRUE(NewSet().Commit(why)) << why;
    const int steps = stepCount;
    ASSERT_GE(steps, 8);  // 3 staged, the journal, 4 published, finished.

    bool sawOld = false, sawNew = false;
    for (int crashAt = 1; crashAt <= steps; ++crashAt) {
        SCOPED_TRACE("crash at step " + std::to_string(crashAt));
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        SaveSet::SetStepHookForTests(nullptr);
        WriteOld();
        int step = 0;
        std::string where;
        SaveSet::SetStepHookForTests([&](SaveSet::Step s, const fs::path& file) {
            if (++step < crashAt) return true;
            where = std::string(engine::ToString(s)) + " " + file.filename().string();
            return false;  // The program is killed here.
        });
        EXPECT_FALSE(NewSet().Commit(why));
        SaveSet::SetStepHookForTests(nullptr);

        SaveSet::Recover(dir.Path());

        FolderState state = Look(dir);
        EXPECT_TRUE(state == oldState || state == newState) << where;
        sawOld = sawOld || state == oldState;
        sawNew = sawNew || state == newState;
        EXPECT_TRUE(Leftovers(dir).empty()) << where;
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST_F(SaveSetTest, AFinishedSetKeepsEachFilesPreviousVersionAsItsBackup) {
    WriteOld();
    std::string why;
    ASSERT_TRUE(NewSet().Commit(why)) << why;

    EXPECT_EQ(Look(dir), newState);
    EXPECT_EQ(ReadText(engine::AtomicFile(dir / "a").BackupPath()), "a-old");
    EXPECT_FALSE(fs::exists(engine::AtomicFile(dir / "c").BackupPath()));
    EXPECT_TRUE(Leftovers(dir).empty());
}

TEST_F(SaveSetTest, StartingUpDropsStagedFilesNoJournalNamesAndADamagedJournal) {
    WriteOld();
    WriteText(dir / "a.new", "half a save");
    WriteText(dir / "b.bak.new", "half a backup");
    WriteText(dir / SaveSet::JOURNAL_FILE_NAME, "{\"files\": [{\"name\": \"../a\"");
    testsupport::LogCapture log;

    SaveSet::Recover(dir.Path());

    EXPECT_EQ(Look(dir), oldState);
    EXPECT_TRUE(Leftovers(dir).empty());
    EXPECT_FALSE(fs::exists(dir / "b.bak.new"));
    EXPECT_TRUE(log.Contains("damaged", spdlog::level::warn));
}

TEST_F(SaveSetTest, AFailedSetLeavesEveryFileAsItWas) {
    WriteOld();
    fs::create_directory(dir / "d.new");  // "d" cannot be staged.
    std::string why;

    EXPECT_FALSE(NewSet().Commit(why));

    EXPECT_NE(why.find("d.new"), std::string::npos) << why;
    fs::remove(dir / "d.new");
    EXPECT_EQ(Look(dir), oldState);
    EXPECT_TRUE(Leftovers(dir).empty());
}

// Once the journal is written the set counts as saved: a file that cannot be renamed into
// place then keeps its staged content, and the next start (or the retry) finishes the set.
TEST_F(SaveSetTest, ARenameThatFailsAfterTheJournalIsFinishedAtTheNextStart) {
    WriteOld();
    fs::remove(dir / "b");
    fs::create_directories(dir / "b" / "inside");  // Nothing can be renamed over it.
    std::string why;

    EXPECT_FALSE(NewSet().Commit(why));

    EXPECT_NE(why.find("cannot replace"), std::string::npos) << why;
    EXPECT_EQ(ReadText(dir / "b.new"), "b-new");
    EXPECT_TRUE(fs::exists(dir / SaveSet::JOURNAL_FILE_NAME));
    fs::remove_all(dir / "b");  // Whatever stood in the way is gone by the next start.

    SaveSet::Recover(dir.Path());

    EXPECT_EQ(Look(dir), newState);
    EXPECT_TRUE(Leftovers(dir).empty());
}

// A burst of saves joins the set queued last, but never splits one, and never moves a write
// over an earlier deletion of the same file.
TEST(SaveSetAbsorbTest, JoinsLaterSetsOnlyWhereTheEndStateIsTheSame) {
    testsupport::TempDir dir;
    SaveSet first;
    first.Write(dir / "a", "1");
    first.Remove(dir / "b");

    SaveSet overwrite;
    overwrite.Write(dir / "a", "2");
    overwrite.Write(dir / "c", "3");
    ASSERT_TRUE(first.Absorb(overwrite));
    EXPECT_TRUE(overwrite.Empty());
    ASSERT_EQ(first.Changes().size(), 3u);
    EXPECT_EQ(*first.Changes()[0].content, "2");
    EXPECT_FALSE(first.Changes()[1].content.has_value());
    EXPECT_EQ(*first.Changes()[2].content, "3");

    SaveSet writeAfterDelete;
    writeAfterDelete.Write(dir / "c", "4");
    writeAfterDelete.Write(dir / "b", "5");
    EXPECT_FALSE(first.Absorb(writeAfterDelete));
    EXPECT_EQ(writeAfterDelete.Changes().size(), 2u);  // Untouched, queued on its own.
    EXPECT_EQ(*first.Changes()[2].content, "3");

    SaveSet otherFolder = SaveSet::OfWrite(dir / "sub" / "x", "6");
    EXPECT_FALSE(first.Absorb(otherFolder));
}

// A folder that cannot be written: one warning, the status says why, the next save tries
// again with everything that was not saved, and a save that works says so.
TEST(SaveStatusTest, FailedSavesWarnOnceAreReportedAndRetriedWithTheNextSave) {
    testsupport::TempDir dir;
    WriteText(dir / "blocker", "a file where the data folder should be");
    fs::path folder = dir / "blocker";
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "direct");
        std::unique_ptr<engine::FileWriter> writer;
        if (background)
            writer = std::make_unique<engine::BackgroundWriter>();
        else
            writer = std::make_unique<engine::DirectWriter>();
        testsupport::LogCapture log;
        EXPECT_TRUE(writer->Status().savedToDisk);

        for (int i = 0; i < 5; ++i) {
            SaveSet set;
            set.Write(folder / "prefs", "p" + std::to_string(i));
            if (i == 0) set.Write(folder / "record", "r0");  // Only in the first save.
            writer->Commit(std::move(set));
        }
        writer->Flush();

        EXPECT_FALSE(writer->Status().savedToDisk);
        EXPECT_NE(writer->Status().error.find("Not a directory"), std::string::npos) << writer->Status().error;
        EXPECT_EQ(log.Messages(spdlog::level::warn).size(), 1u);
        EXPECT_TRUE(log.Contains("Progress cannot be saved", spdlog::level::warn));

        // The folder becomes writable: the next save brings everything not yet saved.
        fs::remove(folder);
        writer->Commit(SaveSet::OfWrite(folder / "other", "o"));
        writer->Flush();
        EXPECT_TRUE(writer->Status().savedToDisk);
        EXPECT_EQ(writer->Status().error, "");
        EXPECT_EQ(ReadText(folder / "prefs"), "p4");
        EXPECT_EQ(ReadText(folder / "record"), "r0");
        EXPECT_EQ(ReadText(folder / "other"), "o");
        EXPECT_TRUE(log.Contains("saved again", spdlog::level::info));
        fs::remove_all(folder);
        WriteText(folder, "blocked again");
    }
}

}  // namespace
