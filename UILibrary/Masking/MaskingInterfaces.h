#pragma once

// What masks ask of the graphics below them. VantoEngine.UI.IStencilMaskable: recompute the stencil depth
// (a stencil mask above changed). VantoEngine.UI.IClipTarget: a graphic a rectangle mask clips, told its
// clip rectangle and whether it lies wholly outside.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
// An implementing class registers `RecalculateMasking()`.
struct IStencilMaskable
{
    SCRIPTRT_MANAGED_CLASS(IStencilMaskable)
public:
    static void CallRecalculateMasking(scriptrt::ManagedObject* target);
};

// An implementing class registers, in this order, `get_gameObject()`, `RecalculateClipping()`,
// `get_rectTransform()`, `Cull(Rect, bool)` and `SetClipRect(Rect, bool)`.
struct IClipTarget
{
    SCRIPTRT_MANAGED_CLASS(IClipTarget)
public:
    static GameObject* CallGameObject(scriptrt::ManagedObject* target);
    static void CallRecalculateClipping(scriptrt::ManagedObject* target);
    static RectTransform* CallRectTransform(scriptrt::ManagedObject* target);
    static void CallCull(scriptrt::ManagedObject* target, Rect clipRect, bool validRect);
    static void CallSetClipRect(scriptrt::ManagedObject* target, Rect clipRect, bool validRect);
};
} // namespace VantoEngine::UI
