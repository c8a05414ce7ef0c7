/*
 * Wires the inputs of animation playables, creates mixers and registers these types with the
 * script runtime. The playable values only refer to a node in the engine, so the wiring methods
 * are const: they change the engine's connections and not the value. SetInputs walks any script
 * enumerable through the interface call sites declared first. A CustomAnimationPlayable needs
 * SetHandle to run before Construct, which otherwise raises; its conversions then hand out the
 * handle stored there.
 */
#include "ScriptingAPI/Director/AnimationPlayable.h"

#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace VantoEngine::Experimental::Director
{
namespace
{
// The parameter is by reference in the managed signature: the engine fills in the caller's value.
const Binding::InternalCall<void(GenericMixerPlayable*)>
    s_GenericMixerPlayableCreate("VantoEngine.Experimental.Director.GenericMixerPlayable::InternalCreate("
                                 "VantoEngine.Experimental.Director.GenericMixerPlayable&)");

// Finds an interface method that takes no arguments. The call sites below receive it wrapped in a
// lambda, so constructing these statics does not itself require a class lookup.
const scriptrt::Method* PlayableInterfaceMethod(const char* interfaceNamespace, const char* interfaceName,
                                                const char* name)
{
    return scriptrt::ClassGetMethodFromName(scriptrt::CoreClass(interfaceNamespace, interfaceName), name, 0);
}
scriptrt::VirtualCallSite s_PlayableSourcesGetEnumerator(
    [] { return PlayableInterfaceMethod("System.Collections", "IEnumerable", "GetEnumerator"); });
scriptrt::VirtualCallSite
    s_PlayableSourcesMoveNext([] { return PlayableInterfaceMethod("System.Collections", "IEnumerator", "MoveNext"); });
scriptrt::VirtualCallSite
    s_PlayableSourcesCurrent([]
                             { return PlayableInterfaceMethod("System.Collections", "IEnumerator", "get_Current"); });
scriptrt::VirtualCallSite
    s_PlayableSourcesDispose([] { return PlayableInterfaceMethod("System", "IDisposable", "Dispose"); });

// A source of SetInputs: a boxed animation playable (or any value holding one playable).
Playable PlayableOfSource(scriptrt::ManagedObject* boxed)
{
    if (boxed == nullptr)
        RaiseNullReference();
    // The class must be exactly one of these four; anything else raises and never reaches the
    // unboxing below.
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(boxed);
    if (klass != AnimationPlayable::StaticClass() && klass != Playable::StaticClass() &&
        klass != AnimationPlayableRef::StaticClass() && klass != GenericMixerPlayable::StaticClass())
        scriptrt::RaiseCoreException("InvalidCastException", "A source of SetInputs is not a playable.");
    // Reads the boxed bytes as a Playable, which relies on each accepted type laying out its
    // handle and version the way Playable does. A type added to the list above must keep that
    // layout.
    return *static_cast<const Playable*>(scriptrt::ObjectUnbox(boxed));
}

void DisposePlayableSources(scriptrt::ManagedObject* enumerator)
{
    // The last argument makes the check include interfaces. A non-generic enumerator need not be
    // disposable, so one that is not is simply left alone, as a foreach loop would do.
    if (scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(enumerator), scriptrt::IDisposable::StaticClass(), true))
        s_PlayableSourcesDispose.Invoke(enumerator, nullptr);
}
} // namespace

GenericMixerPlayable GenericMixerPlayable::Create()
{
    GenericMixerPlayable playable;
    InternalCreate(&playable);
    return playable;
}

void GenericMixerPlayable::Destroy() const
{
    // InternalDestroy works on a plain Playable, so a converted copy is passed. This value itself
    // keeps its old handle and version.
    const Playable self = op_Implicit(*this);
    Playables::InternalDestroy(&self);
}

Playable GenericMixerPlayable::op_Implicit(GenericMixerPlayable playable)
{
    return Playable{playable.m_Handle, playable.m_Version};
}

