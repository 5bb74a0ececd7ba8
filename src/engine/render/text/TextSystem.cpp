/*
 * Keeps the one TextSystem and answers layout requests from its caches. Layout looks the text up
 * by alignment, calls Build on a miss, then converts the pixel quads to world units and their
 * atlas rects to uvs. Build fetches glyphs through GlyphFor, which rasterises each on first use
 * and adds it to the atlas. Both caches hold atlas rects, so both are emptied once the atlas's
 * clear count differs from the last one seen. Build reads the fonts directly, so Layout has to
 * call Fonts() first.
 */
#include "engine/render/text/TextSystem.h"

#include <spdlog/spdlog.h>

namespace engine {

namespace {
std::unique_ptr<TextSystem>& Instance() {
    static std::unique_ptr<TextSystem> instance;
    return instance;
}

int AlignmentIndex(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return 0;
        case TextAlignment::Right:
            return 2;
        default:
            return 1;
    }
}
}  // namespace

TextSystem::TextSystem() = default;
TextSystem::~TextSystem() = default;

TextSystem& TextSystem::Get() {
    auto& instance = Instance();
    if (!instance) instance.reset(new TextSystem());
    return *instance;
}

void TextSystem::Reset() { Instance().reset(); }

const FontSet& TextSystem::Fonts() {
    if (!_fontsLoaded) {
        // Set before loading, so a load that finds nothing or throws is not repeated on every
        // call.
        _fontsLoaded = true;
        _fonts.Load();
    }
    return _fonts;
}

void TextSystem::ForgetIfAtlasCleared() {
    if (_atlas.Clears() == _atlasClears) return;
    _atlasClears = _atlas.Clears();
    _glyphs.clear();
    for (auto& cache : _layouts) cache.clear();
}

// The returned reference lasts until the glyph map is next cleared, which a later GlyphFor call
// may do, so use it before asking for another glyph.
const TextSystem::Glyph& TextSystem::GlyphFor(FontSlot slot, std::uint32_t index) {
    ForgetIfAtlasCleared();
    // The slot fills the upper half, keeping equal indices of different faces apart: slot 1, index
    // 5 gives 0x100000005.
    const std::uint64_t key = (std::uint64_t(slot) << 32) | index;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    Glyph glyph;
    RasterGlyph raster;
    // A glyph FreeType cannot render is remembered as blank rather than tried every frame.
    if (_fonts.Face(slot).Rasterise(index, raster)) {
        glyph.advance = raster.advance;
        glyph.left = raster.left;
        glyph.top = raster.top;
        glyph.colored = raster.colored;
        if (raster.width > 0 && raster.height > 0) {
            if (auto rect = _atlas.Add(raster.width, raster.height, raster.rgba)) glyph.rect = *rect;
        }
    }
    // Adding may have started the atlas over: this glyph is placed in the new one, the rest go.
    ForgetIfAtlasCleared();
    return _glyphs.emplace(key, glyph).first->second;
}

void TextSystem::Layout(std::string_view utf8, const TextStyle& style, TextLayout& out) {
    out.quads.clear();
    out.size = {0, 0};
    out.lines = 0;
    if (!Fonts().AnyLoaded() || utf8.empty()) return;
    ForgetIfAtlasCleared();

    LayoutCache& cache = _layouts[AlignmentIndex(style.alignment)];
    PixelLayout built;
    const PixelLayout* layout = nullptr;
    if (auto it = cache.find(utf8); it != cache.end()) {
        layout = &it->second;
    } else {
        // A clear while building leaves the rects of the glyphs placed before it stale; the
        // second build places them all in the fresh atlas.
        std::uint64_t clears = _atlas.Clears();
        built = Build(utf8, style.alignment);
        if (_atlas.Clears() != clears) {
            clears = _atlas.Clears();
            built = Build(utf8, style.alignment);
        }
        // A count that moved again means the second build also cleared the atlas, so its result
        // serves this call only and is not cached.
        if (_atlas.Clears() == clears) {
            if (cache.size() >= MAX_CACHED_LAYOUTS) cache.clear();
            layout = &cache.emplace(std::string(utf8), std::move(built)).first->second;
        } else {
            spdlog::warn("Text of {} bytes has more glyphs than the atlas holds; some show wrongly",
                         utf8.size());
            layout = &built;
        }
    }

    const float scale = style.lineHeight / layout->lineHeight;
    // Read after building, since new glyphs may have grown the atlas.
    const float invWidth = 1.0f / float(_atlas.Width()), invHeight = 1.0f / float(_atlas.Height());
    out.quads.resize(layout->quads.size());
    for (std::size_t i = 0; i < layout->quads.size(); ++i) {
        const PixelQuad& q = layout->quads[i];
        TextQuad& t = out.quads[i];
        t.min = q.min * scale;
        t.max = q.max * scale;
        // The bottom edge has the larger v: a rect at y 10, 20 high, in an atlas 100 high gives
        // 0.3 here and 0.1 in uvMax.
        t.uvMin = {float(q.rect.x) * invWidth, float(q.rect.y + q.rect.height) * invHeight};
        t.uvMax = {float(q.rect.x + q.rect.width) * invWidth, float(q.rect.y) * invHeight};
        t.colored = q.colored;
    }
    out.size = layout->size * scale;
    out.lines = layout->lines;
}

}  // namespace engine
