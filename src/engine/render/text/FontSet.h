#pragma once
// FontSet: the text font and the colour emoji font that backs it, and the choice of face for
// each code point.
//
// The files are DejaVuSans-Bold.ttf and NotoColorEmoji.ttf, looked up in
// /usr/share/fonts/truetype/dejavu and /usr/share/fonts/truetype/noto (the Debian packages
// fonts-dejavu-core and fonts-noto-color-emoji). The environment setting RINKRELAY_FONT_DIR
// replaces that folder list: one folder holding either file or both, or several separated by
// ':'; each file is taken from the first folder that has it.
//
// A font that is missing or that FreeType cannot read is logged once, by name, when the set
// loads, and the set works without it: text then lays out with the other face's glyphs only,
// or to nothing. Nothing here throws.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/text/FontFace.h"

namespace engine {

inline constexpr const char* TEXT_FONT_FILE = "DejaVuSans-Bold.ttf";
inline constexpr const char* EMOJI_FONT_FILE = "NotoColorEmoji.ttf";
inline constexpr const char* FONT_DIR_ENVIRONMENT = "RINKRELAY_FONT_DIR";

// Which face of the set a glyph comes from.
enum class FontSlot : std::uint8_t { Text = 0, Emoji = 1 };

// A glyph of the set: its face and its index there.
struct FontGlyph {
    FontSlot slot = FontSlot::Text;
    std::uint32_t index = 0;
    bool found = false;  // false: no face of the set can draw anything for the code point
};

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The folders searched, from RINKRELAY_FONT_DIR or the defaults.
    static std::vector<std::filesystem::path> FontFolders();
    // Loads both faces from FontFolders(), logging a missing or unreadable file.
    void Load();

    const FontFace& Face(FontSlot slot) const { return slot == FontSlot::Text ? _text : _emoji; }
    const FontFace& Text() const { return _text; }
    const FontFace& Emoji() const { return _emoji; }
    bool AnyLoaded() const { return _text.Loaded() || _emoji.Loaded(); }
    // The face whose line metrics a text uses: the text face, else the emoji face.
    const FontFace* Primary() const;

    // The glyph that draws `codePoint`. Code points shown as pictures by default (emoticons,
    // pictographs, flags...) and any code point followed by U+FE0F come from the emoji face
    // when it has them; everything else from the text face first. A code point no face has
    // gets the text face's missing-glyph box.
    FontGlyph Choose(char32_t codePoint, bool emojiRequested) const;

private:
    struct LibraryDeleter {
        void operator()(FT_LibraryRec_* library) const;
    };
    // Declared first: the faces are closed before the library that opened them.
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> _library;
    FontFace _text;
    FontFace _emoji;
};

// Whether a code point is drawn as a picture by default (roughly Unicode's Emoji_Presentation).
bool IsEmojiPresentation(char32_t codePoint);

}  // namespace engine
