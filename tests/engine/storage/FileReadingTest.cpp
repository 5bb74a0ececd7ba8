/*
 * Checks that only regular files within a size limit are read, and that AtomicFile copes when
 * something else sits at a saved file's path. Make builds the obstacle for both groups of tests.
 * The first group calls ReadRegularFile on one case at a time and compares result, reason and
 * text; the second swaps a saved file for a FIFO or a folder and follows the move aside, the
 * fallback to the backup and the next write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileReading.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::FileReadResult;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

// What sits at the path, made fresh in the test's folder (or a fixed system path).
enum class Thing { RegularFile, EmptyFile, Missing, UnderAFile, Fifo, Folder, DevZero, DevUrandom, DevNull, AtLimit, PastLimit };

struct ReadCase {
    const char* name;
    Thing thing;
    FileReadResult result;
    // Compared only when the result is Refused; the other cases leave it empty.
    const char* why;  // A part of the reason, for refusals.
};

// The PastTheLimit case spells this number out in its expected reason, so the two must change
// together.
constexpr std::size_t LIMIT = 64;

// Creates the thing and returns the path to read. That path is "input" in the test's folder,
// except for the devices and UnderAFile.
fs::path Make(const testsupport::TempDir& dir, Thing thing) {
    fs::path p = dir / "input";
    switch (thing) {
        case Thing::RegularFile: WriteText(p, "{\"v\":1}"); break;
        case Thing::EmptyFile: WriteText(p, ""); break;
        case Thing::Missing: break;
        case Thing::UnderAFile:
            WriteText(p, "x");
            // The parent is a regular file, so the lookup fails with "not a directory" rather than
            // "no such file"; both must count as Missing.
            return p / "inner";
        // EXPECT, because ASSERT needs a function that returns void.
        case Thing::Fifo: EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0); break;
        case Thing::Folder: fs::create_directory(p); break;
        case Thing::DevZero: return "/dev/zero";
        case Thing::DevUrandom: return "/dev/urandom";
        case Thing::DevNull: return "/dev/null";
        case Thing::AtLimit: WriteText(p, std::string(LIMIT, 'a')); break;
        // One byte over: 64 bytes are still read, 65 are refused.
        case Thing::PastLimit: WriteText(p, std::string(LIMIT + 1, 'a')); break;
    }
    return p;
}

class FileReadingTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileReadingTest, OnlyARegularFileWithinTheLimitIsRead) {
    testsupport::TempDir dir;
    fs::path path = Make(dir, GetParam().thing);
    // Starts filled, so the check for empty text below proves that a refusal clears it.
    std::string text = "stale", why;

    // A FIFO would block a plain open() here for ever; the test then never ends.
    FileReadResult result = engine::ReadRegularFile(path, LIMIT, text, why);

    EXPECT_EQ(result, GetParam().result);
    if (result == FileReadResult::Refused) {
        EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
        EXPECT_TRUE(text.empty());
    }
    if (GetParam().thing == Thing::RegularFile) {
        EXPECT_EQ(text, "{\"v\":1}");
    }
    if (GetParam().thing == Thing::AtLimit) {
        EXPECT_EQ(text.size(), LIMIT);
    }
    if (GetParam().thing == Thing::EmptyFile) {
        EXPECT_EQ(text, "");
    }
}

// A character device reports no useful length, so a size check alone would not stop an endless
// read of /dev/zero. /dev/null would end at once, and its refusal shows that the kind of file
// decides, not the amount of data.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FileReadingTest,
    ::testing::Values(ReadCase{"RegularFile", Thing::RegularFile, FileReadResult::Ok, ""},
                      ReadCase{"EmptyFile", Thing::EmptyFile, FileReadResult::Ok, ""},
                      ReadCase{"AtTheLimit", Thing::AtLimit, FileReadResult::Ok, ""},
                      ReadCase{"Missing", Thing::Missing, FileReadResult::Missing, ""},
                      ReadCase{"UnderARegularFile", Thing::UnderAFile, FileReadResult::Missing, ""},
                      ReadCase{"Fifo", Thing::Fifo, FileReadResult::Refused, "a FIFO, not a regular file"},
                      ReadCase{"Folder", Thing::Folder, FileReadResult::Refused, "a folder"},
                      ReadCase{"DevZero", Thing::DevZero, FileReadResult::Refused, "a character device"},
                      ReadCase{"DevUrandom", Thing::DevUrandom, FileReadResult::Refused, "a character device"},
                      ReadCase{"DevNull", Thing::DevNull, FileReadResult::Refused, "a character device"},
                      ReadCase{"PastTheLimit", Thing::PastLimit, FileReadResult::Refused, "larger than 64 bytes"}),
    [](const auto& p) { return std::string(p.param.name); });

// A saved file replaced by a FIFO or a folder is damage like any other: moved aside (without
// being opened for a blocking read), a warning names it, and the backup is read.
TEST(SavedFileReadingTest, ASavedFileThatIsNoRegularFileIsMovedAsideAndTheBackupRead) {
    for (Thing thing : {Thing::Fifo, Thing::Folder}) {
        testsupport::TempDir dir;
        // The name must be the one Make uses, or the obstacle would land beside the saved file.
        engine::AtomicFile file(dir / "input");
        ASSERT_TRUE(file.Write(R"({"v":1})"));
        ASSERT_TRUE(file.Write(R"({"v":2})"));
        // The path has to be free first, since mkfifo fails on an existing name.
        fs::remove(file.Path());
        Make(dir, thing);
        testsupport::LogCapture log;

        std::string seen;
        // Accepts any text, so FromBackup can only come from the kind of file at the path, not
        // from its content.
        auto status = file.Read([&seen](const std::string& text, std::string&) {
            seen = text;
            return true;
        });

        EXPECT_EQ(status, engine::AtomicFile::ReadStatus::FromBackup);
        EXPECT_EQ(seen, R"({"v":1})");
        EXPECT_TRUE(log.Contains(file.Path().string(), spdlog::level::warn));
        EXPECT_TRUE(log.Contains("not a regular file", spdlog::level::warn));
        // symlink_status looks at the path itself, so even a dangling link would count as still
        // there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file.Path())));
        // The next write publishes a regular file again, and keeps the good backup.
        ASSERT_TRUE(file.Write(R"({"v":3})"));
        EXPECT_EQ(ReadText(file.Path()), R"({"v":3})");
        EXPECT_EQ(ReadText(file.BackupPath()), R"({"v":1})");
    }
}

// Here no read comes first to move the FIFO aside, so Write itself has to deal with it.
TEST(SavedFileReadingTest, AFifoInPlaceOfAFileBeingWrittenIsReplacedAndNotBackedUp) {
    testsupport::TempDir dir;
    engine::AtomicFile file(dir / "input");
    ASSERT_TRUE(file.Write(R"({"v":1})"));
    ASSERT_TRUE(file.Write(R"({"v":2})"));
    fs::remove(file.Path());
    ASSERT_EQ(::mkfifo(file.Path().c_str(), 0600), 0);

    ASSERT_TRUE(file.Write(R"({"v":3})"));

    EXPECT_TRUE(fs::is_regular_file(file.Path()));
    EXPECT_EQ(ReadText(file.Path()), R"({"v":3})");
    EXPECT_TRUE(fs::is_regular_file(file.BackupPath()));
    // v 2 went with the removed file. The backup stays at v 1 because the FIFO must not take its
    // place, which would lose the last good version.
    EXPECT_EQ(ReadText(file.BackupPath()), R"({"v":1})");
}

}  // namespace
