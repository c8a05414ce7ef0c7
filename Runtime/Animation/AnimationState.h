#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Animation/AnimationEventCursor.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Scripting/ScriptingObject.h"

class AnimationClip;
namespace Vanto
{
class Component;
}

// The curves a legacy state samples, one entry per bound curve of its component (null where its clip has
// none); what each entry points at follows from the binding's type.
using LegacyCurveTable = dynamic_array<const void*>;

// Wrap of a legacy time into the clip range [start, end] under a wrap mode (0 none, 1 clamp and stop, 2 loop,
// 4 ping-pong, 8 clamp and keep playing); unknown modes and times inside the range are returned unchanged.
float WrapLegacyAnimationTime(float time, int32_t wrapMode, float start, float end);

// The clip's change callback for its legacy states (installed by the animation module at start-up).
void OnLegacyAnimationClipChanged(AnimationClip* clip, List<AnimationState>& users);

// One playing instance of a legacy clip inside an Animation component: its times, speed, weight and fades.
// The component owns it. Its first word is the handle of its managed wrapper (made on first request, given
// the state as its native pointer and cut from it when the state goes). Main thread only.
class AnimationState final
{
public:
    ScriptingGCHandle m_ScriptingHandle = kScriptingGCHandleNone;

    enum Flags : uint32_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kQueuedClone = 0x8,
        kOwnsCurves = 0x10,
        kEndFadeStarted = 0x20,
        kDestroyPending = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
    };
    enum WrapMode : int32_t
    {
        kWrapDefault = 0,
        kWrapOnce = 1,
        kWrapLoop = 2,
        kWrapPingPong = 4,
        kWrapClampForever = 8,
    };
    enum BlendMode : int32_t
    {
        kBlend = 0,
        kAdditive = 1,
    };

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const EngineString& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double moduleTime);
    // The clip was reloaded (its new range and events taken) or, with null, is going (the state keeps its name
    // and is never sampled again). Either way the component rebinds.
    void ClipChanged(AnimationClip* clip);

    float GetTime() const { return float(m_Time); }
    double GetTimeExact() const { return m_Time; }
    void SetTime(double time);
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    float GetLength() const { return m_ClipEnd; }
    float GetClipStart() const { return m_ClipStart; }
    float GetClipEnd() const { return m_ClipEnd; }
    int32_t GetLayer() const { return m_Layer; }
    void SetLayer(int32_t layer);
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t wrapMode);
    float GetStopTime() const { return m_StopTime; }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetEndFadeLength() const { return m_EndFadeLength; }
    void SetEndFadeLength(float length) { m_EndFadeLength = length; }
    int32_t GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int32_t mode) { m_BlendMode = mode; }
    AnimationClip* GetClip() const { return m_Clip; }
    const EngineString& GetName() const { return m_Name; }
    const EngineString& GetParentName() const { return m_ParentName; }
    void SetParentName(const EngineString& name) { m_ParentName = name; }

    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    bool IsEnabled() const { return HasFlag(kEnabled); }
    // Switching on a state that was off restarts its time step at the module time.
    void SetEnabled(bool on, double moduleTime);
    void SetLastUpdateTime(double moduleTime) { m_LastUpdateTime = moduleTime; }

    // Starts a fade of the weight towards `target` over `length` seconds; a running fade towards the same
    // target that is faster is kept.
    void FadeTo(float target, float length, bool stopWhenDone);
    // True when the fade ended and stopped the state.
    bool AdvanceFade(float deltaTime, bool instant);
    // Rewinds and disables the state; the weight is kept. A playing queued clone is marked for destruction.
    void Stop();
    // One time step to the module time `now`: time, wrapped time, events (delivered as from `owner`) and fades.
    // True when a fade stopped the state.
    bool UpdateTime(double now, Vanto::Component& owner);
    // The wrapped time a state stopped by its fade had at that moment, for its last sample.
    float GetStopSampleTime() const { return m_StopSampleTime; }
    // Puts the layer-synchronised time and speed in place.
    void SetSynchronised(double time, float effectiveSpeed);
    // Swaps the wrapped time with the stop-sample time (there and back around the last sample).
    void SwapStopSampleTime();
    float m_SavedWeight = 0.0f;

    // The curves the state samples; shared with the state a queued clone was made from until a rebind.
    const LegacyCurveTable* GetCurves() const { return m_Curves; }
    const void* GetCurve(int32_t index) const { return m_Curves != nullptr ? (*m_Curves)[index] : nullptr; }
    LegacyCurveTable& MakeOwnCurves(size_t count);
    void ShareCurves(const LegacyCurveTable* curves);

    uint32_t TakeDirtyFlags()
    {
        const uint32_t flags = m_DirtyFlags;
        m_DirtyFlags = 0;
        return flags;
    }
    void AddDirtyFlags(uint32_t flags) { m_DirtyFlags |= flags; }
    void ClearDirtyFlags() { m_DirtyFlags = 0; }

    // Transform instance identifier to "recursive": the transforms whose curves the state drives; empty for all.
    std::map<int32_t, bool> m_MixingTransforms;

    const AnimationEventCursor& GetEventCursor() const { return m_Cursor; }

    ListNode<AnimationState> m_ClipUser{this};

private:
    class EventHost;
    void RequestEventSearch() { m_Cursor.flags = AnimationEventCursor::kSearch; }
    void UpdateStopTime();
    void ReleaseCurves();

    const LegacyCurveTable* m_Curves = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastUpdateTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_EndFadeLength = 0.0f;
    float m_FadeTarget = 0.0f;
    uint32_t m_Flags = 0;
    AnimationEventCursor m_Cursor;
    uint32_t m_DirtyFlags = 0;
    int32_t m_WrapMode = kWrapDefault;
    int32_t m_BlendMode = kBlend;
    float m_FadeSpeed = 0.0f;
    float m_StopSampleTime = 0.0f;
    float m_ClipStart = 0.0f;
    float m_ClipEnd = 0.0f;
    AnimationClip* m_Clip = nullptr;
    EngineString m_Name;
    EngineString m_ParentName;
};
