/*
 * Forwards script calls on animation components, their states and their clips to engine natives,
 * and registers the types with the script runtime. Names, indices and times go through unchecked,
 * so the native decides what a bad one does. The short forms of Play and CrossFade fill in
 * defaults and end in the longest form of their kind. The enumerator holds just its animation and
 * an index and works through GetStateCount and GetStateAtIndex; MoveNext has to come before the
 * first get_Current.
 */
#include "ScriptingAPI/Animation/Animation.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
using scriptrt::String;

namespace
{
const Binding::InternalCall<float(AnimationClip*)> s_AnimationClipGetLength("VantoEngine.AnimationClip::get_length()");
const Binding::InternalCall<float(AnimationState*)> s_AnimationStateGetTime("VantoEngine.AnimationState::get_time()");
const Binding::InternalCall<void(AnimationState*, float)>
    s_AnimationStateSetTime("VantoEngine.AnimationState::set_time(System.Single)");
const Binding::InternalCall<float(AnimationState*)> s_AnimationStateGetSpeed("VantoEngine.AnimationState::get_speed()");
const Binding::InternalCall<void(AnimationState*, float)>
    s_AnimationStateSetSpeed("VantoEngine.AnimationState::set_speed(System.Single)");
const Binding::InternalCall<float(AnimationState*)>
    s_AnimationStateGetLength("VantoEngine.AnimationState::get_length()");
const Binding::InternalCall<void(AnimationState*, int32_t)>
    s_AnimationStateSetLayer("VantoEngine.AnimationState::set_layer(System.Int32)");
const Binding::InternalCall<AnimationClip*(AnimationState*)>
    s_AnimationStateGetClip("VantoEngine.AnimationState::get_clip()");
const Binding::InternalCall<String*(AnimationState*)> s_AnimationStateGetName("VantoEngine.AnimationState::get_name()");

// The managed signature lists the animation as an explicit parameter, unlike the instance natives
// around it, whose object is implied. On the C++ side both kinds take the object as their first
// argument.
const Binding::InternalCall<void(Animation*)>
    s_AnimationSample("VantoEngine.Animation::INTERNAL_CALL_Sample(VantoEngine.Animation)");
const Binding::InternalCall<bool(Animation*)> s_AnimationGetIsPlaying("VantoEngine.Animation::get_isPlaying()");
const Binding::InternalCall<bool(Animation*, String*)>
    s_AnimationIsPlaying("VantoEngine.Animation::IsPlaying(System.String)");
const Binding::InternalCall<bool(Animation*, PlayMode)>
    s_AnimationPlayDefaultAnimation("VantoEngine.Animation::PlayDefaultAnimation(VantoEngine.PlayMode)");
const Binding::InternalCall<bool(Animation*, String*, PlayMode)>
    s_AnimationPlay("VantoEngine.Animation::Play(System.String,VantoEngine.PlayMode)");
const Binding::InternalCall<void(Animation*, String*, float, PlayMode)>
    s_AnimationCrossFade("VantoEngine.Animation::CrossFade(System.String,System.Single,VantoEngine.PlayMode)");
const Binding::InternalCall<AnimationState*(Animation*, int32_t)>
    s_AnimationGetStateAtIndex("VantoEngine.Animation::GetStateAtIndex(System.Int32)");
const Binding::InternalCall<int32_t(Animation*)> s_AnimationGetStateCount("VantoEngine.Animation::GetStateCount()");

// Returns the animation unchanged or raises the script's null reference error, so the enumerator
// can chain a call on the result. m_Outer starts null and is filled in by GetEnumerator.
Animation* RequireEnumeratedAnimation(Animation* animation)
{
    if (animation == nullptr)
        RaiseNullReference();
    return animation;
}
} // namespace

float AnimationClip::get_length()
{
    return s_AnimationClipGetLength(this);
}

float AnimationState::get_time()
{
    return s_AnimationStateGetTime(this);
}

void AnimationState::set_time(float value)
{
    s_AnimationStateSetTime(this, value);
}

float AnimationState::get_speed()
{
    return s_AnimationStateGetSpeed(this);
}

void AnimationState::set_speed(float value)
{
    s_AnimationStateSetSpeed(this, value);
}

float AnimationState::get_length()
{
    return s_AnimationStateGetLength(this);
}

void AnimationState::set_layer(int32_t value)
{
    s_AnimationStateSetLayer(this, value);
}

AnimationClip* AnimationState::get_clip()
{
    return s_AnimationStateGetClip(this);
}

String* AnimationState::get_name()
{
    return s_AnimationStateGetName(this);
}

// The index is handed on without a range check: it is -1 before the first MoveNext, and at or past
// the count once MoveNext has answered false.
AnimationState* Animation::Enumerator::get_Current()
{
    return RequireEnumeratedAnimation(m_Outer)->GetStateAtIndex(m_CurrentIndex);
}

bool Animation::Enumerator::MoveNext()
{
    // Read before the index moves, so a null animation raises and leaves the position as it was.
    const int32_t count = RequireEnumeratedAnimation(m_Outer)->GetStateCount();
    // Wrapping, as the managed increment does; an index past INT32_MAX is below any count.
    m_CurrentIndex = static_cast<int32_t>(static_cast<uint32_t>(m_CurrentIndex) + 1u);
    // With two states the index goes from -1 to 0 and then 1, answering true, and then to 2,
    // answering false. It moves on a false answer too, so further calls keep counting upwards.
    return m_CurrentIndex < count;
}

void Animation::Enumerator::Reset()
{
    // One before the first state, so the next MoveNext lands on 0. The animation is not touched,
    // so a null one raises nothing here.
    m_CurrentIndex = -1;
}

