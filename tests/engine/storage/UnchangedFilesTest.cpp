// A writer stages only the files whose content changed since it wrote them, for either kind of
// writer; whatever a file might have lost since (a deletion, a read that moved it aside, a save
// that failed) is written again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/SaveSet.h"
#include "support/FileText.h"
#include "support/TempDir.h"

using engine::SaveSet;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

// The names of the files staged while it lives.
class StagedFiles {
public:
    StagedFiles() {
        SaveSet::SetStepHookForTests([this](SaveSet::Step step, const fs::path& file) {
            if (step == SaveSet::Step::Staged) {
                std::lock_guard lock(_mutex);
                _staged.insert(file.filename().string());
            }
            return true;
        });
    }
    ~StagedFiles() { SaveSet::SetStepHookForTests(nullptr); }
    std::set<std::string> Take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_staged, {});
    }

private:
    std::mutex _mutex;
    std::set<std::string> _staged;
};

std::unique_ptr<engine::FileWriter> MakeWriter(bool background) {
    if (background) return std::make_unique<engine::BackgroundWriter>();
    return std::make_unique<engine::DirectWriter>();
}

SaveSet Both(const fs::path& folder, const std::string& a, const std::string& b) {
    SaveSet set;
    set.Write(folder / "a", a);
    set.Write(folder / "b", b);
    return set;
}

TEST(UnchangedFilesTest, OnlyWhatChangedIsStagedAndEveryFileEndsRight) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "direct");
        testsupport::TempDir dir;
        const fs::path folder = dir / "data";
        auto writer = MakeWriter(background);
        StagedFiles staged;
        auto parse = [](const std::string& text, std::string&) { return text.rfind("a", 0) == 0; };
        struct Step {
            const char* what;
            std::function<void()> act;
            std::set<std::string> staged;
            const char *a, *b;
        };
        const std::vector<Step> steps = {
            {"the first save", [&] { writer->Commit(Both(folder, "a1", "b1")); }, {"a", "b"}, "a1", "b1"},
            {"the same again", [&] { writer->Commit(Both(folder, "a1", "b1")); }, {}, "a1", "b1"},
            {"one file changed", [&] { writer->Commit(Both(folder, "a1", "b2")); }, {"b"}, "a1", "b2"},
            {"a deletion, then the old content",
             [&] {
                 writer->Remove(folder / "a");
                 writer->Flush();
                 writer->Commit(Both(folder, "a1", "b2"));
             },
             {"a"}, "a1", "b2"},
            {"a damaged file read (moved aside), then the same content",
             [&] {
                 writer->Flush();
                 WriteText(folder / "a", "garbage");
                 writer->Read(folder / "a", parse);
                 writer->Commit(Both(folder, "a1", "b2"));
             },
             {"a"}, "a1", "b2"},
        };
        for (const Step& s : steps) {
            s.act();
            writer->Flush();
            EXPECT_EQ(staged.Take(), s.staged) << s.what;
            EXPECT_EQ(ReadText(folder / "a"), s.a) << s.what;
            EXPECT_EQ(ReadText(folder / "b"), s.b) << s.what;
            EXPECT_TRUE(writer->Status().savedToDisk) << s.what;
        }
    }
}

// A save that failed may have left its files in either state: once the folder works again,
// the same content is written, not taken for granted.
TEST(UnchangedFilesTest, AfterAFailedSaveTheSameContentIsWrittenAgain) {
    testsupport::TempDir dir;
    const fs::path folder = dir / "data";
    engine::DirectWriter writer;
    StagedFiles staged;
    writer.Commit(Both(folder, "a1", "b1"));
    staged.Take();
    // A file stands where the folder was for a moment: the next save fails.
    fs::rename(folder, dir / "away");
    WriteText(folder, "a file where the data folder should be");
    writer.Commit(Both(folder, "a2", "b1"));
    EXPECT_FALSE(writer.Status().savedToDisk);
    fs::remove(folder);
    fs::rename(dir / "away", folder);
    staged.Take();
    writer.Commit(Both(folder, "a2", "b1"));
    EXPECT_TRUE(writer.Status().savedToDisk) << writer.Status().error;
    EXPECT_EQ(staged.Take(), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(ReadText(folder / "a"), "a2");
    EXPECT_EQ(ReadText(folder / "b"), "b1");
}

}  // namespace
