#include <gtest/gtest.h>

#include <string>

#include "engine/ContentNames.h"

using engine::IsSafeContentName;

TEST(ContentNamesTest, PlainNamesAreSafe) {
    for (const char* name : {"level_0010", "coins_level_0130", "boss_level_0001", "Player00", "level 10",
                             "a.b", ".hidden", "level_0010.scene"})
        EXPECT_TRUE(IsSafeContentName(name)) << name;
}

TEST(ContentNamesTest, NamesThatCouldLeaveTheContentFolderAreRefused) {
    for (const char* name :
         {"../level_0010", "levels/level_0010", "/etc/passwd", "..", "level..0010", "..\\secret",
          "sub\\level", "\\\\server\\share", "C:level", "c:\\x", "level/", "", "."})
        EXPECT_FALSE(IsSafeContentName(name)) << '"' << name << '"';
    // A NUL would end the path early in the C library: "level\0/../x" must not pass as "level".
    EXPECT_FALSE(IsSafeContentName(std::string("level\0x", 7)));
}
