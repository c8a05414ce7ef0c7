/*
 * Gives scripts access to the engine's playable nodes through a small value holding a handle and a
 * version. A call on Playable goes to a static function with an Internal suffix, which passes the
 * value's address to an engine function bound by its signature string; destroying, connecting and
 * disconnecting take the same route through Playables. The other Playables functions mostly run
 * the opposite way, taking a Playable by value and calling its method. Graph state stays in the
 * engine, so copies of a value act on the same node. The registration blocks at the end publish
 * the methods under their managed names.
 */
#include "ScriptingAPI/Director/Playable.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace VantoEngine::Experimental::Director
{
namespace
{
// Adjacent string literals join at compile time, so these two macros build the signatures below.
// The first binding, for example, becomes
// VantoEngine.Experimental.Director.Playable::INTERNAL_CALL_IsValidInternal(VantoEngine.Experimental.Director.Playable&).
// The ampersand marks a parameter passed by reference, which is a pointer on the C++ side.
#define VANTO_PLAYABLE "VantoEngine.Experimental.Director.Playable"
#define VANTO_PLAYABLE_REF VANTO_PLAYABLE "&"

// In each binding the template's function type and the parameter list in the string describe the
// same call, so a change to one needs the same change in the other. The return type appears only
// in the template.
const Binding::InternalCall<bool(const Playable*)>
    s_PlayableIsValid(VANTO_PLAYABLE "::INTERNAL_CALL_IsValidInternal(" VANTO_PLAYABLE_REF ")");
const Binding::InternalCall<PlayState(const Playable*)>
    s_PlayableGetPlayState(VANTO_PLAYABLE "::INTERNAL_CALL_GetPlayStateInternal(" VANTO_PLAYABLE_REF ")");
const Binding::InternalCall<void(const Playable*, PlayState)>
    s_PlayableSetPlayState(VANTO_PLAYABLE "::INTERNAL_CALL_SetPlayStateInternal(" VANTO_PLAYABLE_REF
                                          ",VantoEngine.Experimental.Director.PlayState)");
const Binding::InternalCall<double(const Playable*)>
    s_PlayableGetTime(VANTO_PLAYABLE "::INTERNAL_CALL_GetTimeInternal(" VANTO_PLAYABLE_REF ")");
const Binding::InternalCall<void(const Playable*, double)>
    s_PlayableSetTime(VANTO_PLAYABLE "::INTERNAL_CALL_SetTimeInternal(" VANTO_PLAYABLE_REF ",System.Double)");
const Binding::InternalCall<double(const Playable*)>
    s_PlayableGetDuration(VANTO_PLAYABLE "::INTERNAL_CALL_GetDurationInternal(" VANTO_PLAYABLE_REF ")");
const Binding::InternalCall<void(const Playable*, double)>
    s_PlayableSetDuration(VANTO_PLAYABLE "::INTERNAL_CALL_SetDurationInternal(" VANTO_PLAYABLE_REF ",System.Double)");
const Binding::InternalCall<int32_t(const Playable*)>
    s_PlayableGetInputCount(VANTO_PLAYABLE "::INTERNAL_CALL_GetInputCountInternal(" VANTO_PLAYABLE_REF ")");
const Binding::InternalCall<int32_t(const Playable*)>
    s_PlayableGetOutputCount(VANTO_PLAYABLE "::INTERNAL_CALL_GetOutputCountInternal(" VANTO_PLAYABLE_REF ")");
// The resulting playable comes back through the last by-reference parameter, not as a return
// value; the output binding below has the same shape.
const Binding::InternalCall<void(const Playable*, int32_t, Playable*)>
    s_PlayableGetInput(VANTO_PLAYABLE "::INTERNAL_CALL_GetInputInternal(" VANTO_PLAYABLE_REF
                                      ",System.Int32," VANTO_PLAYABLE_REF ")");
const Binding::InternalCall<void(const Playable*, int32_t, Playable*)>
    s_PlayableGetOutput(VANTO_PLAYABLE "::INTERNAL_CALL_GetOutputInternal(" VANTO_PLAYABLE_REF
                                       ",System.Int32," VANTO_PLAYABLE_REF ")");
const Binding::InternalCall<void(const Playable*, int32_t, float)>
    s_PlayableSetInputWeight(VANTO_PLAYABLE "::INTERNAL_CALL_SetInputWeightFromIndexInternal(" VANTO_PLAYABLE_REF
                                            ",System.Int32,System.Single)");
const Binding::InternalCall<float(const Playable*, int32_t)>
    s_PlayableGetInputWeight(VANTO_PLAYABLE "::INTERNAL_CALL_GetInputWeightInternal(" VANTO_PLAYABLE_REF
                                            ",System.Int32)");
// Unlike its neighbours this call takes the handle and version as two separate arguments, in that
// order, instead of a reference to a Playable.
const Binding::InternalCall<scriptrt::ManagedObject*(scriptrt::ManagedObject*, void*, int32_t)>
    s_PlayablesCastTo("VantoEngine.Experimental.Director.Playables::CastToInternal(System.Type,System.IntPtr,"
                      "System.Int32)");
const Binding::InternalCall<void(const Playable*)> s_PlayablesInternalDestroy(
    "VantoEngine.Experimental.Director.Playables::INTERNAL_CALL_InternalDestroy(" VANTO_PLAYABLE_REF ")");
// The argument order is source, target, the source's output port, then the target's input port.
// Both ports are int32_t, so the compiler would not notice if they were swapped.
const Binding::InternalCall<bool(const Playable*, const Playable*, int32_t, int32_t)>
    s_PlayablesConnect("VantoEngine.Experimental.Director.Playables::INTERNAL_CALL_ConnectInternal(" VANTO_PLAYABLE_REF
                       "," VANTO_PLAYABLE_REF ",System.Int32,System.Int32)");
const Binding::InternalCall<void(const Playable*, int32_t)> s_PlayablesDisconnect(
    "VantoEngine.Experimental.Director.Playables::INTERNAL_CALL_DisconnectInternal(" VANTO_PLAYABLE_REF
    ",System.Int32)");

#undef VANTO_PLAYABLE_REF
#undef VANTO_PLAYABLE

// System.Object.GetHashCode, resolved for each receiver's class.
scriptrt::VirtualCallSite s_PlayableOtherHashCode(
    []() -> const scriptrt::Method*
    { return scriptrt::ClassGetMethodFromName(scriptrt::ClassFor<scriptrt::ManagedObject*>(), "GetHashCode", 0); });
} // namespace

// Folds a pointer into 32 bits by XORing its upper and lower halves. A handle of
// 0x0000000100000002 gives 2 ^ 1 = 3, and a null handle gives 0.
int32_t PlayableHandleHash(const void* handle)
{
    // Widening to 64 bits first keeps the shift by 32 below defined where pointers have 32 bits;
    // there the upper half is zero and the hash is the pointer value itself.
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    return static_cast<int32_t>(static_cast<uint32_t>(value) ^ static_cast<uint32_t>(value >> 32));
}

// The engine decides validity from the handle and version; a handle that is not null is not taken
// as proof here.
bool Playable::IsValid() const
{
    return IsValidInternal(this);
}

// Ends the engine's node through Playables. The method is const and leaves m_Handle and m_Version
// in this value as they were.
void Playable::Destroy() const
{
    Playables::InternalDestroy(this);
}

int32_t Playable::get_inputCount() const
{
    return GetInputCountInternal(this);
}

int32_t Playable::get_outputCount() const
{
    return GetOutputCountInternal(this);
}

PlayState Playable::get_state() const
{
    return GetPlayStateInternal(this);
}

// The setters can be const because what they change lives in the engine's node, not in this value.
void Playable::set_state(PlayState value) const
{
    SetPlayStateInternal(this, value);
}

double Playable::get_time() const
{
    return GetTimeInternal(this);
}

void Playable::set_time(double value) const
{
    SetTimeInternal(this, value);
}

double Playable::get_duration() const
{
    return GetDurationInternal(this);
}

void Playable::set_duration(double value) const
{
    SetDurationInternal(this, value);
}

// Reads the inputs one by one into a managed list and copies that into a new managed array, so the
// caller gets a snapshot that later connections do not alter. Each call allocates both objects and
// makes one engine call for the count plus one per input. With no inputs the result is an empty
// array, not null.
PlayableArray* Playable::GetInputs() const
{
    auto* inputs = scriptrt::List<Playable>::New();
    // The count is read once, before the loop, and fixes how many ports are asked for.
    const int32_t count = GetInputCountInternal(this);
    for (int32_t i = 0; i < count; ++i)
    {
        Playable input;
        GetInputInternal(this, i, &input);
        inputs->Add(input);
    }
    PlayableArray* array = scriptrt::NewArray<Playable>(static_cast<size_t>(inputs->Count()));
    // A failed allocation becomes a managed exception here, before the copy loop would write
    // through the null array.
    if (array == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory listing a playable's inputs.");
    for (int32_t i = 0; i < inputs->Count(); ++i)
        (*array)[static_cast<size_t>(i)] = (*inputs)[i];
    return array;
}

// The port is handed to the engine as given, without CheckInputBounds; GetOutput and
// GetInputWeight do the same.
Playable Playable::GetInput(int32_t inputPort) const
{
    Playable input;
    GetInputInternal(this, inputPort, &input);
    return input;
}

Playable Playable::GetOutput(int32_t outputPort) const
{
    Playable output;
    GetOutputInternal(this, outputPort, &output);
    return output;
}

float Playable::GetInputWeight(int32_t index) const
{
    return GetInputWeightInternal(this, index);
}

// A bad index leaves through the exception CheckInputBounds raises, before any weight is written,
// so a return always means true.
bool Playable::SetInputWeight(int32_t inputIndex, float weight) const
{
    CheckInputBounds(inputIndex);
    SetInputWeightFromIndexInternal(this, inputIndex, weight);
    return true;
}

// The strict form: -1 gets no special treatment and raises like other negative indices.
bool Playable::CheckInputBounds(int32_t inputIndex) const
{
    return CheckInputBounds(inputIndex, false);
}

// Returns true or raises IndexOutOfRangeException; it never returns false, which is why callers
// here ignore the result. With three inputs, indices 0 to 2 pass and 3 raises.
bool Playable::CheckInputBounds(int32_t inputIndex, bool acceptAny) const
{
    // This test has to precede the negative check, which would otherwise reject -1 even when
    // acceptAny allows it.
    if (inputIndex == -1 && acceptAny)
        return true;
    if (inputIndex < 0)
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "A playable's input index cannot be negative.");
    // The length comes from GetInputs, so a successful check also costs a list, an array and an
    // engine call per input. That matters when weights are set often.
    const PlayableArray* inputs = GetInputs();
    // Negative values are gone by now, so the cast to size_t keeps the index's value.
    if (static_cast<size_t>(inputIndex) < inputs->Length())
        return true;
    scriptrt::RaiseCoreException("IndexOutOfRangeException",
                                 "Input index %d is out of range: the playable has %zu inputs.", inputIndex,
                                 inputs->Length());
}

// Connect(a, b, 0, 2) asks the engine to join output 0 of a to input 2 of b. No port is checked on
// this side, and the engine's answer is returned unchanged.
bool Playable::Connect(Playable source, Playable target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    return Playables::ConnectInternal(&source, &target, sourceOutputPort, targetInputPort);
}

// The bounds check runs on the target, since inputPort counts its inputs, and raises before the
// engine is asked to disconnect anything.
void Playable::Disconnect(Playable target, int32_t inputPort)
{
    target.CheckInputBounds(inputPort, false);
    Playables::DisconnectInternal(&target, inputPort);
}

// Equality is decided by comparing hash codes, not the handle and version fields, so a change to
// GetHashCode also changes what counts as equal.
bool Playable::Equals(scriptrt::ManagedObject* other) const
{
    // Null is answered first because the virtual call below needs a receiver whose class it can
    // look up.
    if (other == nullptr)
        return false;
    // The call is dispatched on the other object's own class, so a boxed Playable answers with the
    // GetHashCode registered below. The result arrives as a boxed integer and is unboxed before
    // the comparison.
    scriptrt::ManagedObject* hash = s_PlayableOtherHashCode.Invoke(other, nullptr);
    return *static_cast<int32_t*>(scriptrt::ObjectUnbox(hash)) == GetHashCode();
}

// Mixes the version in, so the same handle with a different version hashes differently: a folded
// handle of 3 gives 7 with version 4 and 6 with version 5.
int32_t Playable::GetHashCode() const
{
    return PlayableHandleHash(m_Handle) ^ m_Version;
}

// From here on, the functions with the Internal suffix are thin static wrappers over the bindings.
// They take a pointer because the engine's signatures take the playable by reference.
bool Playable::IsValidInternal(const Playable* playable)
{
    return s_PlayableIsValid(playable);
}

PlayState Playable::GetPlayStateInternal(const Playable* playable)
{
    return s_PlayableGetPlayState(playable);
}

void Playable::SetPlayStateInternal(const Playable* playable, PlayState playState)
{
    s_PlayableSetPlayState(playable, playState);
}

double Playable::GetTimeInternal(const Playable* playable)
{
    return s_PlayableGetTime(playable);
}

void Playable::SetTimeInternal(const Playable* playable, double time)
{
    s_PlayableSetTime(playable, time);
}

double Playable::GetDurationInternal(const Playable* playable)
{
    return s_PlayableGetDuration(playable);
}

void Playable::SetDurationInternal(const Playable* playable, double duration)
{
    s_PlayableSetDuration(playable, duration);
}

int32_t Playable::GetInputCountInternal(const Playable* playable)
{
    return s_PlayableGetInputCount(playable);
}

int32_t Playable::GetOutputCountInternal(const Playable* playable)
{
    return s_PlayableGetOutputCount(playable);
}

// The engine writes its result through the input pointer, so the caller supplies the storage, as
// GetInput does with a local.
void Playable::GetInputInternal(const Playable* playable, int32_t index, Playable* input)
{
    s_PlayableGetInput(playable, index, input);
}

void Playable::GetOutputInternal(const Playable* playable, int32_t index, Playable* output)
{
    s_PlayableGetOutput(playable, index, output);
}

void Playable::SetInputWeightFromIndexInternal(const Playable* playable, int32_t index, float weight)
{
    s_PlayableSetInputWeight(playable, index, weight);
}

float Playable::GetInputWeightInternal(const Playable* playable, int32_t index)
{
    return s_PlayableGetInputWeight(playable, index);
}

// The public Playables functions receive a copy of the playable. The copy carries the same handle
// and version, so even the setters reach the caller's node.
bool Playables::IsValid(Playable playable)
{
    return playable.IsValid();
}

int32_t Playables::GetInputCount(Playable playable)
{
    return playable.get_inputCount();
}

int32_t Playables::GetOutputCount(Playable playable)
{
    return playable.get_outputCount();
}

Playable Playables::GetInput(Playable playable, int32_t inputPort)
{
    return playable.GetInput(inputPort);
}

Playable Playables::GetOutput(Playable playable, int32_t outputPort)
{
    return playable.GetOutput(outputPort);
}

float Playables::GetInputWeight(Playable playable, int32_t index)
{
    return playable.GetInputWeight(index);
}

bool Playables::SetInputWeight(Playable playable, int32_t inputIndex, float weight)
{
    return playable.SetInputWeight(inputIndex, weight);
}

PlayState Playables::GetPlayState(Playable playable)
{
    return playable.get_state();
}

void Playables::SetPlayState(Playable playable, PlayState playState)
{
    playable.set_state(playState);
}

double Playables::GetTime(Playable playable)
{
    return playable.get_time();
}

void Playables::SetTime(Playable playable, double time)
{
    playable.set_time(time);
}

double Playables::GetDuration(Playable playable)
{
    return playable.get_duration();
}

void Playables::SetDuration(Playable playable, double duration)
{
    playable.set_duration(duration);
}

// Forwards to the one-argument check, so the form that accepts -1 is not reachable from here.
bool Playables::CheckInputBounds(Playable playable, int32_t inputIndex)
{
    return playable.CheckInputBounds(inputIndex);
}

bool Playables::Equals(Playable playable, scriptrt::ManagedObject* other)
{
    return playable.Equals(other);
}

scriptrt::ManagedObject* Playables::CastToInternal(scriptrt::ManagedObject* type, void* handle, int32_t version)
{
    return s_PlayablesCastTo(type, handle, version);
}

void Playables::InternalDestroy(const Playable* playable)
{
    s_PlayablesInternalDestroy(playable);
}

// Playable::Connect passes the addresses of its by-value parameters, so these pointers are good
// only for the duration of the call.
bool Playables::ConnectInternal(const Playable* source, const Playable* target, int32_t sourceOutputPort,
                                int32_t targetInputPort)
{
    return s_PlayablesConnect(source, target, sourceOutputPort, targetInputPort);
}

void Playables::DisconnectInternal(const Playable* target, int32_t inputPort)
{
    s_PlayablesDisconnect(target, inputPort);
}

SCRIPTRT_VALUE_TYPE(Playable, "VantoEngine.dll", "VantoEngine.Experimental.Director", "Playable")
{
    using Self = Playable;
    // Equals and GetHashCode carry this flag so that they take part in virtual dispatch; the call
    // site used by Equals relies on that to reach a boxed Playable's own hash.
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Managed code sees the fields as handle and version, not under their C++ names.
    c.AddField("handle", &Self::m_Handle, scriptrt::kFieldPrivate);
    c.AddField("version", &Self::m_Version, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::IsValid>("IsValid");
    c.AddMethod<&Self::Destroy>("Destroy");
    c.AddMethod<&Self::get_inputCount>("get_inputCount");
    c.AddMethod<&Self::get_outputCount>("get_outputCount");
    c.AddMethod<&Self::get_state>("get_state");
    c.AddMethod<&Self::set_state>("set_state");
    c.AddMethod<&Self::get_time>("get_time");
    c.AddMethod<&Self::set_time>("set_time");
    c.AddMethod<&Self::get_duration>("get_duration");
    c.AddMethod<&Self::set_duration>("set_duration");
    c.AddMethod<&Self::GetInputs>("GetInputs");
    c.AddMethod<&Self::GetInput>("GetInput");
    c.AddMethod<&Self::GetOutput>("GetOutput");
    c.AddMethod<&Self::GetInputWeight>("GetInputWeight");
    c.AddMethod<&Self::SetInputWeight>("SetInputWeight");
    // Both overloads share one managed name, and the casts pick which C++ function each line
    // registers; without them the member pointer would be ambiguous.
    c.AddMethod<static_cast<bool (Self::*)(int32_t) const>(&Self::CheckInputBounds)>("CheckInputBounds");
    c.AddMethod<static_cast<bool (Self::*)(int32_t, bool) const>(&Self::CheckInputBounds)>("CheckInputBounds");
    c.AddMethod<&Self::Connect>("Connect");
    c.AddMethod<&Self::Disconnect>("Disconnect");
    c.AddMethod<&Self::Equals>("Equals", kVirtual);
    c.AddMethod<&Self::GetHashCode>("GetHashCode", kVirtual);
    c.AddMethod<&Self::IsValidInternal>("IsValidInternal");
    c.AddMethod<&Self::GetPlayStateInternal>("GetPlayStateInternal");
    c.AddMethod<&Self::SetPlayStateInternal>("SetPlayStateInternal");
    c.AddMethod<&Self::GetTimeInternal>("GetTimeInternal");
    c.AddMethod<&Self::SetTimeInternal>("SetTimeInternal");
    c.AddMethod<&Self::GetDurationInternal>("GetDurationInternal");
    c.AddMethod<&Self::SetDurationInternal>("SetDurationInternal");
    c.AddMethod<&Self::GetInputCountInternal>("GetInputCountInternal");
    c.AddMethod<&Self::GetOutputCountInternal>("GetOutputCountInternal");
    c.AddMethod<&Self::GetInputInternal>("GetInputInternal");
    c.AddMethod<&Self::GetOutputInternal>("GetOutputInternal");
    c.AddMethod<&Self::SetInputWeightFromIndexInternal>("SetInputWeightFromIndexInternal");
    c.AddMethod<&Self::GetInputWeightInternal>("GetInputWeightInternal");
}

SCRIPTRT_CLASS(Playables, "VantoEngine.dll", "VantoEngine.Experimental.Director", "Playables", scriptrt::ManagedObject)
{
    using Self = Playables;
    c.AddMethod<&Self::IsValid>("IsValid");
    c.AddMethod<&Self::GetInputCount>("GetInputCount");
    c.AddMethod<&Self::GetOutputCount>("GetOutputCount");
    c.AddMethod<&Self::GetInput>("GetInput");
    c.AddMethod<&Self::GetOutput>("GetOutput");
    c.AddMethod<&Self::GetInputWeight>("GetInputWeight");
    c.AddMethod<&Self::SetInputWeight>("SetInputWeight");
    c.AddMethod<&Self::GetPlayState>("GetPlayState");
    c.AddMethod<&Self::SetPlayState>("SetPlayState");
    c.AddMethod<&Self::GetTime>("GetTime");
    c.AddMethod<&Self::SetTime>("SetTime");
    c.AddMethod<&Self::GetDuration>("GetDuration");
    c.AddMethod<&Self::SetDuration>("SetDuration");
    c.AddMethod<&Self::CheckInputBounds>("CheckInputBounds");
    // Registered without the virtual flag: this is a static function taking the playable as its
    // first argument, not an override of the object method.
    c.AddMethod<&Self::Equals>("Equals");
    c.AddMethod<&Self::CastToInternal>("CastToInternal");
    c.AddMethod<&Self::InternalDestroy>("InternalDestroy");
    c.AddMethod<&Self::ConnectInternal>("ConnectInternal");
    c.AddMethod<&Self::DisconnectInternal>("DisconnectInternal");
}
} // namespace VantoEngine::Experimental::Director

SCRIPTRT_ENUM(VantoEngine::Experimental::Director::PlayState, PlayState, "VantoEngine.dll",
              "VantoEngine.Experimental.Director", "PlayState")
{
}
