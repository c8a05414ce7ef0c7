#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimationPlayable.h"

namespace kinetra
{
struct ClipMuscleConstant;
struct ClipOutput;
struct StateMachineMemory;
struct StreamedClipCache;
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;
} // namespace kinetra
struct AnimationClipBinding;

// What the controller evaluation tells a clip playable about the state it plays: the direction factor,
// where the state exits, and the event information copied into the clip's event records.
struct AnimationClipStateInfo
{
    float speed = 1.0f;
    // Normalised exit time and transition offset (in clip seconds when offsetInClipTime).
    float exitTime = 1.0f;
    float transitionOffset = 0.0f;
    bool offsetInClipTime = false;
};

// What a controller's state-machine step tells the clip playable of a state's leaf each step: the state's
// code (kinetra::StateCode), time, speed, mirroring and identifiers.
struct AnimationClipStateFields
{
    int32_t stateCode = 128;
    float normalizedTime = 0.0f;
    // Seconds one cycle of the state lasts at its speed (infinity when still).
    float stateDuration = 0.0f;
    float stateSpeed = 1.0f;
    float speedMultiplier = 1.0f;
    // The speed of the leaf: the state's speed times the leaf's time scale.
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    int32_t evaluationMode = 0;
    bool writeDefaultValues = true;
    bool ikOnFeet = false;
    bool mirror = false;
    bool loop = false;
    uint32_t nameID = 0;
    uint32_t pathID = 0;
    uint32_t fullPathID = 0;
    uint32_t tagID = 0;
    const kinetra::StateMachineMemory* memory = nullptr;
};

// The clip-time rule: normalised time n, with a cycle offset and a direction, to a clip time in
// [start, stop]. Whole cycles counted only when looping.
struct ClipTime
{
    float time;
    int32_t wholeCycles;
};
ClipTime ComputeClipTime(float normalizedTime, bool loop, float start, float stop, float cycleOffset, float direction);

// The leaf of an animation tree: one clip, its own time advanced once per frame counter, and the clip
// ranges each frame covered for the animator's events.
class AnimationClipPlayable : public AnimationPlayable
{
public:
    enum EventFlags : uint32_t
    {
        kFirstAdvancingFrame = 1u << 0,
        kClampAtExitTime = 1u << 1,
        kNoEventFlags = 128,
    };
    enum FirstAdvance : int32_t
    {
        kNotAdvanced = 0,
        kAdvancedThisFrame = 1,
        kAdvancedBefore = 2,
    };

    AnimationClipPlayable();
    ~AnimationClipPlayable() override;

    // The duration follows the clip's length (0 without one).
    void SetClip(AnimationClip* clip);
    AnimationClip* GetClip() const { return m_Clip; }
    Object* GetSourceObject() const override;
    const char* GetTypeName() const override { return "AnimationClipPlayable"; }

    void SetTime(double time) override;
    double GetTime() const override { return m_Time; }
    float GetPreviousTime() const { return m_PreviousTime; }
    // Refused with a warning: the clip decides.
    void SetDuration(double duration) override;
    void PrepareFrame(const DirectorFrameData& frameData) override;
    void SetEventFlags(uint32_t flags) override { m_EventFlags = flags; }
    uint32_t GetEventFlags() const { return m_EventFlags; }
    int32_t GetFirstAdvanceState() const { return m_FirstAdvance; }

    // Binds the clip's entry of the binding set and makes its sampling memory; a changed clip is bound anew.
    void AllocateMemory(const AnimationBindingSet& bindings) override;
    // Samples the clip at its time into the values its curves drive.
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationInput& input,
                          AnimationNodeState& output) override;
    void OnDestroy() override;
    void DeallocateMemory() override { OnDestroy(); }
    void CollectAnimationClips(dynamic_array<AnimationClip*>& clips) override;
    void CollectEventRanges(dynamic_array<AnimationClipEventRange>& ranges, float weight) override;

    void SetSpeed(float speed) { m_Speed = speed; }
    float GetSpeed() const { return m_Speed; }
    void SetDirection(float direction) { m_Direction = direction; }
    void SetCycleOffset(float offset) { m_CycleOffset = offset; }
    // When clear, values the clip does not drive take the defaults and count as written.
    void SetUndrivenUnset(bool unset) { m_UndrivenUnset = unset; }
    void SetStateInfo(const AnimationClipStateInfo* info) { m_StateInfo = info; }
    void SetRootMirror(bool mirror) { m_RootMirror = mirror; }
    AnimationClipStateFields& GetStateFields() { return m_StateFields; }
    const AnimationClipStateFields& GetStateFields() const { return m_StateFields; }
    // The state's time in clip seconds, as a state machine placed it.
    void SetStateTimes(float time, float previousTime)
    {
        m_Time = time;
        m_PreviousTime = previousTime;
    }

protected:
    ScriptingClass* GetAnimationScriptingClass() const override;

private:
    void ReleaseMemory();
    // The clip's reference values of the values it drives, in the tree's layout (nothing without one).
    bool BindReferenceValues(const kinetra::ClipMuscleConstant& clipConstant,
                             const kinetra::ValueArrayConstant* layout);
    // The clip's gravity-weight curve when it drives the rig's gravity-weight value, else 1 (for a human
    // rig 1 only when the clip keeps its height over the loop).
    float GravityWeight(const AnimationEvaluationConstant& constant,
                        const kinetra::ClipMuscleConstant& clipConstant) const;

    // Published with release, read with acquire: a job may sample while the main thread binds.
    const kinetra::ClipMuscleConstant* m_BoundConstant = nullptr;
    const AnimationClipBinding* m_Binding = nullptr;
    kinetra::ClipOutput* m_Sample = nullptr;
    // The sample at the previous time, from which the root's motion is measured.
    kinetra::ClipOutput* m_PreviousSample = nullptr;
    kinetra::StreamedClipCache* m_Cache = nullptr;
    // What an additive evaluation subtracts from the values the clip drives: its reference values, bound
    // once, and the mask of those values.
    kinetra::ValueArray* m_ReferenceValues = nullptr;
    kinetra::ValueArrayMask* m_ReferenceMask = nullptr;
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Direction = 1.0f;
    float m_CycleOffset = 0.0f;
    // Values the clip does not drive stay unset; when clear they are written from the base values.
    bool m_UndrivenUnset = true;
    int32_t m_FirstAdvance = kNotAdvanced;
    uint32_t m_EventFlags = kNoEventFlags;
    int32_t m_LastPreparedFrame = -1;
    const AnimationClipStateInfo* m_StateInfo = nullptr;
    uint8_t m_StateInfoBytes[32] = {};
    int32_t m_StateInfoIndex = 0;
    AnimationClip* m_Clip = nullptr;
    float m_Speed = 1.0f;
    bool m_WritesOutput = true;
    // Mirrors the root's motion of a human rig.
    bool m_RootMirror = false;
    AnimationClipStateFields m_StateFields;
};
