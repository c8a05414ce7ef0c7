// The natives of VantoEngine.Experimental.Director.Playable, Playables and GenericMixerPlayable.

#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"

namespace
{
// The playable of a handle that must name one; raises otherwise.
Playable* CheckPlayableHandle(const PlayableHandle* handle)
{
    // Version 0 is tested before the node because a default handle has a null node as well: (null,
    // 0) stops here with the advice to use Create, while (null, 10) goes on to the null message
    // below. The raising calls must not return, since the last line reads through the node without
    // another check.
    if (handle->version == 0)
        RaiseInvalidOperationException("This playable is invalid. To create a valid playable, please use the Create "
                                       "method for your playable type");
    if (handle->node == nullptr)
        RaiseNullException(
            "This playable is null. Call IsValid() on playables to verify that they are valid before calling methods "
            "on them.");
    // A version mismatch means the playable was destroyed, even when its recycled node already
    // serves another one. The target test catches a node whose version still matches but which
    // points at nothing.
    if (!handle->IsValid() || handle->node->target == nullptr)
        RaiseInvalidOperationException("This playable is invalid. It may have been deleted.");
    return handle->node->target;
}

// A playable passed as an argument: a handle without node stands for none.
Playable* CheckPlayableArgument(const PlayableHandle* handle)
{
    if (handle->version == 0)
        RaiseArgumentException("The playable passed as an argument is invalid. To create a valid playable, please use "
                               "the appropriate Create method");
    // This has to follow the version test: (null, 10) is a legal way to pass no playable, whereas
    // a default (null, 0) has already raised.
    if (handle->node == nullptr)
        return nullptr;
    if (!handle->IsValid() || handle->node->target == nullptr)
        RaiseInvalidOperationException("The playable passed as an argument is invalid. It may have been deleted.");
    return handle->node->target;
}

PlayableHandle NullPlayableHandle()
{
    // The non-zero version keeps this apart from a handle never made, so the checks above answer
    // it with the null message, or accept it as an absent argument.
    return PlayableHandle{nullptr, 10};
}

// Asks the handle directly instead of going through CheckPlayableHandle, so a null, stale or never
// made handle yields false and raises nothing.
bool Playable_IsValid(const PlayableHandle* handle)
{
    return handle->IsValid();
}

int32_t Playable_GetPlayState(const PlayableHandle* handle)
{
    return CheckPlayableHandle(handle)->GetPlayState();
}

void Playable_SetPlayState(const PlayableHandle* handle, int32_t state)
{
    CheckPlayableHandle(handle)->SetPlayState(state);
}

double Playable_GetTime(const PlayableHandle* handle)
{
    return CheckPlayableHandle(handle)->GetTime();
}

void Playable_SetTime(const PlayableHandle* handle, double time)
{
    CheckPlayableHandle(handle)->SetTime(time);
}

double Playable_GetDuration(const PlayableHandle* handle)
{
    return CheckPlayableHandle(handle)->GetDuration();
}

void Playable_SetDuration(const PlayableHandle* handle, double duration)
{
    CheckPlayableHandle(handle)->SetDuration(duration);
}

int32_t Playable_GetInputCount(const PlayableHandle* handle)
{
    return CheckPlayableHandle(handle)->GetInputCount();
}

int32_t Playable_GetOutputCount(const PlayableHandle* handle)
{
    return CheckPlayableHandle(handle)->GetOutputCount();
}

void Playable_GetInput(const PlayableHandle* handle, int32_t index, PlayableHandle* input)
{
    Playable* playable = CheckPlayableHandle(handle);
    // An empty slot and an index out of range both come back as null, so the script receives the
    // null handle in either case. For a real input, GetHandle may take a node here if no handle
    // was requested before.
    Playable* found = playable->GetInput(index);
    *input = found != nullptr ? found->GetHandle() : NullPlayableHandle();
}

void Playable_GetOutput(const PlayableHandle* handle, int32_t index, PlayableHandle* output)
{
    Playable* playable = CheckPlayableHandle(handle);
    Playable* found = playable->GetOutput(index);
    *output = found != nullptr ? found->GetHandle() : NullPlayableHandle();
}

void Playable_SetInputWeight(const PlayableHandle* handle, int32_t index, float weight)
{
    Playable* playable = CheckPlayableHandle(handle);
    // The flag is enforced in this native, ahead of the index and the weight, so a restricted
    // playable reports even for a call that would have changed nothing. The refusal is logged, not
    // raised, and the script carries on.
    if ((playable->GetRestrictionFlags() & Playable::kRestrictWeights) != 0)
    {
        ErrorString("Cannot change weights on playables where canSetWeights is false.");
        return;
    }
    playable->SetInputWeight(index, weight);
}

float Playable_GetInputWeight(const PlayableHandle* handle, int32_t index)
{
    Playable* playable = CheckPlayableHandle(handle);
    // The range is checked here because Playable::GetInputWeight answers -1 for a bad index, and
    // scripts are to see 0 instead. With one input, index 0 reads the stored weight, while 1 and
    // -1 give 0.
    return index >= 0 && index < playable->GetInputCount() ? playable->GetInputWeight(index) : 0.0f;
}

// The handle is the only reference handed out, so the playable lives until a script destroys it or
// a tree that contains it.
void GenericMixerPlayable_InternalCreate(PlayableHandle* handle)
{
    Playable* playable = VANTO_NEW(Playable, kMemDirector)(Playable::kKindGeneric);
    *handle = playable->GetHandle();
}

ScriptingObject* Playables_CastTo(ScriptingObject* type, PlayableHandleNode* node, int32_t version)
{
    if (node == nullptr)
        RaiseNullException("(null)");
    // A stale handle answers null quietly, unlike the other natives, and does so before the type
    // or the target is looked at. The order matters because the node may by now belong to a
    // different playable.
    if (node->version != static_cast<uint32_t>(version))
        return nullptr;
    if (node->target == nullptr)
        RaiseNullException("(null)");
    ScriptingClass* klass = ScriptingClassFromSystemType(type);
    // A type without a native class and a class that does not fit both end as null and raise the
    // same cast exception.
    ScriptingObject* cast = klass != nullptr ? node->target->CastTo(klass) : nullptr;
    if (cast == nullptr)
        RaiseInvalidCastException("Invalid cast between unrelated Playable types");
    return cast;
}

void Playables_InternalDestroy(const PlayableHandle* handle)
{
    // Destroying through a null or stale handle does nothing, so a script may destroy the same
    // playable twice without an exception.
    if (!handle->IsValid() || handle->node->target == nullptr)
        return;
    Playable* playable = handle->node->target;
    // Only the root's flag is read here; the flags of the playables below it are not consulted by
    // this native.
    if ((playable->GetRestrictionFlags() & Playable::kRestrictDestroy) != 0)
    {
        ErrorString("Cannot destroy playables where canDestroy is false.");
        return;
    }
    GetDirectorScheduler().DestroyPlayableTree(playable);
    // Copies of a handle compare their own version with the node's, so this one increment makes
    // all copies held by scripts stale. Reading the node after the destruction relies on nodes
    // outliving their playables.
    ++handle->node->version;
}

bool Playables_Connect(const PlayableHandle* source, const PlayableHandle* target, int32_t sourcePort,
                       int32_t targetPort)
{
    // The target is checked first, so when both handles are bad the script hears about the target.
    // Both checks precede the restriction test, which means a bad handle raises even if the
    // connection would have been refused anyway.
    Playable* targetPlayable = CheckPlayableHandle(target);
    Playable* sourcePlayable = CheckPlayableArgument(source);
    if ((targetPlayable->GetRestrictionFlags() & Playable::kRestrictInputs) != 0)
    {
        ErrorString("Cannot change inputs on playables where canChangeInputs is false.");
        return false;
    }
    // A null source is passed on deliberately: ConnectPlayables then empties the target's slot.
    return ConnectPlayables(sourcePlayable, targetPlayable, sourcePort, targetPort);
}

void Playables_Disconnect(const PlayableHandle* target, int32_t port)
{
    Playable* playable = CheckPlayableHandle(target);
    // Disconnecting counts as changing inputs, so it obeys the same flag as connecting. The port's
    // range is left to DisconnectInput, which reports a bad one.
    if ((playable->GetRestrictionFlags() & Playable::kRestrictInputs) != 0)
    {
        ErrorString("Cannot change inputs on playables where canChangeInputs is false.");
        return;
    }
    playable->DisconnectInput(port);
}

// The cast to a plain pointer drops each function's signature, so the compiler cannot notice a
// mismatch with the caller. Changing a parameter or a name here requires the same change on the
// managed side and in the tests that look the native up.
const InternalCallEntry kPlayableCalls[] = {
    {"INTERNAL_CALL_IsValidInternal", reinterpret_cast<const void*>(&Playable_IsValid)},
    {"INTERNAL_CALL_GetPlayStateInternal", reinterpret_cast<const void*>(&Playable_GetPlayState)},
    {"INTERNAL_CALL_SetPlayStateInternal", reinterpret_cast<const void*>(&Playable_SetPlayState)},
    {"INTERNAL_CALL_GetTimeInternal", reinterpret_cast<const void*>(&Playable_GetTime)},
    {"INTERNAL_CALL_SetTimeInternal", reinterpret_cast<const void*>(&Playable_SetTime)},
    {"INTERNAL_CALL_GetDurationInternal", reinterpret_cast<const void*>(&Playable_GetDuration)},
    {"INTERNAL_CALL_SetDurationInternal", reinterpret_cast<const void*>(&Playable_SetDuration)},
    {"INTERNAL_CALL_GetInputCountInternal", reinterpret_cast<const void*>(&Playable_GetInputCount)},
    {"INTERNAL_CALL_GetOutputCountInternal", reinterpret_cast<const void*>(&Playable_GetOutputCount)},
    {"INTERNAL_CALL_GetInputInternal", reinterpret_cast<const void*>(&Playable_GetInput)},
    {"INTERNAL_CALL_GetOutputInternal", reinterpret_cast<const void*>(&Playable_GetOutput)},
    {"INTERNAL_CALL_SetInputWeightFromIndexInternal", reinterpret_cast<const void*>(&Playable_SetInputWeight)},
    {"INTERNAL_CALL_GetInputWeightInternal", reinterpret_cast<const void*>(&Playable_GetInputWeight)},
};
const InternalCallRegistrar s_PlayableCalls("VantoEngine.Experimental.Director.Playable", kPlayableCalls);

const InternalCallEntry kGenericMixerPlayableCalls[] = {
    {"InternalCreate", reinterpret_cast<const void*>(&GenericMixerPlayable_InternalCreate)},
};
const InternalCallRegistrar s_GenericMixerPlayableCalls("VantoEngine.Experimental.Director.GenericMixerPlayable",
                                                        kGenericMixerPlayableCalls);

const InternalCallEntry kPlayablesCalls[] = {
    {"CastToInternal", reinterpret_cast<const void*>(&Playables_CastTo)},
    {"INTERNAL_CALL_InternalDestroy", reinterpret_cast<const void*>(&Playables_InternalDestroy)},
    {"INTERNAL_CALL_ConnectInternal", reinterpret_cast<const void*>(&Playables_Connect)},
    {"INTERNAL_CALL_DisconnectInternal", reinterpret_cast<const void*>(&Playables_Disconnect)},
};
// Like the other registrars, this is a static object whose constructor takes the table during
// start-up. Lookups use the class name and the entry name joined by "::".
const InternalCallRegistrar s_PlayablesCalls("VantoEngine.Experimental.Director.Playables", kPlayablesCalls);
} // namespace
