/*
 * Forwards delayed calls, coroutines and the GUI layout switch from script behaviours to the
 * engine. The instance methods pass the behaviour and their arguments to constants bound by
 * managed signature strings, and keep no state here. Only print differs: it is static and goes to
 * Debug::Log. The registration at the end exposes the methods to the runtime under their managed
 * names, where overloads share one name and differ by parameters.
 */
#include "ScriptingAPI/Core/NovaBehaviour.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::String;

// The strings list only the managed parameters; the behaviour itself is the extra first argument
// in the C++ types. The parameterless forms of CancelInvoke and IsInvoking go to engine calls with
// names of their own.
const Binding::InternalCall<void(NovaBehaviour*)>
    s_NovaBehaviourCancelInvokeAll("VantoEngine.NovaBehaviour::Internal_CancelInvokeAll()");
const Binding::InternalCall<bool(NovaBehaviour*)>
    s_NovaBehaviourIsInvokingAll("VantoEngine.NovaBehaviour::Internal_IsInvokingAll()");
const Binding::InternalCall<void(NovaBehaviour*, String*, float)>
    s_NovaBehaviourInvoke("VantoEngine.NovaBehaviour::Invoke(System.String,System.Single)");
const Binding::InternalCall<void(NovaBehaviour*, String*, float, float)> s_NovaBehaviourInvokeRepeating(
    "VantoEngine.NovaBehaviour::InvokeRepeating(System.String,System.Single,System.Single)");
const Binding::InternalCall<void(NovaBehaviour*, String*)>
    s_NovaBehaviourCancelInvoke("VantoEngine.NovaBehaviour::CancelInvoke(System.String)");
const Binding::InternalCall<bool(NovaBehaviour*, String*)>
    s_NovaBehaviourIsInvoking("VantoEngine.NovaBehaviour::IsInvoking(System.String)");
// Starting by enumerator and starting by name are separate engine calls, and stopping one
// coroutine has three: by name, by enumerator and by Coroutine handle.
const Binding::InternalCall<Coroutine*(NovaBehaviour*, ManagedObject*)> s_NovaBehaviourStartEnumerator(
    "VantoEngine.NovaBehaviour::StartCoroutine_Auto_Internal(System.Collections.IEnumerator)");
const Binding::InternalCall<Coroutine*(NovaBehaviour*, String*, ManagedObject*)>
    s_NovaBehaviourStartByName("VantoEngine.NovaBehaviour::StartCoroutine(System.String,System.Object)");
const Binding::InternalCall<void(NovaBehaviour*, String*)>
    s_NovaBehaviourStopByName("VantoEngine.NovaBehaviour::StopCoroutine(System.String)");
const Binding::InternalCall<void(NovaBehaviour*, ManagedObject*)> s_NovaBehaviourStopEnumerator(
    "VantoEngine.NovaBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)");
const Binding::InternalCall<void(NovaBehaviour*, Coroutine*)>
    s_NovaBehaviourStopHandle("VantoEngine.NovaBehaviour::StopCoroutine_Auto(VantoEngine.Coroutine)");
const Binding::InternalCall<void(NovaBehaviour*)>
    s_NovaBehaviourStopAll("VantoEngine.NovaBehaviour::StopAllCoroutines()");
const Binding::InternalCall<bool(NovaBehaviour*)>
    s_NovaBehaviourGetUseGUILayout("VantoEngine.NovaBehaviour::get_useGUILayout()");
const Binding::InternalCall<void(NovaBehaviour*, bool)>
    s_NovaBehaviourSetUseGUILayout("VantoEngine.NovaBehaviour::set_useGUILayout(System.Boolean)");

// The enumerator parameters are typed as the interface.
scriptrt::Method& TakesEnumerator(scriptrt::Method& method)
{
    // Only entry 0 is changed, so the enumerator has to be the method's first parameter. The
    // method comes in by reference, so the edit reaches the caller's entry and not a copy.
    method.parameters[0] = &scriptrt::IEnumerator::StaticClass()->byValue;
    return method;
}
} // namespace

void NovaBehaviour::Invoke(String* methodName, float time)
{
    s_NovaBehaviourInvoke(this, methodName, time);
}

void NovaBehaviour::InvokeRepeating(String* methodName, float time, float repeatRate)
{
    s_NovaBehaviourInvokeRepeating(this, methodName, time, repeatRate);
}

void NovaBehaviour::CancelInvoke()
{
    s_NovaBehaviourCancelInvokeAll(this);
}

void NovaBehaviour::CancelInvoke(String* methodName)
{
    s_NovaBehaviourCancelInvoke(this, methodName);
}

