/*
 * Connects the script-facing Animator to its natives and registers it together with the records it
 * hands out. Most Animator methods pass their arguments straight to one bound native, while the
 * text form of Play first turns the name into a hash. The state and transition records hold hashes
 * and not names, so their name tests hash the given text through Animator::StringToHash and
 * compare integers. That function needs no animator instance, which is why the records can call
 * it.
 */
#include "ScriptingAPI/Animation/Animator.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
using scriptrt::String;

namespace
{
// Text and integer triggers have separate natives, so SetTrigger with a name passes the string on
// and does no hashing on this side.
const Binding::InternalCall<void(Animator*, String*)>
    s_AnimatorSetTriggerString("VantoEngine.Animator::SetTriggerString(System.String)");
const Binding::InternalCall<void(Animator*, int32_t)>
    s_AnimatorSetTriggerID("VantoEngine.Animator::SetTriggerID(System.Int32)");
const Binding::InternalCall<void(Animator*, String*)>
    s_AnimatorResetTriggerString("VantoEngine.Animator::ResetTriggerString(System.String)");
// The one native besides the screen's resolution that returns its record by value.
const Binding::InternalCall<AnimatorStateInfo(Animator*, int32_t)>
    s_AnimatorGetCurrentAnimatorStateInfo("VantoEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)");
const Binding::InternalCall<int32_t(String*)>
    s_AnimatorStringToHash("VantoEngine.Animator::StringToHash(System.String)");
const Binding::InternalCall<void(Animator*, int32_t, int32_t, float)>
    s_AnimatorPlay("VantoEngine.Animator::Play(System.Int32,System.Int32,System.Single)");
const Binding::InternalCall<RuntimeAnimatorController*(Animator*)>
    s_AnimatorGetRuntimeAnimatorController("VantoEngine.Animator::get_runtimeAnimatorController()");
const Binding::InternalCall<void(Animator*, float)> s_AnimatorUpdate("VantoEngine.Animator::Update(System.Single)");
} // namespace

// Accepts the short name, the path or the full path. The text is hashed once and kept, as each
// hashing is a call into the engine; a name that matches nothing still costs just one.
bool AnimatorStateInfo::IsName(String* name) const
{
    const int32_t hash = Animator::StringToHash(name);
    return hash == m_FullPath || hash == m_Name || hash == m_Path;
}

// Compares only with the tag, so a state whose name equals the text does not match unless its tag
// does too.
bool AnimatorStateInfo::IsTag(String* tag) const
{
    return Animator::StringToHash(tag) == m_Tag;
}

// Checks the short name first and stops there on a match. Otherwise the text is hashed a second
// time for the full path, so a failed test costs two native calls. The user name is not
// considered; IsUserName covers that.
bool AnimatorTransitionInfo::IsName(String* name) const
{
    return Animator::StringToHash(name) == m_Name || Animator::StringToHash(name) == m_FullPath;
}

bool AnimatorTransitionInfo::IsUserName(String* name) const
{
    return Animator::StringToHash(name) == m_UserName;
}

void Animator::SetTrigger(String* name)
{
    s_AnimatorSetTriggerString(this, name);
}

void Animator::SetTrigger(int32_t id)
{
    s_AnimatorSetTriggerID(this, id);
}

void Animator::ResetTrigger(String* name)
{
    s_AnimatorResetTriggerString(this, name);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex)
{
    return s_AnimatorGetCurrentAnimatorStateInfo(this, layerIndex);
}

// Results are comparable only with hashes from this same native, such as those in the state and
// transition records.
int32_t Animator::StringToHash(String* name)
{
    return s_AnimatorStringToHash(name);
}

void Animator::Play(String* stateName, int32_t layer, float normalizedTime)
{
    // The integer argument selects the other overload, so both forms end in the same native call
    // and the layer and time pass through unchanged.
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    s_AnimatorPlay(this, stateNameHash, layer, normalizedTime);
}

RuntimeAnimatorController* Animator::get_runtimeAnimatorController()
{
    return s_AnimatorGetRuntimeAnimatorController(this);
}

void Animator::Update(float deltaTime)
{
    s_AnimatorUpdate(this, deltaTime);
}

