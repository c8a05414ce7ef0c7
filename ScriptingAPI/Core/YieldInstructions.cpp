#include "ScriptingAPI/Core/YieldInstructions.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
WaitForSeconds* WaitForSeconds::New(float seconds)
{
    auto* wait = static_cast<WaitForSeconds*>(scriptrt::ObjectNew(StaticClass()));
    if (wait != nullptr)
        wait->Construct(seconds);
    return wait;
}

WaitForFixedUpdate* WaitForFixedUpdate::New()
{
    return static_cast<WaitForFixedUpdate*>(scriptrt::ObjectNew(StaticClass()));
}

WaitForEndOfFrame* WaitForEndOfFrame::New()
{
    return static_cast<WaitForEndOfFrame*>(scriptrt::ObjectNew(StaticClass()));
}

SCRIPTRT_CLASS(YieldInstruction, "VantoEngine.dll", "VantoEngine", "YieldInstruction", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(WaitForSeconds, "VantoEngine.dll", "VantoEngine", "WaitForSeconds", YieldInstruction)
{
    c.Sealed();
    c.AddField("m_Seconds", &WaitForSeconds::m_Seconds, scriptrt::kFieldPrivate);
    c.AddMethod<&WaitForSeconds::Construct>(".ctor");
}

SCRIPTRT_CLASS(WaitForFixedUpdate, "VantoEngine.dll", "VantoEngine", "WaitForFixedUpdate", YieldInstruction)
{
    c.Sealed();
}

SCRIPTRT_CLASS(WaitForEndOfFrame, "VantoEngine.dll", "VantoEngine", "WaitForEndOfFrame", YieldInstruction)
{
    c.Sealed();
}
} // namespace VantoEngine
