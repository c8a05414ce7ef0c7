#pragma once

// A light band of the given width just outside the rectangle of its object's graphic: four strips added to
// the graphic's own mesh, meeting at the corners and never under it, so a panel fading through its canvas
// group shows what lies behind it and not the band.

#include "ScriptingAPI/Math/Color.h"
#include "UILibrary/Effects/BaseMeshEffect.h"

namespace Game
{
class WindowEdge : public VantoEngine::UI::BaseMeshEffect
{
    SCRIPTRT_MANAGED_CLASS(WindowEdge)
public:
    // Scene data.
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    float width = 0.0f;

    void Set(VantoEngine::Color edgeColour, float edgeWidth);
    void ModifyMesh(VantoEngine::UI::VertexHelper* helper) override;
    using BaseMeshEffect::ModifyMesh;
};
} // namespace Game
