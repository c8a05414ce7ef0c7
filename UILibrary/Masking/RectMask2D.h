#pragma once

// VantoEngine.UI.RectMask2D: a clip region that cuts the graphics below it to its rectangle without the
// stencil buffer. Once a frame (between the layout and the graphic phases) it intersects its canvas
// rectangle with those of the enabled rect masks above it (up to a canvas that overrides sorting), gives
// its targets the result as their renderers' clip rectangle when it changed, and culls the targets that
// lie wholly outside it. Without a canvas above it its rectangle has no area and everything it clips is
// culled. Main thread only.

#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/IndexedSet.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/Masking/CanvasRectCalculator.h"
#include "UILibrary/Masking/MaskingInterfaces.h"

namespace VantoEngine::UI
{
class RectMask2D final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RectMask2D)
public:
    void Construct();

    // Its rectangle in the root-most enabled canvas's space; the zero rectangle without a canvas.
    Rect get_canvasRect();
    RectTransform* get_rectTransform();
    // True while not active; else whether the point lies in the rectangle.
    bool AcceptsRaycastAt(Vector2 point, Camera* camera);
    // IClipRegion: once a frame.
    void ApplyClipping();
    // Nothing for null.
    void AddClipTarget(scriptrt::ManagedObject* clipTarget);
    // Nothing for null; the target's clipping is switched off.
    void RemoveClipTarget(scriptrt::ManagedObject* clipTarget);

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

    CanvasRectCalculator* m_CornerCalculator = nullptr;
    RectTransform* m_RectTransform = nullptr;
    IndexedSet<IClipTarget>* m_ClipTargets = nullptr;
    bool m_RecalculateClipRegions = false;
    scriptrt::List<RectMask2D*>* m_ClipRegions = nullptr;
    Rect m_LastClipRect{};
    bool m_LastValidity = false;
    bool m_ForceClip = false;
};
} // namespace VantoEngine::UI
