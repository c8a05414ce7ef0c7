// Registration of the geometric value types that are not vectors (fields in their stored order).

#include "ScriptingAPI/Math/IntRange.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
// ToString is the one method registered for a ray; there is no Equals or GetHashCode entry as
// there is for Rect.
SCRIPTRT_VALUE_TYPE(Ray, "VantoEngine.dll", "VantoEngine", "Ray")
{
    c.AddMethod<&Ray::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("m_Origin", &Ray::m_Origin, scriptrt::kFieldPrivate);
    c.AddField("m_Direction", &Ray::m_Direction, scriptrt::kFieldPrivate);
}

// The stored form is the minimum corner plus a size, so the maximum edges have no field of their
// own. A negative width or height is a legal stored value.
SCRIPTRT_VALUE_TYPE(Rect, "VantoEngine.dll", "VantoEngine", "Rect")
{
    c.AddMethod<&Rect::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Rect::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Rect::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("m_XMin", &Rect::m_XMin, scriptrt::kFieldPrivate);
    c.AddField("m_YMin", &Rect::m_YMin, scriptrt::kFieldPrivate);
    c.AddField("m_Width", &Rect::m_Width, scriptrt::kFieldPrivate);
    c.AddField("m_Height", &Rect::m_Height, scriptrt::kFieldPrivate);
}

// Two private fields and no methods: the normal, then the distance.
SCRIPTRT_VALUE_TYPE(Plane, "VantoEngine.dll", "VantoEngine", "Plane")
{
    c.AddField("m_Normal", &Plane::m_Normal, scriptrt::kFieldPrivate);
    c.AddField("m_Distance", &Plane::m_Distance, scriptrt::kFieldPrivate);
}

// The fields take the default flags, unlike the private ones above. The end is computed by
// get_end, so it has no field here.
SCRIPTRT_VALUE_TYPE(IntRange, "VantoEngine.dll", "VantoEngine", "IntRange")
{
    c.AddField("start", &IntRange::start);
    c.AddField("length", &IntRange::length);
}
} // namespace VantoEngine
