/*
 * Implements the nodes of a playable graph: their connections, their script callbacks, their
 * handles and the weighted walk over them. Connections live in an object borrowed from a pool,
 * which holds one list of inputs and one of outputs. ConnectPlayables fills both ends of a link,
 * and TraversePlayables follows the inputs from a root. Time and play state also travel towards
 * the inputs, after the playable's own script callback. A handle pairs a shared node with a
 * version, and destroying the playable raises that version so that older handles no longer match.
 */
#include "Runtime/Animation/Playable.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Animation/PlayableConnectionPool.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
constexpr uint32_t kFreshHandleNodeVersion = 10;
constexpr uint64_t kTopologyHashMultiplier = 0x106689d45497fdb5ull;
} // namespace

PlayableHandleNode* AllocatePlayableHandleNode()
{
    if (DirectorScheduler* director = GetDirectorSchedulerPtr())
    {
        // A spare node is returned with its version untouched, because resetting it to the fresh
        // value could make an old handle match again.
        if (PlayableHandleNode* spare = director->PopSpareHandleNode())
            return spare;
    }
    auto* node = static_cast<PlayableHandleNode*>(VANTO_MALLOC_ALIGNED(kMemDirector, sizeof(PlayableHandleNode), 16));
    // Zeroing leaves the target null until GetHandle sets it.
    std::memset(static_cast<void*>(node), 0, sizeof(PlayableHandleNode));
    node->version = kFreshHandleNodeVersion;
    return node;
}

Playable::Playable(int32_t kind)
{
    Initialize(nullptr, nullptr, kind);
}

Playable::Playable(ScriptingClass* managedClass, int32_t kind)
{
    Initialize(managedClass, nullptr, kind);
}

Playable::Playable(ScriptingObject* managedObject, int32_t kind)
{
    Initialize(nullptr, managedObject, kind);
}

// Shared by all constructors. A given managed object wins over the class; with neither, the
// callbacks index stays 0 and the playable makes no script calls.
void Playable::Initialize(ScriptingClass* klass, ScriptingObject* managedObject, int32_t kind)
{
    m_ScriptCallbacksIndex = 0;
    m_PlayState = kPlayStatePlaying;
    m_Kind = kind;
    m_HandleNode = nullptr;
    m_GCHandle = kScriptingGCHandleNone;
    m_RestrictionFlags = 0;
    m_InternalFlags = 0;
    m_Connections = GetPlayableConnectionPool().Acquire(0);
    // There is one unconnected output from the start, so port 0 is usable without further setup.
    m_Connections->outputs.push_back(PlayableConnection{0.0f, nullptr});
    if (managedObject == nullptr && klass != nullptr)
        managedObject = CreateScriptingObject(klass);
    if (managedObject != nullptr)
    {
        m_ManagedObject = managedObject;
        // The raw pointer is paired with a GC handle, which OnDestroy or else the destructor
        // frees.
        m_GCHandle = ScriptingGCHandleNew(managedObject);
        m_ScriptCallbacksIndex = GetDirectorScheduler().GetScriptCallbacksIndex(ScriptingObjectGetClass(managedObject));
    }
}

Playable::~Playable()
{
    // The connections go back to the pool, while the playables they point to are left alone.
    if (m_Connections != nullptr)
        GetPlayableConnectionPool().Recycle(m_Connections);
    if (m_HandleNode != nullptr)
    {
        // A new version first: the node goes to the next playable that asks, and no handle to this one
        // may reach that one.
        ++m_HandleNode->version;
        m_HandleNode->target = nullptr;
        if (DirectorScheduler* director = GetDirectorSchedulerPtr())
            director->RecycleHandleNode(m_HandleNode);
        else
            VANTO_FREE(kMemDirector, m_HandleNode);
    }
    // A destructor reached without OnDestroy (animation code deleting its own playables) still lets go.
    ScriptingGCHandleFree(m_GCHandle);
}

