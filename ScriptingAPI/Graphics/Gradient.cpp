/*
 * Binds a managed gradient object to the engine's own gradient through internal calls that are
 * identified by signature strings. New allocates the object and then runs Construct, in which the
 * engine attaches its native data; evaluation and key changes hand the whole object to the engine,
 * and finalising has the engine release that data. The two blocks at the end describe the types to
 * the script runtime.
 */
#include "ScriptingAPI/Graphics/Gradient.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(Gradient*)> s_GradientInit("VantoEngine.Gradient::Init()");
const Binding::InternalCall<void(Gradient*)> s_GradientCleanup("VantoEngine.Gradient::Cleanup()");
const Binding::InternalCall<void(Gradient*, float, Color*)>
    s_GradientEvaluate("VantoEngine.Gradient::INTERNAL_CALL_Evaluate(VantoEngine.Gradient,System.Single,"
                       "VantoEngine.Color&)");
const Binding::InternalCall<void(Gradient*, scriptrt::TypedArray<GradientColorKey>*)>
    s_GradientSetColorKeys("VantoEngine.Gradient::set_colorKeys(VantoEngine.GradientColorKey[])");
} // namespace

Gradient* Gradient::New()
{
    auto* gradient = static_cast<Gradient*>(scriptrt::ObjectNew(StaticClass()));
    if (gradient == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a gradient.");
    // Nothing on this side assigns m_Ptr: the engine's Init call fills it, so the object must not
    // be evaluated before Construct has run.
    gradient->Construct();
    return gradient;
}

void Gradient::Construct()
{
    s_GradientInit(this);
}

// A failed clean-up still lets the root finaliser run, and is then raised again.
void Gradient::Finalize()
{
    try
    {
        s_GradientCleanup(this);
    }
    catch (...)
    {
        ManagedObject::Finalize();
        throw;
    }
    ManagedObject::Finalize();
}

Color Gradient::Evaluate(float time)
{
    // The engine returns the colour through this pointer, so the local must outlive the call.
    Color color{};
    s_GradientEvaluate(this, time, &color);
    return color;
}

void Gradient::set_colorKeys(scriptrt::TypedArray<GradientColorKey>* value)
{
    s_GradientSetColorKeys(this, value);
}

SCRIPTRT_VALUE_TYPE(GradientColorKey, "VantoEngine.dll", "VantoEngine", "GradientColorKey")
{
    c.AddField("color", &GradientColorKey::color);
    c.AddField("time", &GradientColorKey::time);
}

SCRIPTRT_CLASS(Gradient, "VantoEngine.dll", "VantoEngine", "Gradient", scriptrt::ManagedObject)
{
    c.Sealed();
    c.Finalizer();
    // Registered as private, although the C++ member is public.
    c.AddField("m_Ptr", &Gradient::m_Ptr, scriptrt::kFieldPrivate);
    c.AddMethod<&Gradient::Construct>(".ctor");
    c.AddMethod<&Gradient::Evaluate>("Evaluate");
    c.AddMethod<&Gradient::set_colorKeys>("set_colorKeys");
}
} // namespace VantoEngine
