/*
 * Builds animation events, checks the three properties that depend on which component fired the
 * event, hashes an event, and registers the class and its source enum with the script runtime.
 * Construct gives an event its starting values, both when native code calls New and when the
 * runtime runs the constructor. m_Source then decides how the checked reads behave: the class has
 * no setter for it, so code that fills an event writes that public field along with the state
 * handle or the info records. On a mismatch the getters log and still hand back what is stored.
 */
#include "ScriptingAPI/Animation/AnimationEvent.h"

#include <cstring>

#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
using scriptrt::String;

namespace
{
constexpr const char kAnimationEventNotFromAnimation[] =
    "AnimationEvent was not fired by an Animation component: animationState does not apply to it.";
// Each checked property has its own text, so the log line names the property that was read.
constexpr const char kAnimationEventStateNotFromAnimator[] =
    "AnimationEvent was not fired by an Animator: animatorStateInfo does not apply to it.";
constexpr const char kAnimationEventClipNotFromAnimator[] =
    "AnimationEvent was not fired by an Animator: animatorClipInfo does not apply to it.";

// Logs and comes back instead of raising, so the getter that called it goes on to its return
// statement.
void AnimationEventWrongSource(const char* message)
{
    Debug::LogError(scriptrt::StringNew(message));
}
} // namespace

AnimationEvent* AnimationEvent::New()
{
    auto* event = static_cast<AnimationEvent*>(scriptrt::ObjectNew(StaticClass()));
    // Construct writes through the pointer, so a failed allocation has to end here with the
    // exception.
    if (event == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an animation event.");
    event->Construct();
    return event;
}

// Sets every field, because it also runs as the runtime's .ctor on an object straight from
// ObjectNew. The two texts become string objects where the header's initializers leave null, so
// GetHash does not raise on a new event.
void AnimationEvent::Construct()
{
    m_Time = 0.0f;
    m_FunctionName = scriptrt::StringNew("");
    m_StringParameter = scriptrt::StringNew("");
    m_ObjectReferenceParameter = nullptr;
    m_FloatParameter = 0.0f;
    m_IntParameter = 0;
    m_MessageOptions = SendMessageOptions::RequireReceiver;
    m_Source = AnimationEventSource::NoSource;
    m_StateSender = nullptr;
    m_AnimatorStateInfo = {};
    m_AnimatorClipInfo = {};
}

// An event still at NoSource logs here and in both Animator getters, since that value matches
// neither source test.
AnimationState* AnimationEvent::get_animationState()
{
    if (!get_isFiredByAnimation())
        AnimationEventWrongSource(kAnimationEventNotFromAnimation);
    return m_StateSender;
}

AnimatorStateInfo AnimationEvent::get_animatorStateInfo()
{
    if (!get_isFiredByAnimator())
        AnimationEventWrongSource(kAnimationEventStateNotFromAnimator);
    return m_AnimatorStateInfo;
}

AnimatorClipInfo AnimationEvent::get_animatorClipInfo()
{
    if (!get_isFiredByAnimator())
        AnimationEventWrongSource(kAnimationEventClipNotFromAnimator);
    return m_AnimatorClipInfo;
}

int32_t AnimationEvent::GetHash()
{
    // Hashes the float's bit pattern, not its rounded value: 0.25 and 0.5 give different bits,
    // where a cast to an integer would make both 0. By the same rule 0.0 and -0.0 compare equal
    // but hash differently.
    uint32_t timeBits = 0;
    std::memcpy(&timeBits, &m_Time, sizeof(timeBits));
    const auto nameHash = static_cast<uint32_t>(scriptrt::StringGetHashCode(m_FunctionName));
    // Unsigned arithmetic wraps where signed overflow would be undefined. With a name hash of 1
    // and time -1.0 (bits 3212836864) the sum is 3212836897, which comes back as -1082130399.
    return static_cast<int32_t>(nameHash * 33u + timeBits);
}

SCRIPTRT_CLASS(AnimationEvent, "VantoEngine.dll", "VantoEngine", "AnimationEvent", scriptrt::ManagedObject)
{
    using Self = AnimationEvent;
    c.Sealed();
    // A new field needs a line here and one in Construct.
    c.AddField("m_Time", &Self::m_Time, scriptrt::kFieldPrivate);
    c.AddField("m_FunctionName", &Self::m_FunctionName, scriptrt::kFieldPrivate);
    c.AddField("m_StringParameter", &Self::m_StringParameter, scriptrt::kFieldPrivate);
    c.AddField("m_ObjectReferenceParameter", &Self::m_ObjectReferenceParameter, scriptrt::kFieldPrivate);
    c.AddField("m_FloatParameter", &Self::m_FloatParameter, scriptrt::kFieldPrivate);
    c.AddField("m_IntParameter", &Self::m_IntParameter, scriptrt::kFieldPrivate);
    c.AddField("m_MessageOptions", &Self::m_MessageOptions, scriptrt::kFieldPrivate);
    c.AddField("m_Source", &Self::m_Source, scriptrt::kFieldPrivate);
    c.AddField("m_StateSender", &Self::m_StateSender, scriptrt::kFieldPrivate);
    c.AddField("m_AnimatorStateInfo", &Self::m_AnimatorStateInfo, scriptrt::kFieldPrivate);
    c.AddField("m_AnimatorClipInfo", &Self::m_AnimatorClipInfo, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_time>("get_time");
    c.AddMethod<&Self::set_time>("set_time");
    c.AddMethod<&Self::get_functionName>("get_functionName");
    c.AddMethod<&Self::set_functionName>("set_functionName");
    c.AddMethod<&Self::get_stringParameter>("get_stringParameter");
    c.AddMethod<&Self::set_stringParameter>("set_stringParameter");
    // Captures nothing and makes a new attribute on each call, so get_data and set_data can share
    // it.
    const auto obsolete = []() -> scriptrt::ManagedObject*
    { return scriptrt::ObsoleteAttribute::New("Use stringParameter instead"); };
    c.AddMethod<&Self::get_data>("get_data")
        .attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), obsolete});
    c.AddMethod<&Self::set_data>("set_data")
        .attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), obsolete});
    c.AddMethod<&Self::get_floatParameter>("get_floatParameter");
    c.AddMethod<&Self::set_floatParameter>("set_floatParameter");
    c.AddMethod<&Self::get_intParameter>("get_intParameter");
    c.AddMethod<&Self::set_intParameter>("set_intParameter");
    c.AddMethod<&Self::get_objectReferenceParameter>("get_objectReferenceParameter");
    c.AddMethod<&Self::set_objectReferenceParameter>("set_objectReferenceParameter");
    c.AddMethod<&Self::get_messageOptions>("get_messageOptions");
    c.AddMethod<&Self::set_messageOptions>("set_messageOptions");
    c.AddMethod<&Self::get_isFiredByAnimation>("get_isFiredByAnimation");
    c.AddMethod<&Self::get_isFiredByAnimator>("get_isFiredByAnimator");
    c.AddMethod<&Self::get_animationState>("get_animationState");
    c.AddMethod<&Self::get_animatorStateInfo>("get_animatorStateInfo");
    c.AddMethod<&Self::get_animatorClipInfo>("get_animatorClipInfo");
    c.AddMethod<&Self::GetHash>("GetHash");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::AnimationEventSource, AnimationEventSource, "VantoEngine.dll", "VantoEngine",
              "AnimationEventSource")
{
    // These numbers repeat the header's enum constants by hand; change both together.
    c.EnumValue("NoSource", 0);
    c.EnumValue("Legacy", 1);
    c.EnumValue("Animator", 2);
}
