#pragma once

// VantoEngine.UI.CanvasRectCalculator: a rectangle transform's rectangle in a canvas's local space, with
// the corner arrays kept so that the per-frame clipping allocates nothing.

#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
class CanvasRectCalculator final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CanvasRectCalculator)
public:
    static CanvasRectCalculator* New();
    // The zero rectangle for a canvas that is null or gone.
    Rect GetCanvasRect(RectTransform* t, Canvas* c);

    scriptrt::TypedArray<Vector3>* m_WorldCorners = nullptr;
    scriptrt::TypedArray<Vector3>* m_CanvasCorners = nullptr;
};

// The rectangle from corner 0 (bottom left) to corner 2 (top right) of `t`'s world corners, each taken into
// `space`'s local space when a space is given. `corners` holds four vectors.
Rect CornersRect(RectTransform* t, Transform* space, scriptrt::TypedArray<Vector3>* corners);
} // namespace VantoEngine::UI
