#pragma once
// EntityDraw: the instanced path for the default entity world's drawn entities (RenderMesh with
// a Position). The crowd's thousands of viewers and shadows are no scene objects: they are
// gathered here straight from the entity pools into one batch per mesh and shading, the colour
// of each instance taken from its own material, so a full stand costs a couple of draws however
// many viewers it seats. Entities outside the view (their bounding sphere) are left out, a
// whole block at a time for those in a culling block (CullGroup: a stand's seats).
namespace engine {

struct DrawList;

// Appends the entities' batches (opaque) and their instances to `out`, whose view and
// projection are set.
void AppendEntityBatches(DrawList& out);

}  // namespace engine
