#pragma once
// TextSystem: the process's fonts, glyph atlas and layout cache, behind LayoutText.
//
// One instance serves every text so that all of them draw from one atlas texture. It loads the
// fonts on first use and keeps every glyph it rasterised until the atlas starts over. Main
// thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/text/FontSet.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/TextLayout.h"

namespace engine {

class TextSystem {
public:
    // The process-wide instance, made on first call.
    static TextSystem& Get();
    // Drops the instance: fonts, atlas and caches. The next Get() starts afresh and loads the
    // fonts again (reading RINKRELAY_FONT_DIR anew). References from Get() become invalid.
    static void Reset();

    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    void Layout(std::string_view utf8, const TextStyle& style, TextLayout& out);
    const GlyphAtlas& Atlas() const { return _atlas; }
    // The fonts, loaded on first call.
    const FontSet& Fonts();

    // At most this many layouts are cached per alignment; past it the cache starts over
    // (a clock that changes every second would otherwise fill it without end).
    static constexpr std::size_t MAX_CACHED_LAYOUTS = 2048;

private:
    TextSystem();

    // A glyph as the layout needs it: metrics at GLYPH_PIXEL_SIZE and its place in the atlas.
    struct Glyph {
        float advance = 0;
        int left = 0, top = 0;
        AtlasRect rect;  // empty for a blank glyph
        bool colored = false;
    };
    // A layout at GLYPH_PIXEL_SIZE, in pixels, with atlas rects instead of uvs: the size to
    // cache, since scaling to a line height and normalising by the atlas's current height
    // happen on the way out.
    struct PixelQuad {
        Vec2 min, max;
        AtlasRect rect;
        bool colored = false;
    };
    struct PixelLayout {
        std::vector<PixelQuad> quads;
        Vec2 size{0, 0};
        float lineHeight = 1;
        int lines = 0;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using LayoutCache = std::unordered_map<std::string, PixelLayout, TextHash, std::equal_to<>>;

    PixelLayout Build(std::string_view utf8, TextAlignment alignment);
    const Glyph& GlyphFor(FontSlot slot, std::uint32_t index);
    // After the atlas started over, every rect cached here is stale.
    void ForgetIfAtlasCleared();

    FontSet _fonts;
    bool _fontsLoaded = false;
    GlyphAtlas _atlas;
    std::uint64_t _atlasClears = 0;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::array<LayoutCache, 3> _layouts;  // by alignment
};

}  // namespace engine
