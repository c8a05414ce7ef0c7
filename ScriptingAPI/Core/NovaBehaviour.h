#pragma once

// VantoEngine.NovaBehaviour: the base class of every scripted behaviour. All its state lives in the
// native behaviour: delayed calls of the behaviour's own methods by name, coroutines, and the
// immediate-mode GUI layout switch. Every method forwards to its native unchanged.

#include "ScriptingAPI/Core/Behaviour.h"

namespace VantoEngine
{
class Coroutine;

class NovaBehaviour : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(NovaBehaviour)
public:
    void Invoke(scriptrt::String* methodName, float time);
    void InvokeRepeating(scriptrt::String* methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(scriptrt::String* methodName);
    bool IsInvoking();
    bool IsInvoking(scriptrt::String* methodName);

    // `routine` is an enumerator (System.Collections.IEnumerator), such as a scriptrt::Enumerator.
    Coroutine* StartCoroutine(scriptrt::ManagedObject* routine);
    Coroutine* StartCoroutine_Auto(scriptrt::ManagedObject* routine);
    Coroutine* StartCoroutine(scriptrt::String* methodName, scriptrt::ManagedObject* value);
    Coroutine* StartCoroutine(scriptrt::String* methodName);
    void StopCoroutine(scriptrt::String* methodName);
    void StopCoroutine(scriptrt::ManagedObject* routine);
    void StopCoroutine(Coroutine* routine);
    void StopAllCoroutines();

    bool get_useGUILayout();
    void set_useGUILayout(bool value);

    // Logs the message as Debug.Log does.
    static void print(scriptrt::ManagedObject* message);
};
} // namespace VantoEngine
