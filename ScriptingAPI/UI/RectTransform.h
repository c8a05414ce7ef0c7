#pragma once

// VantoEngine.RectTransform: the transform of a canvas element, placed by two anchors relative to its
// parent's rectangle, a pivot, an anchored position and a size delta. The engine computes the
// rectangle; the scripting side adds the offset, corner, edge and size arithmetic over the properties,
// and the static reapplyDrivenProperties event the engine raises by name.

#include <cstdint>

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class RectTransform final : public Transform
{
    SCRIPTRT_MANAGED_CLASS(RectTransform)
public:
    // RectTransform.Edge: left and bottom are the parent's minimum sides, right and top its maximum.
    enum class Edge : int32_t
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };
    // RectTransform.Axis.
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };
    // RectTransform.ReapplyDrivenProperties(RectTransform driven).
    class ReapplyDrivenProperties final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(ReapplyDrivenProperties)
    };

    Rect get_rect(); // in the transform's own space, as the engine computes it
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);

    // The anchored position from x and y, then the local z.
    void SetAnchoredPositionAndDepth(Vector3 value);
    // Move the lower-left or upper-right corner relative to the anchors, keeping the other.
    void set_offsetMin(Vector2 value);
    void set_offsetMax(Vector2 value);
    // Fill elements 0 to 3 clockwise from the lower left (local, or through TransformPoint); an array
    // null or shorter than 4 logs an error and is left as it was.
    void GetLocalCorners(scriptrt::TypedArray<Vector3>* fourCornersArray);
    void GetWorldCorners(scriptrt::TypedArray<Vector3>* fourCornersArray);
    // Anchors both to the edge, then size and inset from it along the edge's axis.
    void SetInsetAndSizeFromEdge(Edge edge, float inset, float size);
    // The size along the axis with the anchors kept, against the parent rectangle's size.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Safe from any thread.
    static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    // The engine's entry: runs the handlers, in the order they subscribed, with the driven transform.
    static void SendReapplyDrivenProperties(RectTransform* driven);

private:
    // The parent rectangle's size; (0, 0) without a live parent that is exactly a RectTransform.
    Vector2 GetParentSize();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::RectTransform::Edge)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::RectTransform::Axis)
