/*
 * Checks that a write through AtomicFile replaces the file as a whole and keeps the previous
 * version as a backup, and that a read falls back to that backup when the main file is damaged or
 * gone. The fixture gives each test its own temporary folder and one AtomicFile in it, while
 * Reader supplies the parser that decides whether the bytes count as good. Tests create bad states
 * with WriteText or the before-rename hook, then compare the main, backup, temp and corrupt paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonFields.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::AtomicFile;
using Status = engine::AtomicFile::ReadStatus;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

// A record of one int field "v", read strictly, as the game's records are.
struct Reader {
    // Stays -1 until a parse succeeds, which shows a test that no text was accepted.
    int value = -1;
    // The returned function captures this, so the Reader must outlive every use of it.
    AtomicFile::Parser Parser() {
        return [this](const std::string& text, std::string& why) {
            nlohmann::json object;
            if (!engine::JsonFields::ParseObject(text, object, why)) return false;
            int v = 0;
            auto it = object.find("v");
            if (it == object.end() || !engine::JsonFields::AsInt(*it, v)) {
                why = "no int \"v\"";
                return false;
            }
            // Assigned only after both checks, so a rejected text leaves the earlier value alone.
            value = v;
            return true;
        };
    }
};

class AtomicFileTest : public ::testing::Test {
protected:
    // The hook is static and outlives the fixture. If an ASSERT leaves a test early while its hook
    // returns false, the writes of later tests would fail too.
    void TearDown() override { AtomicFile::SetBeforeRenameHookForTests(nullptr); }

    testsupport::TempDir dir;
    fs::path path = dir / "Record.tmp";
    // Members are initialised in declaration order, and file needs path, which in turn needs dir.
    AtomicFile file{path};
};

TEST_F(AtomicFileTest, WriteReplacesTheContentAndKeepsThePreviousAsBackup) {
    ASSERT_TRUE(file.Write(R"({"v":1})"));
    EXPECT_FALSE(fs::exists(file.BackupPath()));  // Nothing to back up the first time.
    ASSERT_TRUE(file.Write(R"({"v":2})"));
    // The third write moves the backup on from v 1 to v 2: it holds the version just before the
    // current one, not the first.
    ASSERT_TRUE(file.Write(R"({"v":3})"));

    EXPECT_EQ(ReadText(path), R"({"v":3})");
    EXPECT_EQ(ReadText(file.BackupPath()), R"({"v":2})");
    EXPECT_FALSE(fs::exists(file.TempPath()));
    Reader r;
    EXPECT_EQ(file.Read(r.Parser()), Status::Ok);
    EXPECT_EQ(r.value, 3);
}

TEST_F(AtomicFileTest, WriteCreatesTheDataFolderOnDemand) {
    AtomicFile nested(dir / "a" / "b" / "prefs.json");
    ASSERT_TRUE(nested.Write("{}"));
    EXPECT_EQ(ReadText(nested.Path()), "{}");
}

TEST_F(AtomicFileTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    ASSERT_TRUE(file.Write(R"({"v":1})"));
    ASSERT_TRUE(file.Write(R"({"v":2})"));
    fs::path seen;
    AtomicFile::SetBeforeRenameHookForTests([&seen](const fs::path& p) {
        seen = p;
        return false;  // The power goes here.
    });

    EXPECT_FALSE(file.Write(R"({"v":3})"));

    // The hook is given the final path, not the temp path.
    EXPECT_EQ(seen, path);
    EXPECT_EQ(ReadText(path), R"({"v":2})");
    // The backup has not moved on to v 2, so an interrupted write costs neither of the two good
    // versions.
    EXPECT_EQ(ReadText(file.BackupPath()), R"({"v":1})");
    EXPECT_EQ(ReadText(file.TempPath()), R"({"v":3})");  // What a crash leaves behind.

    // The next run reads the old content, and its first write goes through over the leftover.
    AtomicFile::SetBeforeRenameHookForTests(nullptr);
    Reader r;
    EXPECT_EQ(file.Read(r.Parser()), Status::Ok);
    EXPECT_EQ(r.value, 2);
    ASSERT_TRUE(file.Write(R"({"v":4})"));
    EXPECT_EQ(ReadText(path), R"({"v":4})");
    EXPECT_EQ(ReadText(file.BackupPath()), R"({"v":2})");
    EXPECT_FALSE(fs::exists(file.TempPath()));
}

struct DamageCase {
    const char* name;
    const char* bytes;
};

// Joins the fixture with the parameter interface, so the damage cases share its folder, file and
// TearDown.
class AtomicFileDamageTest : public AtomicFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(AtomicFileDamageTest, ADamagedFileIsKeptAsideNamedInAWarningAndItsBackupRead) {
    // Two writes put v 1 in the backup and v 2 in the main file. Damaging the main file must
    // therefore give 1 on reading, not 2.
    ASSERT_TRUE(file.Write(R"({"v":1})"));
    ASSERT_TRUE(file.Write(R"({"v":2})"));
    WriteText(path, GetParam().bytes);

    testsupport::LogCapture log;
    Reader r;
    EXPECT_EQ(file.Read(r.Parser()), Status::FromBackup);

    EXPECT_EQ(r.value, 1);
    EXPECT_EQ(ReadText(file.CorruptPath()), GetParam().bytes);
    // The damaged file is moved, not copied. With nothing left at the path, the write of v 5 below
    // has nothing to back up, and v 1 survives.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(log.Contains(path.string(), spdlog::level::warn));
    EXPECT_TRUE(log.Contains(file.CorruptPath().string(), spdlog::level::warn));

    // The damaged version is not what the next write backs up.
    ASSERT_TRUE(file.Write(R"({"v":5})"));
    EXPECT_EQ(ReadText(file.BackupPath()), R"({"v":1})");
}

// The cases fail at different depths of the parser: "[1,2]" is valid JSON but no object, while the
// text value "two" passes ParseObject and is refused by AsInt. The names become part of the test
// names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Damage, AtomicFileDamageTest,
                         ::testing::Values(DamageCase{"Empty", ""}, DamageCase{"Truncated", R"({"v":)"},
                                           DamageCase{"NotJson", "\x01\x02garbage"},
                                           DamageCase{"NotAnObject", "[1,2]"},
                                           DamageCase{"WrongType", R"({"v":"two"})"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AtomicFileTest, ADamagedFileWithoutUsableBackupStartsFromDefaults) {
    WriteText(path, "{");
    WriteText(file.BackupPath(), "");
    testsupport::LogCapture log;
    Reader r;

    // Damaged is reported only when the backup is refused as well; the caller then keeps its
    // defaults, here -1.
    EXPECT_EQ(file.Read(r.Parser()), Status::Damaged);

    EXPECT_EQ(r.value, -1);
    EXPECT_EQ(ReadText(file.CorruptPath()), "{");
    EXPECT_TRUE(log.Contains(file.BackupPath().string(), spdlog::level::warn));
    EXPECT_TRUE(log.Contains("starting from the defaults", spdlog::level::warn));
}

TEST_F(AtomicFileTest, AMissingFileIsNotAnErrorButItsBackupIsRead) {
    testsupport::LogCapture log;
    Reader r;
    // With neither file nor backup, as on a first run, the read gives no warning.
    EXPECT_EQ(file.Read(r.Parser()), Status::Missing);
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());

    // A file moved aside in an earlier run, with the backup still there.
    WriteText(file.BackupPath(), R"({"v":7})");
    EXPECT_EQ(file.Read(r.Parser()), Status::FromBackup);
    EXPECT_EQ(r.value, 7);
}

TEST_F(AtomicFileTest, RemoveDeletesTheFileItsBackupAndALeftoverTemp) {
    ASSERT_TRUE(file.Write(R"({"v":1})"));
    ASSERT_TRUE(file.Write(R"({"v":2})"));
    // A successful write leaves no temp file, so the leftover is made by hand.
    WriteText(file.TempPath(), "left by a crash");

    EXPECT_TRUE(file.Remove());

    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(file.BackupPath()));
    EXPECT_FALSE(fs::exists(file.TempPath()));
    Reader r;
    EXPECT_EQ(file.Read(r.Parser()), Status::Missing);
    EXPECT_TRUE(file.Remove());  // Removing nothing is fine.
}

TEST_F(AtomicFileTest, AFailedWriteReportsFailureAndKeepsTheOldContent) {
    ASSERT_TRUE(file.Write(R"({"v":1})"));
    // A folder at that path stops even a user whom permission bits would not hold back.
    fs::create_directory(file.TempPath());  // The temp file cannot be created.
    testsupport::LogCapture log;

    EXPECT_FALSE(file.Write(R"({"v":2})"));

    EXPECT_EQ(ReadText(path), R"({"v":1})");
    EXPECT_TRUE(log.Contains(file.TempPath().string(), spdlog::level::warn));
}

}  // namespace
