/*
 * Forwards debug lines, spheres, icons and the drawing colour to the engine through bound
 * functions, then registers the methods with the script runtime. Vectors and colours arrive by
 * value and are passed on by address, so those pointers are valid only during the call.
 */
#include "ScriptingAPI/Graphics/Gizmos.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(const Vector3*, const Vector3*)>
    s_GizmosDrawLine("VantoEngine.Gizmos::INTERNAL_CALL_DrawLine(VantoEngine.Vector3&,VantoEngine.Vector3&)");
const Binding::InternalCall<void(const Vector3*, float)>
    s_GizmosDrawSphere("VantoEngine.Gizmos::INTERNAL_CALL_DrawSphere(VantoEngine.Vector3&,System.Single)");
const Binding::InternalCall<void(const Vector3*, scriptrt::String*, bool)>
    s_GizmosDrawIcon("VantoEngine.Gizmos::INTERNAL_CALL_DrawIcon(VantoEngine.Vector3&,System.String,System.Boolean)");
const Binding::InternalCall<void(const Color*)>
    s_GizmosSetColor("VantoEngine.Gizmos::INTERNAL_set_color(VantoEngine.Color&)");
} // namespace

void Gizmos::DrawLine(Vector3 from, Vector3 to)
{
    s_GizmosDrawLine(&from, &to);
}

void Gizmos::DrawSphere(Vector3 center, float radius)
{
    s_GizmosDrawSphere(&center, radius);
}

void Gizmos::DrawIcon(Vector3 center, scriptrt::String* name)
{
    // Scaling is allowed unless the caller says otherwise; both forms reach the engine through the
    // longer one.
    DrawIcon(center, name, true);
}

void Gizmos::DrawIcon(Vector3 center, scriptrt::String* name, bool allowScaling)
{
    s_GizmosDrawIcon(&center, name, allowScaling);
}

void Gizmos::set_color(Color value)
{
    // Sets the colour in the engine; no copy is kept here, and the class declares no getter.
    s_GizmosSetColor(&value);
}

SCRIPTRT_CLASS(Gizmos, "VantoEngine.dll", "VantoEngine", "Gizmos", scriptrt::ManagedObject)
{
    using Self = Gizmos;
    c.Sealed();
    c.AddMethod<&Self::DrawLine>("DrawLine");
    c.AddMethod<&Self::DrawSphere>("DrawSphere");
    // The casts choose between the two DrawIcon overloads, which share one registered name and
    // differ by the trailing bool.
    c.AddMethod<static_cast<void (*)(Vector3, scriptrt::String*)>(&Self::DrawIcon)>("DrawIcon");
    c.AddMethod<static_cast<void (*)(Vector3, scriptrt::String*, bool)>(&Self::DrawIcon)>("DrawIcon");
    c.AddMethod<&Self::set_color>("set_color");
}
} // namespace VantoEngine