void GenericMixerPlayable::InternalCreate(GenericMixerPlayable* playable)
{
    s_GenericMixerPlayableCreate(playable);
}

int32_t AnimationPlayable::AddInput(Playable input) const
{
    // The last argument is the input port, and -1 names no particular one, so the engine adds an
    // input.
    if (!Playables::ConnectInternal(&input, &handle, -1, -1))
        scriptrt::RaiseCoreException("InvalidOperationException",
                                     "The input could not be connected: the playables are incompatible or this "
                                     "playable takes no new inputs.");
    // The new input is taken to be the last: with two inputs before the call there are three now,
    // and 2 is returned.
    return handle.get_inputCount() - 1;
}

bool AnimationPlayable::SetInput(Playable source, int32_t index) const
{
    handle.CheckInputBounds(index, false);
    // The old input is cut before the new one is connected, so when this method returns false the
    // port has lost its former source. AddInput, by contrast, raises when connecting fails.
    if (handle.GetInput(index).IsValid())
        Playable::Disconnect(handle, index);
    return Playables::ConnectInternal(&source, &handle, -1, index);
}

bool AnimationPlayable::SetInputs(scriptrt::ManagedObject* sources) const
{
    // All inputs are disconnected before the argument is looked at, so a null argument raises with
    // the old inputs already gone.
    for (int32_t i = 0; i < handle.get_inputCount(); ++i)
        Playable::Disconnect(handle, i);
    if (sources == nullptr)
        RaiseNullReference();
    scriptrt::ManagedObject* enumerator = s_PlayableSourcesGetEnumerator.Invoke(sources, nullptr);
    // Becomes true as soon as one source connects, and stays false for an empty sequence.
    bool connected = false;
    int32_t i = 0;
    try
    {
        // The call goes through the runtime and returns a boxed bool, hence the unboxing at each
        // step.
        while (*static_cast<bool*>(scriptrt::ObjectUnbox(s_PlayableSourcesMoveNext.Invoke(enumerator, nullptr))))
        {
            const Playable source = PlayableOfSource(s_PlayableSourcesCurrent.Invoke(enumerator, nullptr));
            // Existing ports are reused first and then new ones are added. With two inputs and
            // three sources the ports are 0, 1 and -1, the last of which should make input 2.
            const int32_t port = i < handle.get_inputCount() ? i : -1;
            connected |= Playables::ConnectInternal(&source, &handle, -1, port);
            // The connection may have added no port, so the index is checked against the current
            // inputs before the weight is written.
            handle.CheckInputBounds(i, false);
            handle.SetInputWeight(i, 1.0f);
            ++i;
        }
    }
    catch (...)
    {
        // Together with the call after the loop this acts as a finally block: the enumerator is
        // disposed whether or not a step raised, and the rethrow passes on the same exception.
        DisposePlayableSources(enumerator);
        throw;
    }
    DisposePlayableSources(enumerator);
    // Carries on from the number of sources, so ports without one are silenced: with four inputs
    // and two sources, inputs 2 and 3 get weight 0.
    for (; i < handle.get_inputCount(); ++i)
    {
        handle.CheckInputBounds(i, false);
        handle.SetInputWeight(i, 0.0f);
    }
    return connected;
}

bool AnimationPlayable::RemoveInput(int32_t index) const
{
    handle.CheckInputBounds(index, false);
    // A bad index has raised by now, so the method can only return true.
    Playable::Disconnect(handle, index);
    return true;
}

bool AnimationPlayable::RemoveAllInputs() const
{
    // Counting up over a count read once relies on a disconnected port staying in place, with the
    // later ones keeping their numbers.
    const int32_t count = handle.get_inputCount();
    for (int32_t i = 0; i < count; ++i)
        RemoveInput(i);
    return true;
}

