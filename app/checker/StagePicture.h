#pragma once
// StagePicture: a stage seen from above, for designers to look over the level set. Capturing
// walks the stage and keeps what matters for play as flat shapes on the ice plane (x to the
// right, +z up the picture); drawing rasterises them:
//
//   ice           light blue, the field of the ice asset's IceFieldTag
//   camera bounds a thin grey frame
//   boards, obstacles   solid colliders filled dark, trigger volumes outlined
//   gates         red          boss   crimson
//   places        the player as a dot, the grab radius as a ring; the begin place green
//   coins yellow, keys orange, holes dark blue, teleports violet with a line to the partner
#include <string>
#include <vector>

#include "checker/Image.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace checker {

struct FlatShape {
    enum class Kind { Polygon, Circle, Line };
    Kind kind = Kind::Polygon;
    std::vector<engine::Vec2> points;  // polygon corners or the line's two ends, as (x, z)
    engine::Vec2 center{0, 0};         // circle
    float radius = 0;                  // circle, world units
    Rgba color;
    bool filled = true;
    float width = 2;                   // outline and line width, pixels
};

struct StageDrawing {
    std::vector<FlatShape> shapes;  // back to front
    engine::Vec2 min{0, 0}, max{0, 0};  // the world rectangle to show
    bool empty = true;
};

// The stage under `root` (the object carrying its Level) as it is now. With `activeOnly`, objects
// that are not active in the hierarchy are left out (a stage in play hides unpaired teleports and
// collectables that did not come up); a stage that has not been activated is drawn whole.
StageDrawing CaptureStage(const engine::SceneObject& root, bool activeOnly);

// Rasterises `drawing` at `pixelsPerUnit`, with `title` in the top-left corner. The picture is
// kept to at most `maxSide` pixels a side by lowering the scale.
Image DrawStage(const StageDrawing& drawing, const std::string& title, float pixelsPerUnit = 12, int maxSide = 1600);

// A grid of thumbnails (each fitted into `cellWidth` x `cellHeight`) labelled with their names.
struct Thumbnail {
    std::string name;
    Image image;
    bool failed = false;  // labelled in red
};
Image ContactSheet(const std::vector<Thumbnail>& stages, int cellWidth = 160, int cellHeight = 280);

}  // namespace checker