const ScriptPlayableCallbacks* Playable::GetCallbacks() const
{
    if (m_ScriptCallbacksIndex <= 0)
        return nullptr;
    return &GetDirectorScheduler().GetScriptCallbacks(m_ScriptCallbacksIndex);
}

// The result tells whether the class has the method, not whether the call ended without a managed
// exception.
bool Playable::InvokeCallback(int method, ScriptingArguments& arguments) const
{
    const ScriptPlayableCallbacks* callbacks = GetCallbacks();
    if (callbacks == nullptr || callbacks->methods[method].IsNull())
        return false;
    ScriptingInvocation invocation =
        ScriptingInvocation::ScriptingInvocationWithTarget(m_ManagedObject, callbacks->methods[method]);
    invocation.arguments = arguments;
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    return true;
}

void Playable::PrepareFrame(const DirectorFrameData& frameData)
{
    // Leaving early spares building the frame data for playables without script callbacks.
    if (m_ScriptCallbacksIndex <= 0)
        return;
    ScriptFrameData data = ToScriptFrameData(frameData);
    ScriptingArguments arguments;
    arguments.AddStruct(&data);
    InvokeCallback(ScriptPlayableCallbacks::kPrepareFrame, arguments);
}

void Playable::SetTime(double time)
{
    if (m_ScriptCallbacksIndex > 0)
    {
        ScriptingArguments arguments;
        // The script receives the time rounded to float, while the inputs below get the full
        // double.
        arguments.AddFloat(static_cast<float>(time));
        // A script class that lacks the method ends the walk here. A playable without script
        // callbacks passes the time on.
        if (!InvokeCallback(ScriptPlayableCallbacks::kOnSetTime, arguments))
            return;
    }
    // The connections are read through the member on each turn, so a list replaced by Grow during
    // a callback is picked up.
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (Playable* input = m_Connections->inputs[i].playable)
            input->SetTime(time);
}

void Playable::SetPlayState(int32_t state)
{
    // The state is stored before the callback, so script code that asks already sees the new one.
    m_PlayState = state;
    if (m_ScriptCallbacksIndex > 0)
    {
        ScriptingArguments arguments;
        arguments.AddEnum(state);
        if (!InvokeCallback(ScriptPlayableCallbacks::kOnSetPlayState, arguments))
            return;
    }
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (Playable* input = m_Connections->inputs[i].playable)
            input->SetPlayState(state);
}

// Goes depth first through the connected inputs and passes both pointers on unread.
void Playable::ForwardToInputs(void* a, void* b)
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (Playable* input = m_Connections->inputs[i].playable)
            input->ForwardToInputs(a, b);
}

void Playable::ProcessFrame(uint32_t, const DirectorFrameData& frameData, DirectorPlayer*, void*)
{
    // Index 0 is looked up again on each call, so callbacks registered later are found. A negative
    // index is not retried, and both end without a call.
    if (m_ScriptCallbacksIndex == 0 && m_ManagedObject != nullptr)
        m_ScriptCallbacksIndex =
            GetDirectorScheduler().GetScriptCallbacksIndex(ScriptingObjectGetClass(m_ManagedObject));
    if (m_ScriptCallbacksIndex <= 0)
        return;
    ScriptFrameData data = ToScriptFrameData(frameData);
    ScriptingArguments arguments;
    arguments.AddStruct(&data);
    arguments.AddObject(frameData.playerObject);
    InvokeCallback(ScriptPlayableCallbacks::kProcessFrame, arguments);
}

// Without a managed object the common playable class stands in, and the result is null while the
// common classes do not exist.
ScriptingClass* Playable::GetScriptingClass() const
{
    if (m_ManagedObject != nullptr)
        return ScriptingObjectGetClass(m_ManagedObject);
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    return common != nullptr ? common->playable : nullptr;
}

