/*
 * Holds the part of the runner that does not depend on the tween type: host checks, and starting
 * and stopping the coroutine. A typed start calls HasHost, StopTween and HostIsActive in that
 * order, and reaches Schedule only on an active host.
 */
#include "UILibrary/Tweens/TweenRunner.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::UI
{
namespace
{
void TweenRunnerBody(scriptrt::ClassBuilder& c, scriptrt::Class*)
{
    c.AddField("m_Host", &TweenRunnerBase::m_Host, scriptrt::kFieldPrivate);
    c.AddField("m_Running", scriptrt::CoreClass("System.Collections", "IEnumerator"),
               static_cast<uint32_t>(scriptrt::OffsetOf(&TweenRunnerBase::m_Running)), scriptrt::kFieldPrivate,
               nullptr);
    c.AddMethod<&TweenRunnerBase::BindHost>("BindHost");
    c.AddMethod<&TweenRunnerBase::StopTween>("StopTween");
}
} // namespace

scriptrt::Class* TweenRunnerDefinition()
{
    // Built on the first call, whether that comes from the registrar or from a typed runner's
    // StaticClass.
    static scriptrt::Class* const s_Definition = MakeUIGenericDefinition(
        "TweenRunner", sizeof(TweenRunnerBase), &scriptrt::ConstructObject<TweenRunnerBase>, &TweenRunnerBody);
    return s_Definition;
}
const scriptrt::ClassRegistrar s_TweenRunnerRegistrar(&TweenRunnerDefinition);

void TweenRunnerBase::StopTween()
{
    if (m_Running == nullptr)
        return;
    if (m_Host == nullptr)
        RaiseNullReference();
    m_Host->StopCoroutine(m_Running);
    m_Running = nullptr;
}

bool TweenRunnerBase::HasHost()
{
    // A destroyed host can still be a non-null pointer, so a null test would not do.
    if (IsAlive(m_Host))
        return true;
    Debug::LogWarning(scriptrt::StringNew(kTweenRunnerNoHost));
    return false;
}

bool TweenRunnerBase::HostIsActive()
{
    // Needs a live host, so HasHost must have passed first.
    return m_Host->get_gameObject()->get_activeInHierarchy();
}

void TweenRunnerBase::Schedule(scriptrt::ManagedObject* enumerator)
{
    // Stored before the start because the first step runs inside StartCoroutine: a listener that
    // stops or replaces the tween must find this enumerator here.
    m_Running = enumerator;
    m_Host->StartCoroutine(enumerator);
}
} // namespace VantoEngine::UI
