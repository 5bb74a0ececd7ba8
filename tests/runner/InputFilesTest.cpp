/*
 * Hands paths that are not readable regular files of acceptable size to both script loaders and to
 * the session's remote configuration, and expects a refusal that names the path and the reason.
 * One table drives all three tests, and MakeBadInput turns each entry into a path. A FIFO without
 * a writer would block a plain open, and a device such as /dev/zero never ends, so a loader must
 * look at the kind of file before reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/stat.h>

#include "runner/GameSession.h"
#include "runner/PressScript.h"
#include "runner/TapScript.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct BadInput {
    const char* name;
    const char* why;  // A part of the message, after the file's name.
};

// Makes `name` in `dir` as the kind of thing it names; system devices are used as they are.
fs::path MakeBadInput(const testsupport::TempDir& dir, const std::string& name) {
    if (name == "fifo") {
        fs::path p = dir / "input.fifo";
        // The owner may read and write it, so the refusal cannot be down to permissions.
        EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
        return p;
    }
    if (name == "folder") {
        fs::create_directory(dir / "input.d");
        return dir / "input.d";
    }
    if (name == "huge") {
        fs::path p = dir / "huge.txt";
        // One byte over the limit, the smallest size that must be refused.
        testsupport::WriteText(p, std::string(runner::TapScript::MAX_FILE_BYTES + 1, '1'));
        return p;
    }
    if (name == "missing") return dir / "missing.txt";
    // Other names are taken as devices: "zero" becomes /dev/zero. A new kind of input needs its
    // own branch above.
    return "/dev/" + name;
}

const BadInput BAD_INPUTS[] = {{"fifo", "a FIFO, not a regular file"},
                               {"zero", "a character device"},
                               {"urandom", "a character device"},
                               {"folder", "a folder"},
                               {"huge", "larger than 4 MB"},
                               {"missing", "no such file"}};

TEST(InputFilesTest, ATapsFileThatIsNoRegularFileIsRefusedAtOnceNamingTheFile) {
    for (const BadInput& bad : BAD_INPUTS) {
        testsupport::TempDir dir;
        fs::path path = MakeBadInput(dir, bad.name);
        runner::TapScript taps;
        std::string why;

        EXPECT_FALSE(taps.Load(path, why)) << bad.name;

        EXPECT_NE(why.find(path.string()), std::string::npos) << why;
        EXPECT_NE(why.find(bad.why), std::string::npos) << why;
    }
}

TEST(InputFilesTest, APressesFileThatIsNoRegularFileIsRefusedAtOnceNamingTheFile) {
    // MakeBadInput sizes the huge file by TapScript's limit, so the shared table only fits this
    // loader while both limits are equal.
    static_assert(runner::PressScript::MAX_FILE_BYTES == runner::TapScript::MAX_FILE_BYTES);
    for (const BadInput& bad : BAD_INPUTS) {
        testsupport::TempDir dir;
        fs::path path = MakeBadInput(dir, bad.name);
        runner::PressScript presses;
        std::string why;

        EXPECT_FALSE(presses.Load(path, why)) << bad.name;

        EXPECT_NE(why.find(path.string()), std::string::npos) << why;
        EXPECT_NE(why.find(bad.why), std::string::npos) << why;
    }
}

// The session stops before anything else is set up, with a message that names the file;
// the program prints it and exits instead of hanging or playing with the defaults.
TEST(InputFilesTest, ARemoteConfigurationThatCannotBeReadStopsTheSessionNamingTheFile) {
    for (const BadInput& bad : BAD_INPUTS) {
        testsupport::TempDir dir;
        runner::SessionSettings settings;
        // A folder that does not exist yet, so finding it afterwards would show that the session
        // had begun its setup.
        settings.dataDir = dir / "data";
        settings.remoteConfig = MakeBadInput(dir, bad.name);
        // Stays empty if the constructor does not throw, and then the search for the path fails
        // the test.
        std::string message;
        try {
            runner::GameSession session(settings);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(settings.remoteConfig.string()), std::string::npos) << bad.name << ": " << message;
        // The session words a missing file differently from the script loaders; the other reasons
        // are shared.
        std::string why = std::string(bad.name) == "missing" ? "does not exist" : bad.why;
        EXPECT_NE(message.find(why), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(dir / "data")) << bad.name;
    }
}

}  // namespace