void CustomAnimationPlayable::Construct()
{
    // A valid handle means that SetHandle has already bound this object to its node.
    if (handle.IsValid())
        return;
    // The class of the object itself, so the message names the script's subclass and not this
    // base.
    const std::string name = scriptrt::ObjectGetClass(this)->name;
    scriptrt::RaiseCoreException("InvalidOperationException",
                                 "A %s cannot be made with its constructor: the director creates each %s and binds "
                                 "it to its node before the %s constructor runs.",
                                 name.c_str(), name.c_str(), name.c_str());
}

// Must run before Construct. The version comes before the pointer in the parameter list.
void CustomAnimationPlayable::SetHandle(int32_t version, void* playableHandle)
{
    handle.m_Handle = playableHandle;
    handle.m_Version = version;
}

void CustomAnimationPlayable::Destroy()
{
    Playables::InternalDestroy(&handle);
}

Playable CustomAnimationPlayable::ToPlayable(CustomAnimationPlayable* playable)
{
    // Null raises here instead of turning into an empty playable, and ToAnimationPlayable inherits
    // this because it converts through this method.
    if (playable == nullptr)
        RaiseNullReference();
    return playable->handle;
}

AnimationPlayable CustomAnimationPlayable::ToAnimationPlayable(CustomAnimationPlayable* playable)
{
    return AnimationPlayable{ToPlayable(playable)};
}

// These three do nothing by default. They are registered as virtual below, so a subclass overrides
// just the ones it needs.
void CustomAnimationPlayable::OnSetTime(float) {}
void CustomAnimationPlayable::OnSetPlayState(PlayState) {}
void CustomAnimationPlayable::OnDestroy() {}

