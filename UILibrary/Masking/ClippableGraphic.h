#pragma once

// VantoEngine.UI.ClippableGraphic: a graphic that stencil masks and rectangle masks above it cut (images,
// raw images and texts derive from it). As a material modifier it draws with the stencil material of its
// mask depth, shared through StencilMaterialCache and released when it is disabled or its depth changes;
// the depth is recomputed only when a mask above announces a change. As a clip target it joins the
// nearest rect mask above it, which gives its renderer a clip rectangle and culls it (raising
// onCullStateChanged and dirtying its vertices) when it lies wholly outside. With maskable off it is
// neither masked nor clipped. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UILibrary/Graphics/Graphic.h"

namespace VantoEngine::UI
{
class RectMask2D;

// VantoEngine.UI.ClippableGraphic.CullStateChangedEvent: raised with the new cull state.
class CullStateChangedEvent final : public CallbackEvent<bool>
{
    SCRIPTRT_MANAGED_CLASS(CullStateChangedEvent)
public:
    static CullStateChangedEvent* New() { return NewCallbackEvent<CullStateChangedEvent>(); }
};

class ClippableGraphic : public Graphic
{
    SCRIPTRT_MANAGED_CLASS(ClippableGraphic)
public:
    // The managed constructor: the event and the corner scratch, then the graphic's.
    void Construct();

    bool get_maskable() { return m_Maskable; }
    void set_maskable(bool value);
    CullStateChangedEvent* get_onCullStateChanged() { return m_OnCullStateChanged; }
    void set_onCullStateChanged(CullStateChangedEvent* value) { m_OnCullStateChanged = value; }

    // IMaterialModifier.
    virtual Material* GetModifiedMaterial(Material* baseMaterial);
    // IClipTarget: culled when the rectangle is not valid or misses this graphic; only for a renderer that
    // moved since it was drawn.
    virtual void Cull(Rect clipRect, bool validRect);
    virtual void SetClipRect(Rect clipRect, bool validRect);
    virtual void RecalculateClipping();
    // IStencilMaskable.
    virtual void RecalculateMasking();

    // Joins the nearest active rect mask above (when maskable and active), leaving the old one.
    void UpdateClipParent();
    void UpdateCull(bool cull);
    // The graphic's rectangle in its root canvas's space.
    Rect get_rootCanvasRect();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

    bool m_ShouldRecalculateStencil = true;
    Material* m_MaskMaterial = nullptr;
    RectMask2D* m_ParentMask = nullptr;
    bool m_Maskable = true;
    CullStateChangedEvent* m_OnCullStateChanged = nullptr;
    int32_t m_StencilValue = 0;
    scriptrt::TypedArray<Vector3>* m_Corners = nullptr;

private:
    bool HasActiveMaskOnSelf();
    void NotifyIfMask();
};
} // namespace VantoEngine::UI
