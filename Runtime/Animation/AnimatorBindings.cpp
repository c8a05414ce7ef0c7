// The natives of VantoEngine.Animator.
#include "Runtime/Animation/Animator.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Each native below that takes a `self` comes through here first. The result is dereferenced
// without a check, so dealing with a script object that has no animator is left to
// RequireNativeObject.
Animator& Self(ScriptingObject* self)
{
    return *RequireNativeObject<Animator>(self);
}

// A null string hashes to 0 like the empty one.
int32_t Animator_StringToHash(ICallString name)
{
    return name.IsNull() ? 0 : Animator::StringToHash(name.ToUTF8().c_str());
}

// A failed trigger operation has no visible effect: the codes stay the engine's.
void Animator_SetTriggerString(ScriptingObject* self, ICallString name)
{
    // The animator is resolved before the name is converted and hashed. A null name ends up as
    // trigger 0.
    Animator& animator = Self(self);
    animator.SetTrigger(static_cast<uint32_t>(Animator_StringToHash(name)));
}

void Animator_SetTriggerID(ScriptingObject* self, int32_t id)
{
    // Scripts hold hashes as signed integers and the engine as unsigned ones; the cast keeps the
    // bits, so -1 arrives as 4294967295.
    Self(self).SetTrigger(static_cast<uint32_t>(id));
}

void Animator_ResetTriggerString(ScriptingObject* self, ICallString name)
{
    Animator& animator = Self(self);
    animator.ResetTrigger(static_cast<uint32_t>(Animator_StringToHash(name)));
}

// The record goes back by value: the caller passes the address of its result.
AnimatorStateInfo Animator_GetCurrentAnimatorStateInfo(ScriptingObject* self, int32_t layer)
{
    return Self(self).GetStateInfo(layer);
}

void Animator_Play(ScriptingObject* self, int32_t stateHash, int32_t layer, float normalizedTime)
{
    Self(self).PlayState(static_cast<uint32_t>(stateHash), layer, normalizedTime);
}

ScriptingObject* Animator_get_runtimeAnimatorController(ScriptingObject* self)
{
    RuntimeAnimatorController* controller = Self(self).GetController().Resolve();
    // A reference that resolves to nothing reads as null in script, without asking for a wrapper.
    return controller != nullptr ? GetOrCreateScriptingWrapper(controller) : nullptr;
}

void Animator_Update(ScriptingObject* self, float deltaTime)
{
    Self(self).ManualUpdate(deltaTime);
}

// The casts drop the signatures, so the compiler cannot compare a function with its script
// declaration: change both together.
const InternalCallEntry kAnimatorCalls[] = {
    {"StringToHash", reinterpret_cast<const void*>(&Animator_StringToHash)},
    {"SetTriggerString", reinterpret_cast<const void*>(&Animator_SetTriggerString)},
    {"SetTriggerID", reinterpret_cast<const void*>(&Animator_SetTriggerID)},
    {"ResetTriggerString", reinterpret_cast<const void*>(&Animator_ResetTriggerString)},
    {"GetCurrentAnimatorStateInfo", reinterpret_cast<const void*>(&Animator_GetCurrentAnimatorStateInfo)},
    {"Play", reinterpret_cast<const void*>(&Animator_Play)},
    {"get_runtimeAnimatorController", reinterpret_cast<const void*>(&Animator_get_runtimeAnimatorController)},
    {"Update", reinterpret_cast<const void*>(&Animator_Update)},
};
// Must stay below the table, since objects in one source file are initialised in the order they
// are defined.
const InternalCallRegistrar s_AnimatorCalls("VantoEngine.Animator", kAnimatorCalls);
} // namespace
