/*
 * Covers the static holder of the SDK: where the application key comes from, and how Init installs
 * and starts an SDK that Reset later drops. Both the installed SDK and the environment are shared
 * by the whole process, so the fixture resets the first after each test and a scoped object
 * restores the second.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "sdk/StandInSdk.h"
#include "sdk/VelorApp.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using game::VelorApp;

namespace {

// Sets RINKRELAY_APP_KEY (or clears it) for one test and puts the old value back afterwards.
class ScopedAppKeyEnvironment {
public:
    explicit ScopedAppKeyEnvironment(const char* value) {
        // Copied into a string because the pointer from getenv may stop being valid once the
        // variable is changed below. An unset variable leaves _old empty, which is distinct from
        // one set to "".
        if (const char* old = std::getenv(VelorApp::APP_KEY_ENVIRONMENT)) _old = old;
        if (value)
            setenv(VelorApp::APP_KEY_ENVIRONMENT, value, 1);
        else
            unsetenv(VelorApp::APP_KEY_ENVIRONMENT);
    }
    ~ScopedAppKeyEnvironment() {
        if (_old)
            setenv(VelorApp::APP_KEY_ENVIRONMENT, _old->c_str(), 1);
        else
            unsetenv(VelorApp::APP_KEY_ENVIRONMENT);
    }

private:
    std::optional<std::string> _old;
};

class VelorAppTest : public ::testing::Test {
protected:
    void TearDown() override { VelorApp::Reset(); }
};

}  // namespace

TEST_F(VelorAppTest, TheApplicationKeyComesFromTheSettingElseTheEnvironmentElseNothing) {
    {
        // Cleared explicitly, so a key set in the shell that runs the tests cannot change the
        // result.
        ScopedAppKeyEnvironment env(nullptr);
        EXPECT_EQ(VelorApp::ResolveAppKey(), "");
        EXPECT_EQ(VelorApp::ResolveAppKey("fromcfg"), "fromcfg");
    }
    {
        ScopedAppKeyEnvironment env("fromenv");
        EXPECT_EQ(VelorApp::ResolveAppKey(), "fromenv");
        // An empty setting counts as no setting and falls through to the environment.
        EXPECT_EQ(VelorApp::ResolveAppKey(""), "fromenv");
        EXPECT_EQ(VelorApp::ResolveAppKey("fromcfg"), "fromcfg");
    }
}

TEST_F(VelorAppTest, InitStartsTheSdkWithTheKeyFromTheEnvironmentWithoutLoggingIt) {
    ScopedAppKeyEnvironment env("envsecret");
    testsupport::LogCapture log;
    testsupport::TempDir data;
    sdk::StandInSettings settings;
    settings.dataDir = data.Path();
    settings.contentDir = data.Path();
    // The test keeps its own reference, so it can compare addresses and wait on the SDK directly.
    auto standIn = std::make_shared<sdk::StandInSdk>(settings);

    EXPECT_FALSE(VelorApp::HasSdk());
    EXPECT_THROW(VelorApp::Sdk(), std::logic_error);
    VelorApp::Init(standIn, VelorApp::ResolveAppKey());
    EXPECT_EQ(&VelorApp::Sdk(), standIn.get());
    EXPECT_TRUE(standIn->WaitUntilInitialized(std::chrono::seconds(5)));

    EXPECT_TRUE(log.Contains("application key set"));
    for (const auto& message : log.Messages())
        EXPECT_EQ(message.find("envsecret"), std::string::npos) << message;

    // TearDown resets again after this, so Reset must also work with no SDK installed.
    VelorApp::Reset();
    EXPECT_FALSE(VelorApp::HasSdk());
    EXPECT_THROW(VelorApp::Sdk(), std::logic_error);
}
