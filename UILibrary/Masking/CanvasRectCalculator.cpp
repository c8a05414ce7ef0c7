#include "UILibrary/Masking/CanvasRectCalculator.h"

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
CanvasRectCalculator* CanvasRectCalculator::New()
{
    auto* calculator = static_cast<CanvasRectCalculator*>(scriptrt::ObjectNew(StaticClass()));
    if (calculator == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a canvas rectangle calculator.");
    calculator->m_WorldCorners = scriptrt::NewArray<Vector3>(4);
    calculator->m_CanvasCorners = scriptrt::NewArray<Vector3>(4);
    return calculator;
}

Rect CanvasRectCalculator::GetCanvasRect(RectTransform* t, Canvas* c)
{
    if (!IsAlive(c))
        return Rect{};
    return CornersRect(t, c->get_transform(), m_WorldCorners);
}

Rect CornersRect(RectTransform* t, Transform* space, scriptrt::TypedArray<Vector3>* corners)
{
    t->GetWorldCorners(corners);
    Vector3 bottomLeft = (*corners)[0];
    Vector3 topRight = (*corners)[2];
    if (space != nullptr)
    {
        bottomLeft = space->InverseTransformPoint(bottomLeft);
        topRight = space->InverseTransformPoint(topRight);
    }
    return Rect::New(bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y);
}

SCRIPTRT_CLASS(CanvasRectCalculator, kUIAssembly, kUINamespace, "CanvasRectCalculator", scriptrt::ManagedObject)
{
    using Self = CanvasRectCalculator;
    c.Sealed();
    c.AddField("m_WorldCorners", &Self::m_WorldCorners, scriptrt::kFieldPrivate);
    c.AddField("m_CanvasCorners", &Self::m_CanvasCorners, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::GetCanvasRect>("GetCanvasRect");
}
} // namespace VantoEngine::UI