void Animation::Sample()
{
    s_AnimationSample(this);
}

bool Animation::get_isPlaying()
{
    return s_AnimationGetIsPlaying(this);
}

bool Animation::IsPlaying(String* name)
{
    return s_AnimationIsPlaying(this, name);
}

bool Animation::Play()
{
    return Play(PlayMode::StopSameLayer);
}

bool Animation::Play(PlayMode mode)
{
    // Without a clip name the choice of clip is left to a native of its own, separate from the
    // by-name one.
    return s_AnimationPlayDefaultAnimation(this, mode);
}

bool Animation::Play(String* animation)
{
    return Play(animation, PlayMode::StopSameLayer);
}

// A null name still goes to the by-name native; nothing here falls back to the default animation.
bool Animation::Play(String* animation, PlayMode mode)
{
    return s_AnimationPlay(this, animation, mode);
}

void Animation::CrossFade(String* animation)
{
    CrossFade(animation, kDefaultFadeLength, PlayMode::StopSameLayer);
}

void Animation::CrossFade(String* animation, float fadeLength, PlayMode mode)
{
    s_AnimationCrossFade(this, animation, fadeLength, mode);
}

Animation::Enumerator* Animation::GetEnumerator()
{
    auto* enumerator = static_cast<Enumerator*>(scriptrt::ObjectNew(Enumerator::StaticClass()));
    if (enumerator == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an enumerator.");
    // Both fields are set here because the object comes from the runtime's allocator, not from a
    // C++ new expression. Starting at 0 would make the first MoveNext step to 1 and pass over
    // state 0.
    enumerator->m_Outer = this;
    enumerator->m_CurrentIndex = -1;
    return enumerator;
}

AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    return s_AnimationGetStateAtIndex(this, index);
}

int32_t Animation::GetStateCount()
{
    return s_AnimationGetStateCount(this);
}

SCRIPTRT_CLASS(AnimationClip, "VantoEngine.dll", "VantoEngine", "AnimationClip", Object)
{
    c.Sealed();
    c.AddMethod<&AnimationClip::get_length>("get_length");
}

SCRIPTRT_CLASS(AnimationState, "VantoEngine.dll", "VantoEngine", "AnimationState", Object)
{
    using Self = AnimationState;
    c.Sealed();
    c.AddMethod<&Self::get_time>("get_time");
    c.AddMethod<&Self::set_time>("set_time");
    c.AddMethod<&Self::get_speed>("get_speed");
    c.AddMethod<&Self::set_speed>("set_speed");
    c.AddMethod<&Self::get_length>("get_length");
    c.AddMethod<&Self::set_layer>("set_layer");
    c.AddMethod<&Self::get_clip>("get_clip");
    c.AddMethod<&Self::get_name>("get_name");
}

using AnimationEnumerator = Animation::Enumerator;
// Registered on its own and linked as nested by Animation.
SCRIPTRT_CLASS(AnimationEnumerator, "VantoEngine.dll", "", "Enumerator", scriptrt::ManagedObject)
{
    using Self = AnimationEnumerator;
    c.Sealed();
    c.Interface(scriptrt::IEnumerator::StaticClass());
    c.AddField("m_Outer", &Self::m_Outer, scriptrt::kFieldPrivate);
    c.AddField("m_CurrentIndex", &Self::m_CurrentIndex, scriptrt::kFieldPrivate);
    // The runtime's interface methods are implemented by virtual methods, so these three carry the
    // virtual flag; GetEnumerator below does so for IEnumerable.
    c.AddMethod<&Self::get_Current>("get_Current", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::MoveNext>("MoveNext", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::Reset>("Reset", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

SCRIPTRT_CLASS(Animation, "VantoEngine.dll", "VantoEngine", "Animation", Behaviour)
{
    using Self = Animation;
    c.Sealed();
    c.Interface(scriptrt::IEnumerable::StaticClass());
    // Gives the enumerator its enclosing type. Its own registration has an empty namespace, as
    // nested types have in managed metadata.
    c.Nested(AnimationEnumerator::StaticClass());
    c.AddMethod<&Self::Sample>("Sample");
    c.AddMethod<&Self::get_isPlaying>("get_isPlaying");
    c.AddMethod<&Self::IsPlaying>("IsPlaying");
    // The overloads share one script name, and the bare member address would be ambiguous, so each
    // cast selects the one to register.
    c.AddMethod<static_cast<bool (Self::*)()>(&Self::Play)>("Play");
    c.AddMethod<static_cast<bool (Self::*)(PlayMode)>(&Self::Play)>("Play");
    c.AddMethod<static_cast<bool (Self::*)(String*)>(&Self::Play)>("Play");
    c.AddMethod<static_cast<bool (Self::*)(String*, PlayMode)>(&Self::Play)>("Play");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::CrossFade)>("CrossFade");
    c.AddMethod<static_cast<void (Self::*)(String*, float, PlayMode)>(&Self::CrossFade)>("CrossFade");
    c.AddMethod<&Self::GetEnumerator>("GetEnumerator", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::GetStateAtIndex>("GetStateAtIndex");
    c.AddMethod<&Self::GetStateCount>("GetStateCount");
}
} // namespace VantoEngine

// The value must stay equal to the C++ enumerator's, because the mode crosses to the natives as
// its integer.
SCRIPTRT_ENUM(VantoEngine::PlayMode, PlayMode, "VantoEngine.dll", "VantoEngine", "PlayMode")
{
    c.EnumValue("StopSameLayer", 0);
}