bool NovaBehaviour::IsInvoking()
{
    return s_NovaBehaviourIsInvokingAll(this);
}

bool NovaBehaviour::IsInvoking(String* methodName)
{
    return s_NovaBehaviourIsInvoking(this, methodName);
}

Coroutine* NovaBehaviour::StartCoroutine(ManagedObject* routine)
{
    return s_NovaBehaviourStartEnumerator(this, routine);
}

// Makes the same engine call as StartCoroutine with an enumerator, so the two behave alike.
Coroutine* NovaBehaviour::StartCoroutine_Auto(ManagedObject* routine)
{
    return s_NovaBehaviourStartEnumerator(this, routine);
}

Coroutine* NovaBehaviour::StartCoroutine(String* methodName, ManagedObject* value)
{
    return s_NovaBehaviourStartByName(this, methodName, value);
}

Coroutine* NovaBehaviour::StartCoroutine(String* methodName)
{
    // Leaving out the value equals passing null: this is the same engine call that the
    // two-argument form makes with a null value.
    return s_NovaBehaviourStartByName(this, methodName, nullptr);
}

void NovaBehaviour::StopCoroutine(String* methodName)
{
    s_NovaBehaviourStopByName(this, methodName);
}

// C++ picks the overload by the pointer's declared type, not by the object's class at run time. A
// handle held as a ManagedObject* would therefore go to this enumerator stop and not to the
// Coroutine one below.
void NovaBehaviour::StopCoroutine(ManagedObject* routine)
{
    s_NovaBehaviourStopEnumerator(this, routine);
}

void NovaBehaviour::StopCoroutine(Coroutine* routine)
{
    s_NovaBehaviourStopHandle(this, routine);
}

void NovaBehaviour::StopAllCoroutines()
{
    s_NovaBehaviourStopAll(this);
}

bool NovaBehaviour::get_useGUILayout()
{
    return s_NovaBehaviourGetUseGUILayout(this);
}

void NovaBehaviour::set_useGUILayout(bool value)
{
    s_NovaBehaviourSetUseGUILayout(this, value);
}

void NovaBehaviour::print(ManagedObject* message)
{
    Debug::Log(message);
}

SCRIPTRT_CLASS(NovaBehaviour, "VantoEngine.dll", "VantoEngine", "NovaBehaviour", Behaviour)
{
    using Self = NovaBehaviour;
    c.AddMethod<&Self::Invoke>("Invoke");
    c.AddMethod<&Self::InvokeRepeating>("InvokeRepeating");
    // Each cast names one overload, as &Self::CancelInvoke alone would be ambiguous. Both are
    // registered under the same managed name and told apart by their parameters.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::CancelInvoke)>("CancelInvoke");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::CancelInvoke)>("CancelInvoke");
    c.AddMethod<static_cast<bool (Self::*)()>(&Self::IsInvoking)>("IsInvoking");
    c.AddMethod<static_cast<bool (Self::*)(String*)>(&Self::IsInvoking)>("IsInvoking");
    // The C++ parameter is a plain ManagedObject*, which does not say that an enumerator is
    // expected; TakesEnumerator puts the interface into the metadata instead.
    TakesEnumerator(
        c.AddMethod<static_cast<Coroutine* (Self::*)(ManagedObject*)>(&Self::StartCoroutine)>("StartCoroutine"));
    TakesEnumerator(c.AddMethod<&Self::StartCoroutine_Auto>("StartCoroutine_Auto"));
    c.AddMethod<static_cast<Coroutine* (Self::*)(String*, ManagedObject*)>(&Self::StartCoroutine)>("StartCoroutine");
    c.AddMethod<static_cast<Coroutine* (Self::*)(String*)>(&Self::StartCoroutine)>("StartCoroutine");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::StopCoroutine)>("StopCoroutine");
    // Of the three StopCoroutine overloads only this one takes an enumerator, so the name and
    // handle forms are registered without the change.
    TakesEnumerator(c.AddMethod<static_cast<void (Self::*)(ManagedObject*)>(&Self::StopCoroutine)>("StopCoroutine"));
    c.AddMethod<static_cast<void (Self::*)(Coroutine*)>(&Self::StopCoroutine)>("StopCoroutine");
    c.AddMethod<&Self::StopAllCoroutines>("StopAllCoroutines");
    c.AddMethod<&Self::get_useGUILayout>("get_useGUILayout");
    c.AddMethod<&Self::set_useGUILayout>("set_useGUILayout");
    c.AddMethod<&Self::print>("print");
}
} // namespace VantoEngine
