#pragma once

// VantoEngine.UI.ClipMath: the rectangle a list of rectangle masks clips to together.

#include "ScriptingAPI/Math/Rect.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
class RectMask2D;

class ClipMath final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ClipMath)
public:
    // The intersection of the masks' canvas rectangles; the zero rectangle and `validRect` false for no
    // masks or an intersection without area.
    static Rect FindCullAndClipRect(scriptrt::List<RectMask2D*>* rectMaskParents, bool* validRect);
    // The zero rectangle when they do not meet; rectangles that only touch give a zero-size one.
    static Rect IntersectRects(Rect a, Rect b);
};
} // namespace VantoEngine::UI
