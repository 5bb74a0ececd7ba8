#include "engine/render/WorldText.h"

#include "engine/render/DrawList.h"

namespace engine {

void AppendWorldText(DrawList& out) { (void)out; }

}  // namespace engine
