#pragma once
// World text on the GPU's terms: every enabled TextMesh laid out into glyph quads in world space,
// appended to the frame's draw list.
namespace engine {

struct DrawList;

void AppendWorldText(DrawList& out);

}  // namespace engine
