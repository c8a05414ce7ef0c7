#pragma once

// The playable values built on Playable: the engine's generic mixer (its own node, made by Create),
// the animation playable whose inputs scripts edit as a list, a second reference form of it, and
// CustomAnimationPlayable, the class scripts derive their own animation playables from. The director
// makes those, binds them to their node with SetHandle before their constructor runs, and calls the
// hooks a script playable defines by name.

#include <cstdint>

#include "ScriptingAPI/Director/Playable.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine::Experimental::Director
{
struct GenericMixerPlayable
{
    SCRIPTRT_MANAGED_CLASS(GenericMixerPlayable)
    void* m_Handle = nullptr;
    int32_t m_Version = 0;

    // A new mixer node.
    static GenericMixerPlayable Create();
    void Destroy() const;
    static Playable op_Implicit(GenericMixerPlayable playable);
    static void InternalCreate(GenericMixerPlayable* playable);
};
static_assert(sizeof(GenericMixerPlayable) == sizeof(Playable));

struct AnimationPlayable
{
    SCRIPTRT_MANAGED_CLASS(AnimationPlayable)
    Playable handle;

    // Connects the input to a new input; its index, or InvalidOperationException when the engine
    // refuses the connection.
    int32_t AddInput(Playable input) const;
    // Index checked first; the current input there, when valid, is disconnected before connecting.
    bool SetInput(Playable source, int32_t index) const;
    // Every current input is disconnected, then the sources connect in order (to the existing inputs
    // first, then to new ones) with weight 1; inputs left over keep weight 0. Whether any connected.
    bool SetInputs(scriptrt::ManagedObject* sources) const;
    bool RemoveInput(int32_t index) const;
    bool RemoveAllInputs() const;
    bool IsValid() const { return handle.IsValid(); }
    int32_t get_inputCount() const { return handle.get_inputCount(); }
    Playable GetInput(int32_t index) const { return handle.GetInput(index); }
    Playable get_handle() const { return handle; }
    bool Equals(scriptrt::ManagedObject* other) const { return handle.Equals(other); }
    int32_t GetHashCode() const { return handle.GetHashCode(); }

    static int32_t AddInput(AnimationPlayable parent, Playable input) { return parent.AddInput(input); }
    static bool SetInput(AnimationPlayable parent, Playable source, int32_t index)
    {
        return parent.SetInput(source, index);
    }
    static bool SetInputs(AnimationPlayable parent, scriptrt::ManagedObject* sources)
    {
        return parent.SetInputs(sources);
    }
    static bool RemoveInput(AnimationPlayable parent, int32_t index) { return parent.RemoveInput(index); }
    static bool RemoveAllInputs(AnimationPlayable parent) { return parent.RemoveAllInputs(); }
    static Playable op_Implicit(AnimationPlayable playable) { return playable.handle; }
};
static_assert(sizeof(AnimationPlayable) == sizeof(Playable));

struct AnimationPlayableRef
{
    SCRIPTRT_MANAGED_CLASS(AnimationPlayableRef)
    Playable handle;

    Playable get_handle() const { return handle; }
    bool Equals(scriptrt::ManagedObject* other) const { return handle.Equals(other); }
    int32_t GetHashCode() const { return handle.GetHashCode(); }
    static Playable op_Implicit(AnimationPlayableRef playable) { return playable.handle; }
};

// The script playable the engine's table of common classes names: a node bound to a managed object, as
// the director makes it; the animation playables scripts write derive from CustomAnimationPlayable.
class ScriptPlayable : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScriptPlayable)
public:
    Playable get_handle() { return handle; }

    Playable handle;
};

class CustomAnimationPlayable : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CustomAnimationPlayable)
public:
    // InvalidOperationException naming the class when no node was bound: scripts cannot make one.
    void Construct();
    // The engine binds the node under this name before the constructor runs.
    void SetHandle(int32_t version, void* playableHandle);
    Playable get_handle() { return handle; }
    void Destroy();
    // NullReferenceException for null.
    static Playable ToPlayable(CustomAnimationPlayable* playable);
    static AnimationPlayable ToAnimationPlayable(CustomAnimationPlayable* playable);

    // Hooks a script playable overrides; the director calls those it defines.
    virtual void OnSetTime(float localTime);
    virtual void OnSetPlayState(PlayState newState);
    virtual void OnDestroy();

    int32_t get_inputCount() { return handle.get_inputCount(); }
    int32_t get_outputCount() { return handle.get_outputCount(); }
    Playable GetInput(int32_t inputPort) { return handle.GetInput(inputPort); }
    Playable GetOutput(int32_t outputPort) { return handle.GetOutput(outputPort); }
    float GetInputWeight(int32_t index) { return handle.GetInputWeight(index); }
    bool SetInputWeight(int32_t inputIndex, float weight) { return handle.SetInputWeight(inputIndex, weight); }
    PlayState get_state() { return handle.get_state(); }
    void set_state(PlayState value) { handle.set_state(value); }
    double get_time() { return handle.get_time(); }
    void set_time(double value) { handle.set_time(value); }
    double get_duration() { return handle.get_duration(); }
    void set_duration(double value) { handle.set_duration(value); }
    int32_t AddInput(Playable input) { return AnimationPlayable{handle}.AddInput(input); }
    bool SetInput(Playable source, int32_t index) { return AnimationPlayable{handle}.SetInput(source, index); }
    bool SetInputs(scriptrt::ManagedObject* sources) { return AnimationPlayable{handle}.SetInputs(sources); }
    bool RemoveInput(int32_t index) { return AnimationPlayable{handle}.RemoveInput(index); }
    bool RemoveAllInputs() { return AnimationPlayable{handle}.RemoveAllInputs(); }

    Playable handle;
};
} // namespace VantoEngine::Experimental::Director