SCRIPTRT_VALUE_TYPE(AnimatorStateInfo, "VantoEngine.dll", "VantoEngine", "AnimatorStateInfo")
{
    using Self = AnimatorStateInfo;
    // Fields are registered one by one under their script names, so a field added to the struct
    // stays unknown to the runtime until it gets a line here.
    c.AddField("m_Name", &Self::m_Name, scriptrt::kFieldPrivate);
    c.AddField("m_Path", &Self::m_Path, scriptrt::kFieldPrivate);
    c.AddField("m_FullPath", &Self::m_FullPath, scriptrt::kFieldPrivate);
    c.AddField("m_NormalizedTime", &Self::m_NormalizedTime, scriptrt::kFieldPrivate);
    c.AddField("m_Length", &Self::m_Length, scriptrt::kFieldPrivate);
    c.AddField("m_Speed", &Self::m_Speed, scriptrt::kFieldPrivate);
    c.AddField("m_SpeedMultiplier", &Self::m_SpeedMultiplier, scriptrt::kFieldPrivate);
    c.AddField("m_Tag", &Self::m_Tag, scriptrt::kFieldPrivate);
    c.AddField("m_Loop", &Self::m_Loop, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::IsName>("IsName");
    c.AddMethod<&Self::IsTag>("IsTag");
    c.AddMethod<&Self::get_shortNameHash>("get_shortNameHash");
    // get_nameHash stays callable for older scripts; the attribute attached to it carries the
    // message that points to fullPathHash.
    c.AddMethod<&Self::get_nameHash>("get_nameHash")
        .attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                   return scriptrt::ObsoleteAttribute::New(
                                       "Use AnimatorStateInfo.fullPathHash instead.");
                               }});
    c.AddMethod<&Self::get_fullPathHash>("get_fullPathHash");
    c.AddMethod<&Self::get_normalizedTime>("get_normalizedTime");
    c.AddMethod<&Self::get_length>("get_length");
    c.AddMethod<&Self::get_speed>("get_speed");
    c.AddMethod<&Self::get_speedMultiplier>("get_speedMultiplier");
    c.AddMethod<&Self::get_tagHash>("get_tagHash");
    c.AddMethod<&Self::get_loop>("get_loop");
}

SCRIPTRT_VALUE_TYPE(AnimatorTransitionInfo, "VantoEngine.dll", "VantoEngine", "AnimatorTransitionInfo")
{
    using Self = AnimatorTransitionInfo;
    c.AddField("m_FullPath", &Self::m_FullPath, scriptrt::kFieldPrivate);
    c.AddField("m_UserName", &Self::m_UserName, scriptrt::kFieldPrivate);
    c.AddField("m_Name", &Self::m_Name, scriptrt::kFieldPrivate);
    c.AddField("m_NormalizedTime", &Self::m_NormalizedTime, scriptrt::kFieldPrivate);
    c.AddField("m_AnyState", &Self::m_AnyState, scriptrt::kFieldPrivate);
    c.AddField("m_TransitionType", &Self::m_TransitionType, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::IsName>("IsName");
    c.AddMethod<&Self::IsUserName>("IsUserName");
    c.AddMethod<&Self::get_fullPathHash>("get_fullPathHash");
    c.AddMethod<&Self::get_nameHash>("get_nameHash");
    c.AddMethod<&Self::get_userNameHash>("get_userNameHash");
    c.AddMethod<&Self::get_normalizedTime>("get_normalizedTime");
    c.AddMethod<&Self::get_anyState>("get_anyState");
    // get_entry and get_exit have no fields of their own: both read bits of m_TransitionType, so
    // one value can carry several flags.
    c.AddMethod<&Self::get_entry>("get_entry");
    c.AddMethod<&Self::get_exit>("get_exit");
}

SCRIPTRT_VALUE_TYPE(AnimatorClipInfo, "VantoEngine.dll", "VantoEngine", "AnimatorClipInfo")
{
    // Only the two fields are registered for this record, with no methods, so scripts get no
    // properties for them from this registration.
    c.AddField("m_ClipInstanceID", &AnimatorClipInfo::m_ClipInstanceID, scriptrt::kFieldPrivate);
    c.AddField("m_Weight", &AnimatorClipInfo::m_Weight, scriptrt::kFieldPrivate);
}

// Adds no members of its own. The type is registered so that the handle from
// get_runtimeAnimatorController has a class in the runtime.
SCRIPTRT_CLASS(RuntimeAnimatorController, "VantoEngine.dll", "VantoEngine", "RuntimeAnimatorController", Object) {}

SCRIPTRT_CLASS(Animator, "VantoEngine.dll", "VantoEngine", "Animator", Experimental::Director::DirectorPlayer)
{
    using Self = Animator;
    c.Sealed();
    // The name SetTrigger alone is ambiguous between its overloads, so the cast picks one by its
    // parameter list. Both go in under the same script name and differ only in parameters; Play
    // below needs the same treatment, and a new overload needs its own cast and line.
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::SetTrigger)>("SetTrigger");
    c.AddMethod<static_cast<void (Self::*)(int32_t)>(&Self::SetTrigger)>("SetTrigger");
    c.AddMethod<&Self::ResetTrigger>("ResetTrigger");
    c.AddMethod<&Self::GetCurrentAnimatorStateInfo>("GetCurrentAnimatorStateInfo");
    c.AddMethod<&Self::StringToHash>("StringToHash");
    c.AddMethod<static_cast<void (Self::*)(String*, int32_t, float)>(&Self::Play)>("Play");
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t, float)>(&Self::Play)>("Play");
    c.AddMethod<&Self::get_runtimeAnimatorController>("get_runtimeAnimatorController");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace VantoEngine
