#pragma once

// VantoEngine.Animation: the legacy component that plays named clips through per-clip AnimationState
// handles, with play modes and cross-fades; scripts enumerate its states. AnimationState and
// AnimationClip are engine object handles the engine makes.

#include <cstdint>

#include "ScriptingAPI/Core/Behaviour.h"

namespace VantoEngine
{
// VantoEngine.PlayMode, passed as its integer; the engine numbers it. 0 is what every short form passes.
enum class PlayMode : int32_t
{
    StopSameLayer = 0,
};

class AnimationClip final : public Object
{
    SCRIPTRT_MANAGED_CLASS(AnimationClip)
public:
    float get_length();
};

class AnimationState final : public Object
{
    SCRIPTRT_MANAGED_CLASS(AnimationState)
public:
    float get_time();
    void set_time(float value);
    float get_speed();
    void set_speed(float value);
    float get_length();
    void set_layer(int32_t value);
    AnimationClip* get_clip();
    scriptrt::String* get_name();
};

class Animation final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(Animation)
public:
    static constexpr float kDefaultFadeLength = 0.3f;

    // Animation.Enumerator: the states by index; the count is read again at every step, so a state
    // added while enumerating is seen.
    class Enumerator final : public scriptrt::ManagedObject
    {
        SCRIPTRT_MANAGED_CLASS(Enumerator)
    public:
        // NullReferenceException when the animation is null.
        AnimationState* get_Current();
        bool MoveNext();
        void Reset();

        Animation* m_Outer = nullptr;
        int32_t m_CurrentIndex = -1;
    };

    void Sample();
    bool get_isPlaying();
    bool IsPlaying(scriptrt::String* name);
    bool Play();
    bool Play(PlayMode mode);
    bool Play(scriptrt::String* animation);
    bool Play(scriptrt::String* animation, PlayMode mode);
    void CrossFade(scriptrt::String* animation);
    void CrossFade(scriptrt::String* animation, float fadeLength, PlayMode mode);
    Enumerator* GetEnumerator();
    AnimationState* GetStateAtIndex(int32_t index);
    int32_t GetStateCount();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::PlayMode)
