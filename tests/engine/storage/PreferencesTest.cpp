/*
 * Checks that Preferences keeps int values in memory until Save, recovers them from a backup and
 * erases them fully, and that DataFolder picks the right root folder. The preference tests open
 * the same path again to play the next run of the program. The folder tests change environment
 * variables through ScopedEnv, which puts them back at the end of its scope because they are
 * shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Preferences.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Preferences;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // Each call builds a new object on the same path and writer, so values can pass from one to
    // the next only through the file.
    Preferences Open() { return Preferences(path, writer); }

    testsupport::TempDir dir;
    fs::path path = dir / Preferences::DEFAULT_FILE_NAME;
    // A DirectWriter lets the tests look at the files right after Save, with no Flush.
    std::shared_ptr<engine::FileWriter> writer = std::make_shared<engine::DirectWriter>();
};

TEST_F(PreferencesTest, ValuesReachTheFileOnlyOnSaveAndReadBackInTheNextRun) {
    {
        Preferences prefs = Open();
        EXPECT_EQ(prefs.GetInt("coin_count", 5), 5);
        // Asking with a default of 5 must not create the key.
        EXPECT_FALSE(prefs.HasKey("coin_count"));
        prefs.SetInt("vibration", 1);
        prefs.SetInt("coin_count", -7);
        EXPECT_FALSE(fs::exists(path));
        prefs.Save();
    }
    // The text is compared exactly: keys come out in alphabetical order, though "vibration" was
    // set first.
    EXPECT_EQ(ReadText(path), R"({"coin_count":-7,"vibration":1})");

    Preferences next = Open();
    EXPECT_TRUE(next.HasKey("vibration"));
    EXPECT_EQ(next.GetInt("coin_count", 0), -7);
    next.DeleteKey("coin_count");
    next.Save();
    EXPECT_EQ(ReadText(path), R"({"vibration":1})");
}

TEST_F(PreferencesTest, DeleteAllErasesTheKeysAndTheFileWithItsBackup) {
    Preferences prefs = Open();
    prefs.SetInt("a", 1);
    prefs.Save();
    // The second save creates the backup; without it the deletion of the backup would go untested.
    prefs.SetInt("a", 2);
    prefs.Save();
    ASSERT_TRUE(fs::exists(engine::AtomicFile(path).BackupPath()));

    prefs.DeleteAll();

    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(engine::AtomicFile(path).BackupPath()));
    // A backup left behind would be read in place of the missing file and bring the key back.
    EXPECT_FALSE(Open().HasKey("a"));
}

TEST_F(PreferencesTest, AFileWithAValueThatIsNoIntIsDamagedAndTheBackupIsUsed) {
    {
        Preferences prefs = Open();
        prefs.SetInt("key_count", 2);
        prefs.Save();
        prefs.SetInt("key_count", 3);
        prefs.Save();
    }
    // The number in quotes is not converted. One bad value makes the whole file count as damaged,
    // so 2 comes from the backup.
    WriteText(path, R"({"key_count":"3"})");
    testsupport::LogCapture log;

    Preferences prefs = Open();
    EXPECT_EQ(prefs.GetInt("key_count", 0), 2);
    EXPECT_TRUE(log.Contains(path.string(), spdlog::level::warn));
    EXPECT_EQ(ReadText(engine::AtomicFile(path).CorruptPath()), R"({"key_count":"3"})");

    // The recovered values are written back at the next save.
    prefs.Save();
    EXPECT_EQ(ReadText(path), R"({"key_count":2})");
}

// Sets a variable, or unsets it when value is null, and restores the earlier state on destruction.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // runs.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set, which differs from being set to an
        // empty text.
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataFolderTest, TheCommandLineFolderWinsOverThePlatformFolder) {
    // Both variables are set, so "/saves" below can only win by taking precedence.
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    ScopedEnv home("HOME", "/home/player");

    EXPECT_EQ(engine::DataFolder::FromOption("/saves").File("preferences.json"),
              fs::path("/saves/preferences.json"));
    EXPECT_TRUE(engine::DataFolder::FromOption("relative/saves").Root().is_absolute());
    EXPECT_EQ(engine::DataFolder::FromOption("").Root(), fs::path("/xdg/data/rinkrelay"));
}

TEST(DataFolderTest, APlatformFolderWithoutAnAbsoluteXdgPathIsUnderHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(engine::DataFolder::PlatformDefault().Root(),
                  fs::path("/home/player/.local/share/rinkrelay"));
    }
    // A relative value is ignored rather than resolved against the working folder, so the result
    // is the same as with the variable unset.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(engine::DataFolder::PlatformDefault().Root(), fs::path("/home/player/.local/share/rinkrelay"));
}

}  // namespace
