#pragma once

// VantoEngine.UI.BaseMeshEffect: the base of the components that rewrite the mesh their game object's
// graphic has just built (shadows, outlines), before it goes to the canvas renderer. Enabling, disabling
// or animating an effect dirties the graphic's vertices, so the next canvas rebuild runs or skips it.
// Main thread only.

#include "ScriptingAPI/Graphics/Mesh.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/Graphics/Graphic.h"

namespace VantoEngine::UI
{
class VertexHelper;

class BaseMeshEffect : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BaseMeshEffect)
public:
    // The graphic on the same game object, fetched again when the cached one is gone; may be none.
    Graphic* get_graphic();

    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;

    // The legacy mesh path: the mesh through a temporary vertex helper, disposed also when the
    // modification raises.
    virtual void ModifyMesh(Mesh* mesh);
    // Abstract for the managed class; the C++ body exists only because the runtime constructs this type.
    virtual void ModifyMesh(VertexHelper*) {}

    Graphic* m_Graphic = nullptr;

protected:
    void SetGraphicVerticesDirty();
};
} // namespace VantoEngine::UI
