/*
 * Finds and opens a text face and an emoji face, then decides for each code point which of them
 * draws it. The constructor starts FreeType, Load searches the folders and fills the two faces,
 * and Choose and Primary read the result. Failures are logged rather than returned: a face that
 * did not open stays unloaded, reports glyph 0 for everything, and so drops out of the choice.
 */
#include "engine/render/text/FontSet.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <spdlog/spdlog.h>

namespace engine {

namespace {

const char* const DEFAULT_FONT_FOLDERS[] = {"/usr/share/fonts/truetype/dejavu",
                                            "/usr/share/fonts/truetype/noto"};

std::string FolderList(const std::vector<std::filesystem::path>& folders) {
    std::string list;
    for (const auto& folder : folders) list += (list.empty() ? "" : ", ") + folder.string();
    return list;
}

void LoadFace(FT_Library library, FontFace& face, const char* file,
              const std::vector<std::filesystem::path>& folders) {
    // Folder order is priority. The first regular file with the name ends the search even if
    // FreeType rejects it, so a later folder's copy is not tried.
    for (const auto& folder : folders) {
        const std::filesystem::path path = folder / file;
        std::error_code ec;
        // The error_code overload keeps a missing or unreadable folder from throwing; it simply
        // counts as not found.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string error;
        if (!face.Load(library, path, error))
            spdlog::warn("Font {} cannot be read ({}); text is drawn without it", path.string(), error);
        return;
    }
    spdlog::warn("Font {} not found in {}; text is drawn without it", file, FolderList(folders));
}

}  // namespace

void FontSet::LibraryDeleter::operator()(FT_LibraryRec_* library) const { FT_Done_FreeType(library); }

FontSet::FontSet() {
    FT_Library library = nullptr;
    if (FT_Error e = FT_Init_FreeType(&library)) {
        spdlog::error("FreeType cannot start (error {}); no text is drawn", e);
        // The library pointer stays null, which makes Load return at once and leaves both faces
        // unloaded.
        return;
    }
    _library.reset(library);
}

FontSet::~FontSet() = default;

std::vector<std::filesystem::path> FontSet::FontFolders() {
    std::vector<std::filesystem::path> folders;
    const char* setting = std::getenv(FONT_DIR_ENVIRONMENT);
    if (setting && *setting) {
        std::string_view rest = setting;
        // Splits at colons and skips empty parts: "/a::/b" gives /a and /b. Without a colon left,
        // substr takes the whole remainder and the loop ends.
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            std::string_view folder = rest.substr(0, colon);
            if (!folder.empty()) folders.emplace_back(std::string(folder));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // Also reached when the setting holds nothing but colons, so the list returned is never empty.
    if (folders.empty())
        for (const char* folder : DEFAULT_FONT_FOLDERS) folders.emplace_back(folder);
    return folders;
}

void FontSet::Load() {
    if (!_library) return;
    const auto folders = FontFolders();
    LoadFace(_library.get(), _text, TEXT_FONT_FILE, folders);
    LoadFace(_library.get(), _emoji, EMOJI_FONT_FILE, folders);
}

const FontFace* FontSet::Primary() const {
    if (_text.Loaded()) return &_text;
    if (_emoji.Loaded()) return &_emoji;
    return nullptr;
}

// Tries the faces in order of preference, relying on index 0 meaning "no glyph", which an unloaded
// face also returns. U+1F600 goes to the emoji face first and falls back to the text face; a plain
// letter asks the text face first.
FontGlyph FontSet::Choose(char32_t codePoint, bool emojiRequested) const {
    if (emojiRequested || IsEmojiPresentation(codePoint)) {
        if (std::uint32_t index = _emoji.GlyphIndex(codePoint)) return {FontSlot::Emoji, index, true};
    }
    if (std::uint32_t index = _text.GlyphIndex(codePoint)) return {FontSlot::Text, index, true};
    // Catches code points outside the picture ranges that the text face lacks; for the others it
    // repeats a lookup that has already failed.
    if (std::uint32_t index = _emoji.GlyphIndex(codePoint)) return {FontSlot::Emoji, index, true};
    if (_text.Loaded()) return {FontSlot::Text, 0, true};  // the missing-glyph box
    // The default has found = false: no glyph was found and there is no text face to supply a box.
    return {};
}

bool IsEmojiPresentation(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    // The blocks of pictures, and the few older symbols that default to pictures too; the text
    // font also has some of these (DejaVu draws U+1F600 in black and white), hence the list.
    static constexpr Range RANGES[] = {
        {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
        {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
        {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
        {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
        {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
        {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
        {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F251}, {0x1F300, 0x1F64F},
        {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    };
    // Both ends are inclusive. U+231B matches the first range, while U+2764 falls between U+2757
    // and U+2795, so it is a picture only on request.
    for (const Range& r : RANGES)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

}  // namespace engine
