#pragma once

// VantoEngine.UI.MaskHelpers: the hierarchy searches of stencil masks and rectangle masks. Every search
// uses pooled lists that go back before it answers. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
class RectMask2D;

class MaskHelpers final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MaskHelpers)
public:
    // RecalculateMasking on every stencil-maskable component below the mask's object (its own excluded).
    static void NotifyStencilStateChanged(Component* mask);
    // The nearest enabled canvas at or above t that overrides sorting, else the root-most enabled canvas;
    // its transform, or null without a canvas.
    static Transform* FindRootSortOverrideCanvas(Transform* t);
    // The enabled masks with an active graphic strictly above t, one per transform, counting up to and
    // including stopAfter; 0 when t is stopAfter.
    static int32_t GetStencilDepth(Transform* t, Transform* stopAfter);
    static bool IsDescendantOrSelf(Transform* father, Transform* child);

    // RecalculateClipping on every clip target below the mask's object (its own excluded).
    static void NotifyClipStateChanged(Component* mask);
    // The nearest active rect mask above the target (not on its own object), unless a canvas that overrides
    // sorting lies between them.
    static RectMask2D* FindRectMaskForClipTarget(scriptrt::ManagedObject* clipTarget);
    // The active rect masks at or above the clipper that clip together with it, root-most first; those
    // beyond a canvas that overrides sorting are left out.
    static void CollectRectMasksForClip(RectMask2D* clipper, scriptrt::List<RectMask2D*>* masks);
};
} // namespace VantoEngine::UI
