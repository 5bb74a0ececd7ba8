/*
 * Lists a blob shadow in Renderables while it is enabled, where BuildDrawList finds it.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/Renderables.h"

namespace engine {

void BlobShadow::OnEnable() { Renderables<BlobShadow>::Add(this); }
void BlobShadow::OnDisable() { Renderables<BlobShadow>::Remove(this); }

}  // namespace engine
