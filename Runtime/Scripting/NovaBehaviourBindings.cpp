// The natives of VantoEngine.NovaBehaviour (delayed calls, coroutines, the GUI layout flag) and of
// VantoEngine.Coroutine (its finaliser letting go of the native record).

#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingInvokes.h"

namespace
{
// A self bound to some other engine class would be used as a behaviour it is not; it reads as having
// no behaviour at all.
NovaBehaviour& RequireBehaviour(ScriptingObject* self)
{
    // Raises by itself for a null self, so the class test below has an object to read.
    Object* native = RequireNativeObject<Object>(self);
    // This call has to leave by raising, because the cast below is unchecked. A game object passed
    // as self ends here with the same empty null reference as a null self.
    if (!native->IsDerivedFrom(&TypeOf::NovaBehaviour))
        RaiseNullReferenceException(self);
    return static_cast<NovaBehaviour&>(*native);
}

// The coroutine natives accept only a live NovaBehaviour; a null or destroyed self raises the empty
// null reference first.
NovaBehaviour& RequireCoroutineOwner(ScriptingObject* self, const char* refusal)
{
    Object* native = RequireNativeObject<Object>(self);
    // An object whose instance ID is 0 is refused like one of another class. The text goes through
    // "%s" so that it is not itself read as a format.
    if (native->GetInstanceID() == 0 || !native->IsDerivedFrom(&TypeOf::NovaBehaviour))
        RaiseArgumentException("%s", refusal);
    return static_cast<NovaBehaviour&>(*native);
}

// Scripts see these two texts as the message of an ArgumentException, and the tests compare them
// character by character.
constexpr const char* kCannotStart = "Coroutines can only be started from a NovaBehaviour";
constexpr const char* kCannotStop = "Coroutines can only be stopped on a NovaBehaviour";

// ---- Delayed calls ---------------------------------------------------------------------------------------
void NovaBehaviour_Internal_CancelInvokeAll(ScriptingObject* self)
{
    ScriptingCancelAllInvokes(RequireBehaviour(self));
}

bool NovaBehaviour_Internal_IsInvokingAll(ScriptingObject* self)
{
    return ScriptingIsInvokingAny(RequireBehaviour(self));
}

void NovaBehaviour_Invoke(ScriptingObject* self, ICallString methodName, float delay)
{
    // Self is resolved before the name is converted, so a bad self raises before a copy of the
    // name exists.
    NovaBehaviour& behaviour = RequireBehaviour(self);
    // A repeat rate of 0 makes this a single call. The temporary UTF-8 copy lives to the end of
    // the statement, so the pointer is valid during the call but not after it.
    ScriptingInvoke(behaviour, methodName.ToUTF8().c_str(), delay, 0.0f);
}

void NovaBehaviour_InvokeRepeating(ScriptingObject* self, ICallString methodName, float delay, float repeatRate)
{
    NovaBehaviour& behaviour = RequireBehaviour(self);
    // The rate is passed on untested; the refusal of a rate such as -1 is raised from within this
    // call.
    ScriptingInvoke(behaviour, methodName.ToUTF8().c_str(), delay, repeatRate);
}

void NovaBehaviour_CancelInvoke(ScriptingObject* self, ICallString methodName)
{
    NovaBehaviour& behaviour = RequireBehaviour(self);
    // Cancels by method name, so calls the behaviour has pending under other names stay queued.
    ScriptingCancelInvoke(behaviour, methodName.ToUTF8().c_str());
}

bool NovaBehaviour_IsInvoking(ScriptingObject* self, ICallString methodName)
{
    NovaBehaviour& behaviour = RequireBehaviour(self);
    return ScriptingIsInvoking(behaviour, methodName.ToUTF8().c_str());
}

// ---- Coroutines ------------------------------------------------------------------------------------------
ScriptingObject* NovaBehaviour_StartCoroutine_Auto_Internal(ScriptingObject* self, ScriptingObject* enumerator)
{
    // The argument is tested before self: a null enumerator raises "(null)" even when self is
    // unusable too.
    RaiseIfNull(enumerator);
    // Null comes back when nothing could start, for instance on an inactive game object. That case
    // is logged, not raised.
    return RequireCoroutineOwner(self, kCannotStart).StartCoroutineFromEnumerator(enumerator);
}

ScriptingObject* NovaBehaviour_StartCoroutine(ScriptingObject* self, ICallString methodName, ScriptingObject* value)
{
    // Only a null string is refused here; an empty name passes on to the lookup.
    if (methodName.IsNull())
        RaiseNullException("(null)");
    NovaBehaviour& behaviour = RequireCoroutineOwner(self, kCannotStart);
    // The name is a NUL-terminated copy of its own, freed on every way out.
    const EngineString name = methodName.ToUTF8();
    // There is no record when the coroutine ended within its first step or did not start, and the
    // script then receives null.
    return WrapCoroutine(behaviour.StartCoroutineByName(name.c_str(), value));
}

void NovaBehaviour_StopCoroutine(ScriptingObject* self, ICallString methodName)
{
    // Takes the plain check, so a game object as self raises the empty null reference and not the
    // kCannotStop text.
    NovaBehaviour& behaviour = RequireBehaviour(self);
    behaviour.StopCoroutineByName(methodName.ToUTF8().c_str());
}

void NovaBehaviour_StopCoroutineViaEnumerator_Auto(ScriptingObject* self, ScriptingObject* enumerator)
{
    RaiseIfNull(enumerator);
    RequireCoroutineOwner(self, kCannotStop).StopCoroutineByEnumerator(enumerator);
}

void NovaBehaviour_StopCoroutine_Auto(ScriptingObject* self, ScriptingObject* coroutine)
{
    // Unwrapping gives null both for a null object and for a Coroutine whose record was already
    // released, so both raise "(null)". This happens before self is looked at.
    Coroutine* record = RaiseIfNull(UnwrapCoroutine(coroutine));
    RequireCoroutineOwner(self, kCannotStop).StopCoroutine(record);
}

void NovaBehaviour_StopAllCoroutines(ScriptingObject* self)
{
    RequireBehaviour(self).StopAllCoroutines();
}

// ---- GUI layout flag -------------------------------------------------------------------------------------
bool NovaBehaviour_get_useGUILayout(ScriptingObject* self)
{
    return RequireBehaviour(self).GetUseGUILayout();
}

void NovaBehaviour_set_useGUILayout(ScriptingObject* self, bool value)
{
    RequireBehaviour(self).SetUseGUILayout(value);
}

// ---- Coroutine -------------------------------------------------------------------------------------------
// Called by the managed Coroutine's finaliser only: a record whose references are gone is freed here.
void Coroutine_ReleaseCoroutine(ScriptingObject* self)
{
    // A null self unwraps to null as well, which makes releasing null a quiet no-op.
    Coroutine* record = UnwrapCoroutine(self);
    if (record == nullptr)
        return;
    // The finaliser runs once, but a cleared pointer keeps a repeated call from reaching a freed record.
    SetScriptingWrapperPointer(self, nullptr);
    // Gives up the managed object's reference only. A coroutine that still runs keeps its record,
    // which is then freed when it stops.
    Coroutine::ReleaseFromScripting(record);
}

// The cast drops the function's type, so nothing checks a signature against its managed
// declaration. Parameters and return type must be kept in step by hand.
#define BEHBIND_CALL(name, function)                                                                                   \
    {                                                                                                                  \
        name, reinterpret_cast<const void*>(&function)                                                                 \
    }

const InternalCallEntry kNovaBehaviourCalls[] = {
    BEHBIND_CALL("Internal_CancelInvokeAll", NovaBehaviour_Internal_CancelInvokeAll),
    BEHBIND_CALL("Internal_IsInvokingAll", NovaBehaviour_Internal_IsInvokingAll),
    BEHBIND_CALL("Invoke", NovaBehaviour_Invoke),
    BEHBIND_CALL("InvokeRepeating", NovaBehaviour_InvokeRepeating),
    BEHBIND_CALL("CancelInvoke", NovaBehaviour_CancelInvoke),
    BEHBIND_CALL("IsInvoking", NovaBehaviour_IsInvoking),
    BEHBIND_CALL("StartCoroutine_Auto_Internal", NovaBehaviour_StartCoroutine_Auto_Internal),
    BEHBIND_CALL("StartCoroutine", NovaBehaviour_StartCoroutine),
    BEHBIND_CALL("StopCoroutine", NovaBehaviour_StopCoroutine),
    BEHBIND_CALL("StopCoroutineViaEnumerator_Auto", NovaBehaviour_StopCoroutineViaEnumerator_Auto),
    BEHBIND_CALL("StopCoroutine_Auto", NovaBehaviour_StopCoroutine_Auto),
    BEHBIND_CALL("StopAllCoroutines", NovaBehaviour_StopAllCoroutines),
    BEHBIND_CALL("get_useGUILayout", NovaBehaviour_get_useGUILayout),
    BEHBIND_CALL("set_useGUILayout", NovaBehaviour_set_useGUILayout),
};
// Class and entry name together form the key a native is looked up by, such as
// "VantoEngine.NovaBehaviour::Invoke". Renaming either breaks that lookup.
const InternalCallRegistrar s_NovaBehaviourCalls("VantoEngine.NovaBehaviour", kNovaBehaviourCalls);

const InternalCallEntry kCoroutineCalls[] = {
    BEHBIND_CALL("ReleaseCoroutine", Coroutine_ReleaseCoroutine),
};
const InternalCallRegistrar s_CoroutineCalls("VantoEngine.Coroutine", kCoroutineCalls);
#undef BEHBIND_CALL
} // namespace
