#include "UILibrary/Masking/ClipMath.h"

#include <algorithm>

#include "UILibrary/Masking/RectMask2D.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
Rect ClipMath::FindCullAndClipRect(scriptrt::List<RectMask2D*>* rectMaskParents, bool* validRect)
{
    if (rectMaskParents->Count() == 0)
    {
        *validRect = false;
        return Rect{};
    }
    Rect r = (*rectMaskParents)[0]->get_canvasRect();
    for (int32_t i = 0; i < rectMaskParents->Count(); ++i)
        r = IntersectRects(r, (*rectMaskParents)[i]->get_canvasRect());
    if (r.m_Width <= 0.0f || r.m_Height <= 0.0f)
    {
        *validRect = false;
        return Rect{};
    }
    *validRect = true;
    return Rect::New(r.get_xMin(), r.get_yMin(), r.get_xMax() - r.get_xMin(), r.get_yMax() - r.get_yMin());
}

Rect ClipMath::IntersectRects(Rect a, Rect b)
{
    const float xMin = std::max(a.m_XMin, b.m_XMin);
    const float xMax = std::min(a.m_XMin + a.m_Width, b.m_XMin + b.m_Width);
    const float yMin = std::max(a.m_YMin, b.m_YMin);
    const float yMax = std::min(a.m_YMin + a.m_Height, b.m_YMin + b.m_Height);
    if (xMax >= xMin && yMax >= yMin)
        return Rect::New(xMin, yMin, xMax - xMin, yMax - yMin);
    return Rect{};
}

SCRIPTRT_CLASS(ClipMath, kUIAssembly, kUINamespace, "ClipMath", scriptrt::ManagedObject)
{
    using Self = ClipMath;
    c.Abstract().Sealed();
    // FindCullAndClipRect answers through an out parameter, which registration does not take: C++ only.
    c.AddMethod<&Self::IntersectRects>("IntersectRects");
}
} // namespace VantoEngine::UI