SCRIPTRT_VALUE_TYPE(GenericMixerPlayable, "VantoEngine.dll", "VantoEngine.Experimental.Director",
                    "GenericMixerPlayable")
{
    using Self = GenericMixerPlayable;
    // Scripts see the fields as handle and version, without the prefix of the C++ names.
    c.AddField("handle", &Self::m_Handle, scriptrt::kFieldPrivate);
    c.AddField("version", &Self::m_Version, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Create>("Create");
    c.AddMethod<&Self::Destroy>("Destroy");
    c.AddMethod<&Self::op_Implicit>("op_Implicit");
    c.AddMethod<&Self::InternalCreate>("InternalCreate");
}

SCRIPTRT_VALUE_TYPE(AnimationPlayable, "VantoEngine.dll", "VantoEngine.Experimental.Director", "AnimationPlayable")
{
    using Self = AnimationPlayable;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("handle", &Self::handle, scriptrt::kFieldPrivate);
    // Each of the five input operations has a member form and, further down, a static form that
    // takes the playable as its first argument. They share a name, so the casts choose between
    // them.
    c.AddMethod<static_cast<int32_t (Self::*)(Playable) const>(&Self::AddInput)>("AddInput");
    c.AddMethod<static_cast<bool (Self::*)(Playable, int32_t) const>(&Self::SetInput)>("SetInput");
    c.AddMethod<static_cast<bool (Self::*)(scriptrt::ManagedObject*) const>(&Self::SetInputs)>("SetInputs");
    c.AddMethod<static_cast<bool (Self::*)(int32_t) const>(&Self::RemoveInput)>("RemoveInput");
    c.AddMethod<static_cast<bool (Self::*)() const>(&Self::RemoveAllInputs)>("RemoveAllInputs");
    c.AddMethod<static_cast<int32_t (*)(AnimationPlayable, Playable)>(&Self::AddInput)>("AddInput");
    c.AddMethod<static_cast<bool (*)(AnimationPlayable, Playable, int32_t)>(&Self::SetInput)>("SetInput");
    c.AddMethod<static_cast<bool (*)(AnimationPlayable, scriptrt::ManagedObject*)>(&Self::SetInputs)>("SetInputs");
    c.AddMethod<static_cast<bool (*)(AnimationPlayable, int32_t)>(&Self::RemoveInput)>("RemoveInput");
    c.AddMethod<static_cast<bool (*)(AnimationPlayable)>(&Self::RemoveAllInputs)>("RemoveAllInputs");
    c.AddMethod<&Self::IsValid>("IsValid");
    c.AddMethod<&Self::get_inputCount>("get_inputCount");
    c.AddMethod<&Self::GetInput>("GetInput");
    c.AddMethod<&Self::get_handle>("get_handle");
    c.AddMethod<&Self::op_Implicit>("op_Implicit");
    // Virtual because both replace the methods every .NET object has.
    c.AddMethod<&Self::Equals>("Equals", kVirtual);
    c.AddMethod<&Self::GetHashCode>("GetHashCode", kVirtual);
}

SCRIPTRT_VALUE_TYPE(AnimationPlayableRef, "VantoEngine.dll", "VantoEngine.Experimental.Director",
                    "AnimationPlayableRef")
{
    using Self = AnimationPlayableRef;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("handle", &Self::handle, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_handle>("get_handle");
    c.AddMethod<&Self::op_Implicit>("op_Implicit");
    c.AddMethod<&Self::Equals>("Equals", kVirtual);
    c.AddMethod<&Self::GetHashCode>("GetHashCode", kVirtual);
}

SCRIPTRT_CLASS(ScriptPlayable, "VantoEngine.dll", "VantoEngine.Experimental.Director", "ScriptPlayable",
               scriptrt::ManagedObject)
{
    using Self = ScriptPlayable;
    c.Abstract();
    c.AddField("handle", &Self::handle, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_handle>("get_handle");
}

SCRIPTRT_CLASS(CustomAnimationPlayable, "VantoEngine.dll", "VantoEngine.Experimental.Director",
               "CustomAnimationPlayable", scriptrt::ManagedObject)
{
    using Self = CustomAnimationPlayable;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.AddField("handle", &Self::handle, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::SetHandle>("SetHandle");
    c.AddMethod<&Self::get_handle>("get_handle");
    c.AddMethod<&Self::Destroy>("Destroy");
    // Two conversions under one name with the same parameter, told apart by their return type
    // alone, which .NET allows for conversion operators.
    c.AddMethod<&Self::ToPlayable>("op_Implicit");
    c.AddMethod<&Self::ToAnimationPlayable>("op_Implicit");
    c.AddMethod<&Self::OnSetTime>("OnSetTime", kVirtual);
    c.AddMethod<&Self::OnSetPlayState>("OnSetPlayState", kVirtual);
    c.AddMethod<&Self::OnDestroy>("OnDestroy", kVirtual);
    c.AddMethod<&Self::get_inputCount>("get_inputCount");
    c.AddMethod<&Self::get_outputCount>("get_outputCount");
    c.AddMethod<&Self::GetInput>("GetInput");
    c.AddMethod<&Self::GetOutput>("GetOutput");
    c.AddMethod<&Self::GetInputWeight>("GetInputWeight");
    c.AddMethod<&Self::SetInputWeight>("SetInputWeight");
    c.AddMethod<&Self::get_state>("get_state");
    c.AddMethod<&Self::set_state>("set_state");
    c.AddMethod<&Self::get_time>("get_time");
    c.AddMethod<&Self::set_time>("set_time");
    c.AddMethod<&Self::get_duration>("get_duration");
    c.AddMethod<&Self::set_duration>("set_duration");
    c.AddMethod<&Self::AddInput>("AddInput");
    c.AddMethod<&Self::SetInput>("SetInput");
    c.AddMethod<&Self::SetInputs>("SetInputs");
    c.AddMethod<&Self::RemoveInput>("RemoveInput");
    c.AddMethod<&Self::RemoveAllInputs>("RemoveAllInputs");
}
} // namespace VantoEngine::Experimental::Director