bool Playable::IsScriptingClassCompatible(const ScriptingClass* klass) const
{
    // Only the identical class matches; a base or derived class does not.
    return klass == GetScriptingClass();
}

void Playable::OnDestroy()
{
    ScriptingArguments none;
    // The callback runs before the GC handle is freed, while the managed object is still held.
    InvokeCallback(ScriptPlayableCallbacks::kOnDestroy, none);
    ScriptingGCHandleFree(m_GCHandle);
    // Resetting the handle keeps the destructor from freeing the same one twice.
    m_GCHandle = kScriptingGCHandleNone;
}

// Index -1 appends an input of weight 1. Any other index must exist already, and replacing its
// playable keeps the slot's weight. Only this end of the link is written.
bool Playable::SetInput(Playable* source, int32_t index)
{
    if (index == -1)
    {
        // Grows one slot early: with a capacity of 4, the append that would make the size 4
        // already grows. The pool may hand back another object, so the result must be stored.
        if (m_Connections->inputs.size() + 1 >= m_Connections->inputs.capacity())
            m_Connections = GetPlayableConnectionPool().Grow(m_Connections);
        m_Connections->inputs.push_back(PlayableConnection{1.0f, source});
        return true;
    }
    if (index < 0 || index >= GetInputCount())
        return false;
    m_Connections->inputs[index].playable = source;
    return true;
}

