#pragma once

// VantoEngine.UI.PositionAsUV1: copies each vertex's x and y into its second uv channel, for shaders that
// need the local position.

#include "UILibrary/Effects/BaseMeshEffect.h"

namespace VantoEngine::UI
{
class PositionAsUV1 : public BaseMeshEffect
{
    SCRIPTRT_MANAGED_CLASS(PositionAsUV1)
public:
    void ModifyMesh(VertexHelper* helper) override;
    using BaseMeshEffect::ModifyMesh;
};
} // namespace VantoEngine::UI
