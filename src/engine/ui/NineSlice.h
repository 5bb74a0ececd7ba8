#pragma once
// Nine-slice pictures: a PNG of content/resources/<path>.png drawn into an interface image of
// any size by cutting it into nine parts along its borders (Image::sliceBorder). The four
// corners keep their size, the four edges stretch along their side only and the middle fills
// the rest, so a rounded, shaded frame stays crisp on a button of any width.
//
// Every picture asked for is read once (through the content folder, with the resource path
// checks of the asset layer) and packed into one shared picture atlas, which the interface's
// single draw samples beside the glyph atlas. A missing or damaged file, or one that does not
// fit the atlas, is said once in the log; its image shows its plain colour.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::ui {

struct SlicedPicture {
    int width = 0, height = 0;  // in the picture's own pixels
    Vec2 uvMin{0, 0}, uvMax{0, 0};  // where it lies in the atlas (v up: the picture's bottom at uvMin.y)
};

class SliceLibrary {
public:
    static constexpr int ATLAS_WIDTH = 1024;
    static constexpr int ATLAS_HEIGHT = 1024;

    // The picture of `path`, or nullptr (said once per path).
    static const SlicedPicture* Get(const std::string& path);

    // The atlas: RGBA, rows bottom to top (as texture rows go); a new version whenever a picture
    // is added. Empty until the first picture.
    static const std::vector<std::uint8_t>& AtlasPixels();
    static std::uint64_t AtlasVersion();

    // Forgets every picture (a new content folder; tests).
    static void Clear();
};

}  // namespace engine::ui