// Port -1 stands for port 0. A connected port is refused, even for the same target, and has to be
// cleared first.
bool Playable::SetOutput(Playable* target, int32_t port)
{
    if (port == -1)
        port = 0;
    if (port < 0 || port >= GetOutputCount())
    {
        ErrorString("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PlayableConnection& output = m_Connections->outputs[port];
    if (output.playable != nullptr)
    {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "Cannot connect output %d, it is already connected, the tree topology will be invalid. "
                      "Disconnect it first",
                      port);
        ErrorString(message);
        return false;
    }
    output.playable = target;
    return true;
}

// The node is created on the first request, so playables that are never asked need none. Later
// calls return the same node and version, and those handles compare alike.
PlayableHandle Playable::GetHandle()
{
    if (m_HandleNode == nullptr)
        m_HandleNode = AllocatePlayableHandleNode();
    m_HandleNode->target = this;
    return PlayableHandle{m_HandleNode, static_cast<int32_t>(m_HandleNode->version)};
}

Playable* Playable::GetInput(int32_t index) const
{
    // Null means either an index out of range or an empty slot.
    return index >= 0 && index < GetInputCount() ? m_Connections->inputs[index].playable : nullptr;
}

Playable* Playable::GetOutput(int32_t index) const
{
    return index >= 0 && index < GetOutputCount() ? m_Connections->outputs[index].playable : nullptr;
}

void Playable::SetInputWeight(int32_t index, float weight)
{
    // NaN passes on purpose: the walks never visit it, as they never visit a zero weight.
    if (weight < 0.0f || index < 0 || index >= GetInputCount())
        return;
    m_Connections->inputs[index].weight = weight;
}

float Playable::GetInputWeight(int32_t index) const
{
    // SetInputWeight refuses negative weights, so -1 can serve as the answer for an invalid index.
    return index >= 0 && index < GetInputCount() ? m_Connections->inputs[index].weight : -1.0f;
}

void Playable::DisconnectInput(int32_t index)
{
    if (index < 0 || index >= GetInputCount())
    {
        char message[80];
        std::snprintf(message, sizeof(message), "Attempt to disconnect invalid input (%d)", index);
        ErrorString(message);
        return;
    }
    PlayableConnection& input = m_Connections->inputs[index];
    // The source's end is cleared first, at output 0, since the pointer to the source is lost with
    // the next step.
    if (input.playable != nullptr && input.playable->GetOutputCount() > 0)
        input.playable->m_Connections->outputs[0].playable = nullptr;
    input.playable = nullptr;
}

// Clears this end only, and an invalid port is ignored without an error, unlike in SetOutput.
void Playable::ClearOutput(int32_t port)
{
    if (port == -1)
        port = 0;
    if (port >= 0 && port < GetOutputCount())
        m_Connections->outputs[port].playable = nullptr;
}

ScriptingObject* Playable::CastTo(ScriptingClass* klass)
{
    // The class is checked before anything is created, so a failed cast leaves no managed object
    // behind.
    if (klass == nullptr || !IsScriptingClassCompatible(klass))
        return nullptr;
    ScriptingObject* object = CreateScriptingObject(klass);
    if (object != nullptr)
        SetManagedPlayableHandle(object, GetHandle());
    return object;
}

bool ConnectPlayables(Playable* source, Playable* target, int32_t sourcePort, int32_t targetInput)
{
    // Without a target there is nothing to link, which counts as success. A null source is
    // different: it empties the target's slot, or appends an empty one for -1.
    if (target == nullptr)
        return true;
    // The output goes first because it can refuse a connected port, and then the target is still
    // unchanged.
    if (source != nullptr && !source->SetOutput(target, sourcePort))
        return false;
    if (target->SetInput(source, targetInput))
        return true;
    if (source != nullptr)
        source->ClearOutput(sourcePort);
    return false;
}

void SetManagedPlayableHandle(ScriptingObject* object, PlayableHandle handle)
{
    ScriptingClass* klass = ScriptingObjectGetClass(object);
    if (ScriptingClassIsValueType(klass))
    {
        // The unboxed struct must begin with the node pointer followed directly by the version: on
        // a 64-bit platform bytes 0 to 7 and 8 to 11.
        auto* fields = static_cast<uint8_t*>(ScriptingObjectUnbox(object));
        std::memcpy(fields, &handle.node, sizeof(handle.node));
        std::memcpy(fields + sizeof(handle.node), &handle.version, sizeof(handle.version));
        return;
    }
    // A reference type takes the handle through a two-argument SetHandle, version first and
    // pointer second. Without that method the object stays as it is.
    const ScriptingMethod setHandle = ScriptingClassGetMethodByName(klass, "SetHandle", 2);
    if (setHandle.IsNull())
        return;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(object, setHandle);
    invocation.arguments.AddInt(handle.version);
    invocation.arguments.AddIntPtr(handle.node);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

void TraversePlayables(PlayableTraversal& traversal, const DirectorFrameData* frameData, Playable* playable,
                       Playable* parent, void* a, void* b, void* c, float weight)
{
    if (playable == nullptr)
        return;
    if (parent == nullptr)
    {
        // The root resets both results, so one traversal object can be used for walk after walk.
        traversal.allJobSafe = playable->CanRunInJob();
        traversal.topologyHash = 0;
    }
    else if (traversal.allJobSafe && !playable->CanRunInJob())
        traversal.allJobSafe = false;
    // The playable is visited before its inputs, and only if the product of the weights down to it
    // is above zero.
    if (weight > 0.0f)
        traversal.visit(frameData, playable, parent, a, b, c);
    const int32_t count = playable->GetInputCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const PlayableConnection& input = playable->GetInputs()[i];
        const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(input.playable));
        // The rotation depends on the slot, so swapping two inputs changes the hash, which a plain
        // XOR would miss. An empty slot contributes 0. Inputs that are not entered still count, as
        // this comes before the checks below.
        traversal.topologyHash ^= std::rotl(address * kTopologyHashMultiplier, i + 1);
        if (input.playable == nullptr)
            continue;
        const bool playing = input.playable->GetPlayState() == Playable::kPlayStatePlaying;
        // NaN and negative weights never descend here; denormals do.
        if ((playing && traversal.visitPlayingInputs) || input.weight > 0.0f)
            TraversePlayables(traversal, frameData, input.playable, playable, a, b, c, input.weight * weight);
    }
}
