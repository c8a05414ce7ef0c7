#pragma once

// VantoEngine.AnimationEvent: what the engine passes to the script method an animation event names:
// the function, its parameters, and which component fired it. The state handle belongs to events of
// an Animation component, the two info records to events of an Animator; reading the other kind's
// property logs an error and still returns the field.

#include <cstdint>

#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimatorInfo.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"

namespace VantoEngine
{
enum class AnimationEventSource : int32_t
{
    NoSource = 0,
    Legacy = 1,   // an Animation component
    Animator = 2, // an Animator
};

class AnimationEvent final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AnimationEvent)
public:
    static AnimationEvent* New();
    void Construct();

    float get_time() { return m_Time; }
    void set_time(float value) { m_Time = value; }
    scriptrt::String* get_functionName() { return m_FunctionName; }
    void set_functionName(scriptrt::String* value) { m_FunctionName = value; }
    scriptrt::String* get_stringParameter() { return m_StringParameter; }
    void set_stringParameter(scriptrt::String* value) { m_StringParameter = value; }
    scriptrt::String* get_data() { return m_StringParameter; } // obsolete: stringParameter
    void set_data(scriptrt::String* value) { m_StringParameter = value; }
    float get_floatParameter() { return m_FloatParameter; }
    void set_floatParameter(float value) { m_FloatParameter = value; }
    int32_t get_intParameter() { return m_IntParameter; }
    void set_intParameter(int32_t value) { m_IntParameter = value; }
    Object* get_objectReferenceParameter() { return m_ObjectReferenceParameter; }
    void set_objectReferenceParameter(Object* value) { m_ObjectReferenceParameter = value; }
    SendMessageOptions get_messageOptions() { return m_MessageOptions; }
    void set_messageOptions(SendMessageOptions value) { m_MessageOptions = value; }
    bool get_isFiredByAnimation() { return m_Source == AnimationEventSource::Legacy; }
    bool get_isFiredByAnimator() { return m_Source == AnimationEventSource::Animator; }
    AnimationState* get_animationState();
    AnimatorStateInfo get_animatorStateInfo();
    AnimatorClipInfo get_animatorClipInfo();
    // The function name's hash times 33 plus the time's bits, wrapping; NullReferenceException for a
    // null function name.
    int32_t GetHash();

    float m_Time = 0.0f;
    scriptrt::String* m_FunctionName = nullptr;
    scriptrt::String* m_StringParameter = nullptr;
    Object* m_ObjectReferenceParameter = nullptr;
    float m_FloatParameter = 0.0f;
    int32_t m_IntParameter = 0;
    SendMessageOptions m_MessageOptions = SendMessageOptions::RequireReceiver;
    AnimationEventSource m_Source = AnimationEventSource::NoSource;
    AnimationState* m_StateSender = nullptr;
    AnimatorStateInfo m_AnimatorStateInfo;
    AnimatorClipInfo m_AnimatorClipInfo;
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::AnimationEventSource)
