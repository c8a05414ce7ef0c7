#pragma once

// VantoEngine.UI.Graphic: the base of everything the library draws. It holds one element's colour,
// material and raycast flag, caches its canvas, canvas renderer and rectangle transform, and tracks what
// is out of date with two dirty flags: marking itself dirty queues it in the canvas rebuild registry, and
// its rebuild (phase BeforeRender, skipped while its renderer is culled) builds the mesh in the shared
// vertex helper, lets the mesh modifiers on its object rewrite it and hands it to the renderer, then
// pushes the material (passed through the material modifiers) and texture. An enabled graphic is
// registered under its canvas in CanvasGraphicRegistry, which the graphic raycaster reads; Raycast is the
// raycaster's per-graphic veto. Colour fades run on a colour tween runner and change only the renderer's
// tint. Main thread only.
//
// Dirty flags are set only while the graphic is active; OnEnable dirties everything again.

#include <cstdint>

#include "ScriptingAPI/Events/EventCall.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Core/Rebuildable.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/Tweens/ColorTween.h"
#include "UILibrary/Tweens/TweenRunner.h"

namespace VantoEngine::UI
{
class VertexHelper;

// The name of the mesh every graphic builds into.
inline constexpr const char* kGraphicWorkerMeshName = "UI Worker Mesh";

class Graphic : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Graphic)
public:
    using Listener = EventAction<>;

    // The managed constructor: the colour tween runner, bound to this graphic as its coroutine host.
    void Construct();

    virtual Color get_color();
    // A colour that differs in any channel dirties the vertices.
    virtual void set_color(Color value);
    virtual bool get_raycastTarget();
    virtual void set_raycastTarget(bool value);
    // SetLayoutDirty, SetVerticesDirty, SetMaterialDirty.
    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual Material* get_defaultMaterial();
    // The own material while it is set and alive, else the default.
    virtual Material* get_material();
    virtual void set_material(Material* value);
    // `material` passed through every material modifier on the object, in component order.
    virtual Material* get_materialForRendering();
    virtual Texture* get_mainTexture();
    // IRebuildable.
    virtual void Rebuild(CanvasUpdatePhase phase);
    virtual void LayoutRebuildComplete() {}
    virtual void GraphicRebuildComplete() {}
    virtual void UpdateMaterial();
    virtual void UpdateGeometry();
    virtual void OnPopulateMesh(Mesh* mesh);
    // The default quad over the pixel-aligned rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper* helper);
    virtual void SnapToNativeSize() {}
    // False when this graphic is not active or a raycast filter on it or above it rejects the point; the
    // walk up stops after a canvas that overrides sorting.
    virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera);
    virtual void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    // Fades the renderer's tint (not `color`): nothing without a renderer or with neither part chosen; a
    // target the tint already has only stops the running fade.
    virtual void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    virtual void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // The canvas renderer's absolute depth; -1 when it is not drawn.
    int32_t get_depth();
    RectTransform* get_rectTransform();
    Canvas* get_canvas();
    CanvasRenderer* get_canvasRenderer();
    bool get_usesLegacyMeshPath() { return m_UsesLegacyMeshPath; }
    void set_usesLegacyMeshPath(bool value) { m_UsesLegacyMeshPath = value; }
    // The nearest active and enabled canvas on this object or above it; when there are canvases but none
    // is enabled the cache keeps what it had.
    void FindCanvas();
    // The rectangle, pixel-adjusted under a pixel-perfect screen-space canvas with a scale factor.
    Rect GetPixelAlignedRect();
    Vector2 PixelAlignPoint(Vector2 point);
    void AddLayoutDirtyListener(Listener* action);
    void RemoveLayoutDirtyListener(Listener* action);
    void AddVerticesDirtyListener(Listener* action);
    void RemoveVerticesDirtyListener(Listener* action);
    void AddMaterialDirtyListener(Listener* action);
    void RemoveMaterialDirtyListener(Listener* action);
    static Color ColorFromAlpha(float alpha) { return Color{0.0f, 0.0f, 0.0f, alpha}; }

    static Material* get_defaultUIMaterial();
    static Mesh* get_workerMesh();
    static VertexHelper* get_sharedVertexHelper();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    void OnCanvasHierarchyChanged() override;

    Material* m_Material = nullptr;
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_RaycastTarget = true;
    RectTransform* m_RectTransform = nullptr;
    CanvasRenderer* m_CanvasRenderer = nullptr;
    Canvas* m_Canvas = nullptr;
    bool m_VerticesDirty = false;
    bool m_MaterialDirty = false;
    Listener* m_LayoutDirtyListeners = nullptr;
    Listener* m_VerticesDirtyListeners = nullptr;
    Listener* m_MaterialDirtyListeners = nullptr;
    TweenRunner<ColorTween>* m_ColorTweenRunner = nullptr;
    bool m_UsesLegacyMeshPath = true;

    // Collector roots.
    static Material* s_DefaultUIMaterial;
    static Texture2D* s_WhiteTexture;
    static Mesh* s_WorkerMesh;
    static VertexHelper* s_SharedVertexHelper;

private:
    void GenerateMesh();
    void GenerateMeshLegacy();
    bool PixelAligns();
};
} // namespace VantoEngine::UI
