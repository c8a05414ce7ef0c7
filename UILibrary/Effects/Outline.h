#pragma once

// VantoEngine.UI.Outline: four shadows of the graphic's mesh, offset diagonally in the four directions
// ((+x, +y), (+x, -y), (-x, +y), (-x, -y)), under the mesh itself: five times the vertices.

#include "UILibrary/Effects/Shadow.h"

namespace VantoEngine::UI
{
class Outline : public Shadow
{
    SCRIPTRT_MANAGED_CLASS(Outline)
public:
    void ModifyMesh(VertexHelper* helper) override;
    using Shadow::ModifyMesh;
};
} // namespace VantoEngine::UI
