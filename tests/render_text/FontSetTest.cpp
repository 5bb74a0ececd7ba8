/*
 * Checks where the text and emoji fonts are looked up and what a layout contains when one or both
 * cannot be used. The tests fill temporary folders with symlinks to installed fonts, with junk
 * files or with nothing, and switch to them through UseFontDir, which also resets the text system
 * so that the fonts are searched again. Whether a quad is coloured tells which font drew it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "render_text/TextFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace texttest;

namespace {

// The tests depend on both fonts being installed at these exact paths; the links below would
// otherwise point to nothing.
const std::filesystem::path DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::filesystem::path NOTO = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

class FontSetTest : public TextFixture {
protected:
    testsupport::TempDir dir;
    std::filesystem::path Folder(const std::string& name) {
        auto folder = dir / name;
        std::filesystem::create_directories(folder);
        return folder;
    }
};

TEST_F(FontSetTest, AMissingFontFolderIsLoggedOnceAndTextLaysOutToNothing) {
    testsupport::LogCapture log;
    UseFontDir(Folder("empty").string());
    TextLayout first = LayoutText("7\U0001F600", Style(TextAlignment::Center));
    TextLayout second = LayoutText("7\U0001F600", Style(TextAlignment::Center));
    EXPECT_TRUE(first.quads.empty());
    EXPECT_TRUE(second.quads.empty());
    EXPECT_EQ(first.size, Vec2(0, 0));
    int textWarnings = 0, emojiWarnings = 0;
    // A message adds 1 to the count of the font file it names, so a second layout that warned
    // again would show up as 2.
    for (const auto& m : log.Messages(spdlog::level::warn)) {
        textWarnings += m.find(TEXT_FONT_FILE) != std::string::npos;
        emojiWarnings += m.find(EMOJI_FONT_FILE) != std::string::npos;
    }
    EXPECT_EQ(textWarnings, 1);
    EXPECT_EQ(emojiWarnings, 1);
}

TEST_F(FontSetTest, AnUnreadableTextFontLeavesOnlyTheEmoji) {
    testsupport::LogCapture log;
    auto folder = Folder("broken");
    std::ofstream(folder / TEXT_FONT_FILE) << "not a font";
    std::filesystem::create_symlink(NOTO, folder / EMOJI_FONT_FILE);
    UseFontDir(folder.string());
    // Makes sure the count below means something: if the emoji font had an "A", the letter would
    // be drawn from there and give a second quad.
    ASSERT_EQ(TextSystem::Get().Fonts().Emoji().GlyphIndex('A'), 0u);
    TextLayout layout = LayoutText("A\U0001F600", Style(TextAlignment::Center));
    ASSERT_EQ(layout.quads.size(), 1u);
    EXPECT_TRUE(layout.quads[0].colored);
    EXPECT_TRUE(log.Contains((folder / TEXT_FONT_FILE).string(), spdlog::level::warn));
    EXPECT_TRUE(log.Contains("cannot be read", spdlog::level::warn));
}

TEST_F(FontSetTest, WithoutTheEmojiFontPicturesFallBackToTheTextFont) {
    auto folder = Folder("text-only");
    std::filesystem::create_symlink(DEJAVU, folder / TEXT_FONT_FILE);
    UseFontDir(folder.string());
    TextLayout layout = LayoutText("A\U0001F600", Style(TextAlignment::Center));
    ASSERT_EQ(layout.quads.size(), 2u);  // DejaVu draws this face in black and white
    EXPECT_FALSE(layout.quads[0].colored);
    EXPECT_FALSE(layout.quads[1].colored);
}

TEST_F(FontSetTest, EachFontIsTakenFromTheFirstFolderOfTheListThatHasIt) {
    auto texts = Folder("texts"), emoji = Folder("emoji"), decoy = Folder("decoy");
    std::filesystem::create_symlink(DEJAVU, texts / TEXT_FONT_FILE);
    std::filesystem::create_symlink(NOTO, emoji / EMOJI_FONT_FILE);
    std::ofstream(decoy / EMOJI_FONT_FILE) << "later in the list: never opened";
    // Colons separate the folders, and each font is searched for on its own: the first folder has
    // no emoji file, so that search moves on to the second and ends before the third.
    UseFontDir(texts.string() + ":" + emoji.string() + ":" + decoy.string());
    const FontSet& fonts = TextSystem::Get().Fonts();
    EXPECT_EQ(fonts.Text().Path(), texts / TEXT_FONT_FILE);
    EXPECT_EQ(fonts.Emoji().Path(), emoji / EMOJI_FONT_FILE);
    TextLayout layout = LayoutText("A\U0001F600", Style(TextAlignment::Center));
    ASSERT_EQ(layout.quads.size(), 2u);
    EXPECT_TRUE(layout.quads[1].colored);
}

TEST_F(FontSetTest, WithoutTheSettingTheSystemFoldersAreUsed) {
    // SetUp has removed the environment variable, so this is the built-in list, in search order.
    const auto folders = FontSet::FontFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], DEJAVU.parent_path());
    EXPECT_EQ(folders[1], NOTO.parent_path());
    EXPECT_EQ(TextSystem::Get().Fonts().Text().Path(), DEJAVU);
    EXPECT_EQ(TextSystem::Get().Fonts().Emoji().Path(), NOTO);
}

}  // namespace
