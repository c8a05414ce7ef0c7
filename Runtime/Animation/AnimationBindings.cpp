// The natives of VantoEngine.Animation and VantoEngine.AnimationState. A state's wrapper points at the state
// itself; one whose state was deleted raises "GetRef".
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// An AnimationState is a plain structure and not an engine object, so it has its own check. The
// AnimationState natives go through here before touching the state.
AnimationState* State(ScriptingObject* self)
{
    return RequireNativeStructure<AnimationState>(self);
}

// The counterpart for the component, which is an engine object and is checked as one.
Animation* Self(ScriptingObject* self)
{
    return RequireNativeObject<Animation>(self);
}

// Yields null while the module's script classes, or the AnimationState class among them, are not
// available. The tracked wrapper refers to the state itself, which stays owned by its Animation.
ScriptingObject* WrapperOf(AnimationState* state)
{
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    return classes != nullptr && classes->animationState != nullptr
               ? GetOrCreateTrackedWrapper(state, classes->animationState)
               : nullptr;
}

float AnimationState_get_time(ScriptingObject* self)
{
    return State(self)->GetTime();
}

void AnimationState_set_time(ScriptingObject* self, float time)
{
    State(self)->SetTime(time);
}

float AnimationState_get_speed(ScriptingObject* self)
{
    return State(self)->GetSpeed();
}

void AnimationState_set_speed(ScriptingObject* self, float speed)
{
    State(self)->SetSpeed(speed);
}

float AnimationState_get_length(ScriptingObject* self)
{
    return State(self)->GetLength();
}

void AnimationState_set_layer(ScriptingObject* self, int32_t layer)
{
    State(self)->SetLayer(layer);
}

ScriptingObject* AnimationState_get_clip(ScriptingObject* self)
{
    AnimationClip* clip = State(self)->GetClip();
    // A state without a clip gives the script null, and no wrapper is requested for it.
    return clip != nullptr ? GetOrCreateScriptingWrapper(clip) : nullptr;
}

ScriptingString* AnimationState_get_name(ScriptingObject* self)
{
    return CreateScriptingStringFromCString(State(self)->GetName().c_str());
}

void Animation_INTERNAL_CALL_Sample(ScriptingObject* self)
{
    Self(self)->Sample();
}

bool Animation_get_isPlaying(ScriptingObject* self)
{
    // Unlike a lookup by name, this needs no states to be built: it answers false until they first
    // are.
    return Self(self)->IsPlayingAny();
}

bool Animation_IsPlaying(ScriptingObject* self, ICallString name)
{
    // The UTF-8 copy is a temporary that lives until the end of this statement, so the pointer is
    // valid during the call and must not be kept by the callee. Play and CrossFade pass their
    // names the same way.
    return Self(self)->IsPlaying(name.ToUTF8().c_str());
}

bool Animation_PlayDefaultAnimation(ScriptingObject* self, int32_t playMode)
{
    return Self(self)->PlayDefaultAnimation(playMode);
}

bool Animation_Play(ScriptingObject* self, ICallString name, int32_t playMode)
{
    return Self(self)->Play(name.ToUTF8().c_str(), playMode);
}

void Animation_CrossFade(ScriptingObject* self, ICallString name, float fadeLength, int32_t playMode)
{
    Self(self)->CrossFade(name.ToUTF8().c_str(), fadeLength, playMode);
}

ScriptingObject* Animation_GetStateAtIndex(ScriptingObject* self, int32_t index)
{
    AnimationState* state = Self(self)->GetStateAtIndex(index);
    // GetStateAtIndex returns null outside [0, count), so with three states index 3 raises this
    // exception, as does -1.
    if (state == nullptr)
        RaiseVantoException("Animation State out of bounds!");
    return WrapperOf(state);
}

int32_t Animation_GetStateCount(ScriptingObject* self)
{
    return Self(self)->GetStateCount();
}

// The cast drops the function's signature, so the compiler cannot check it against the managed
// declaration. A change to a native's parameters or return type has to be made on both sides.
#define ANIMATION_CALL(name, function)                                                                                 \
    {                                                                                                                  \
        name, reinterpret_cast<const void*>(&function)                                                                 \
    }
// Entries carry the bare method name; the class name is given once, to the registrar that takes
// the table.
const InternalCallEntry kAnimationStateCalls[] = {
    ANIMATION_CALL("get_time", AnimationState_get_time),     ANIMATION_CALL("set_time", AnimationState_set_time),
    ANIMATION_CALL("get_speed", AnimationState_get_speed),   ANIMATION_CALL("set_speed", AnimationState_set_speed),
    ANIMATION_CALL("get_length", AnimationState_get_length), ANIMATION_CALL("set_layer", AnimationState_set_layer),
    ANIMATION_CALL("get_clip", AnimationState_get_clip),     ANIMATION_CALL("get_name", AnimationState_get_name),
};
// A namespace-scope object, so its constructor runs during static initialization. It must stay
// below its table, because objects in one source file are initialized in order of definition.
const InternalCallRegistrar s_AnimationStateCalls("VantoEngine.AnimationState", kAnimationStateCalls);

// Sample is listed under the prefixed name INTERNAL_CALL_Sample, while the others use the plain
// method name. The string is what the managed side is matched by, so renaming the C++ function
// alone does not change it.
const InternalCallEntry kAnimationCalls[] = {
    ANIMATION_CALL("INTERNAL_CALL_Sample", Animation_INTERNAL_CALL_Sample),
    ANIMATION_CALL("get_isPlaying", Animation_get_isPlaying),
    ANIMATION_CALL("IsPlaying", Animation_IsPlaying),
    ANIMATION_CALL("PlayDefaultAnimation", Animation_PlayDefaultAnimation),
    ANIMATION_CALL("Play", Animation_Play),
    ANIMATION_CALL("CrossFade", Animation_CrossFade),
    ANIMATION_CALL("GetStateAtIndex", Animation_GetStateAtIndex),
    ANIMATION_CALL("GetStateCount", Animation_GetStateCount),
};
const InternalCallRegistrar s_AnimationCalls("VantoEngine.Animation", kAnimationCalls);
#undef ANIMATION_CALL
} // namespace
