#include "engine/ui/NineSlice.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/SessionState.h"
#include "engine/data/Assets.h"
#include "engine/render/PngFile.h"

namespace engine::ui {

namespace {

// The atlas is filled shelf by shelf, left to right: the pictures are few and small (frames of
// buttons and cards), so the simplest packing wastes little.
struct Library {
    std::unordered_map<std::string, std::unique_ptr<SlicedPicture>> pictures;  // nullptr: cannot be drawn
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

Library& Lib() {
    static Library library;
    return library;
}

const SessionState::Member sliceState("SliceLibrary", SessionState::Stage::Engine, [] { SliceLibrary::Clear(); });

// Finds room for a picture of `w` x `h` (a pixel of clear space around it, so the filtering at
// its edges never reads a neighbour); false when the atlas is full.
bool Place(Library& lib, int w, int h, int& x, int& y) {
    const int pw = w + 2, ph = h + 2;
    if (pw > SliceLibrary::ATLAS_WIDTH) return false;
    if (lib.shelfX + pw > SliceLibrary::ATLAS_WIDTH) {
        lib.shelfY += lib.shelfHeight;
        lib.shelfX = 0;
        lib.shelfHeight = 0;
    }
    if (lib.shelfY + ph > SliceLibrary::ATLAS_HEIGHT) return false;
    x = lib.shelfX + 1;
    y = lib.shelfY + 1;
    lib.shelfX += pw;
    lib.shelfHeight = std::max(lib.shelfHeight, ph);
    return true;
}

}  // namespace

const SlicedPicture* SliceLibrary::Get(const std::string& path) {
    Library& lib = Lib();
    if (auto it = lib.pictures.find(path); it != lib.pictures.end()) return it->second.get();
    std::unique_ptr<SlicedPicture> picture;
    std::string why;
    const std::filesystem::path file = Assets::Get().ContentRoot() / "resources" / (path + ".png");
    std::error_code error;
    int w = 0, h = 0, x = 0, y = 0;
    std::vector<std::uint8_t> rgba;
    if (!IsSafeResourcePath(path)) {
        why = "is no resource path";
    } else if (!std::filesystem::exists(file, error)) {
        why = "is not in the content";
    } else if (!ReadPng(file, w, h, rgba, why)) {
        // `why` says what is wrong with the file
    } else if (w <= 0 || h <= 0 || !Place(lib, w, h, x, y)) {
        why = fmt::format("({} x {}) does not fit the interface's picture atlas", w, h);
    } else {
        if (lib.pixels.empty()) lib.pixels.assign(static_cast<std::size_t>(ATLAS_WIDTH) * ATLAS_HEIGHT * 4, 0);
        // The file's rows run top to bottom, the atlas's bottom to top.
        for (int row = 0; row < h; ++row) {
            const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(row) * w * 4;
            const int atlasRow = y + (h - 1 - row);
            std::copy(from, from + static_cast<std::size_t>(w) * 4,
                      lib.pixels.data() + (static_cast<std::size_t>(atlasRow) * ATLAS_WIDTH + x) * 4);
        }
        // The clear ring around it repeats its outermost pixels, so the filtering at its outer
        // edge reads the picture's own colour, not the transparent gap.
        auto pixel = [&](int px, int py) { return lib.pixels.data() + (static_cast<std::size_t>(py) * ATLAS_WIDTH + px) * 4; };
        for (int row = y; row < y + h; ++row) {
            std::copy(pixel(x, row), pixel(x, row) + 4, pixel(x - 1, row));
            std::copy(pixel(x + w - 1, row), pixel(x + w - 1, row) + 4, pixel(x + w, row));
        }
        for (int column = x - 1; column <= x + w; ++column) {
            std::copy(pixel(column, y), pixel(column, y) + 4, pixel(column, y - 1));
            std::copy(pixel(column, y + h - 1), pixel(column, y + h - 1) + 4, pixel(column, y + h));
        }
        ++lib.version;
        picture = std::make_unique<SlicedPicture>();
        picture->width = w;
        picture->height = h;
        picture->uvMin = {static_cast<float>(x) / ATLAS_WIDTH, static_cast<float>(y) / ATLAS_HEIGHT};
        picture->uvMax = {static_cast<float>(x + w) / ATLAS_WIDTH, static_cast<float>(y + h) / ATLAS_HEIGHT};
    }
    if (!picture) spdlog::warn("nine-slice picture '{}' {}; its image shows its plain colour", path, why);
    return lib.pictures.emplace(path, std::move(picture)).first->second.get();
}

const std::vector<std::uint8_t>& SliceLibrary::AtlasPixels() { return Lib().pixels; }
std::uint64_t SliceLibrary::AtlasVersion() { return Lib().version; }

void SliceLibrary::Clear() {
    Library& lib = Lib();
    lib.pictures.clear();
    lib.pixels.clear();
    lib.shelfX = lib.shelfY = lib.shelfHeight = 0;
    ++lib.version;  // whatever the GPU holds is stale
}

}  // namespace engine::ui
