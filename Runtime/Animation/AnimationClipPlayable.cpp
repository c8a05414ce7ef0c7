/*
 * Plays one animation clip: it advances the clip's time, samples the curves into the tree's values
 * and reports the time span a frame covered for events. AllocateMemory has to bind the clip before
 * ProcessAnimation can sample it; until then evaluation gives unset or base values. PrepareFrame
 * moves m_PreviousTime and m_Time, from which ProcessAnimation derives the root's motion and
 * CollectEventRanges the span. m_BoundConstant links binding and evaluation: it is set once the
 * sampling memory is complete, and a null there means that there is nothing to sample.
 */
#include "Runtime/Animation/AnimationClipPlayable.h"

#include <cmath>
#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipRootMotion.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/ClipValues.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/HumanPoseFromClip.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace
{
// Moves the first frame's range start just before the start, so an event exactly at 0 fires once.
constexpr float kFirstFrameEventEpsilon = 1e-6f;
} // namespace

ClipTime ComputeClipTime(float normalizedTime, bool loop, float start, float stop, float cycleOffset, float direction)
{
    const kinetra::ClipLocalTiming local =
        kinetra::ClipLocalTime(loop, normalizedTime, start, stop, cycleOffset, direction);
    return ClipTime{local.time, local.cycle.cycles};
}

float AnimationClipPlayable::GravityWeight(const AnimationEvaluationConstant& constant,
                                           const kinetra::ClipMuscleConstant& clipConstant) const
{
    // A clip that does not animate the weight leaves a human's vertical motion to gravity unless it keeps
    // its height over the loop.
    const float unanimated = constant.human ? (clipConstant.m_LoopBlendPositionY ? 1.0f : 0.0f) : 1.0f;
    // The weight is looked up by name and then through two tables: the slot's m_Index is its place
    // among the float values, and m_FloatIndex turns that into a curve number. With m_Index 2 and
    // m_FloatIndex[2] equal to 5, the result is m_Values[5].
    const int32_t slot =
        kinetra::FindValueIndex(constant.values, kinetra::GetValueNameId(kinetra::kGravityWeightValueName));
    if (slot < 0 || constant.values->m_ValueArray[slot].m_Type != kinetra::kFloatType ||
        m_Binding->values.m_FloatIndex == nullptr)
        return unanimated;
    // A negative number means that no curve drives the value, and the count check keeps a number
    // beyond the sample from being read. m_Sample must already hold the current time, so
    // ProcessAnimation samples before it calls this.
    const int16_t curve = m_Binding->values.m_FloatIndex[constant.values->m_ValueArray[slot].m_Index];
    return curve >= 0 && static_cast<uint32_t>(curve) < m_Sample->m_Count ? m_Sample->m_Values[curve] : unanimated;
}

AnimationClipPlayable::AnimationClipPlayable()
{
    SetRestrictionFlags(kRestrictInputs);
}

AnimationClipPlayable::~AnimationClipPlayable()
{
    ReleaseMemory();
}

// Runs from the destructor, OnDestroy and AllocateMemory, on complete, partial or absent memory
// alike. Setting the pointers to null keeps a second call from freeing anything twice.
// ProcessAnimation uses these pointers directly, so no evaluation of this playable may be under
// way.
void AnimationClipPlayable::ReleaseMemory()
{
    for (kinetra::ClipOutput* sample : {m_Sample, m_PreviousSample})
    {
        if (sample != nullptr)
            kinetra::DestroyClipOutput(sample, m_Allocator);
    }
    if (m_Cache != nullptr)
        kinetra::DestroyStreamedClipCache(m_Cache, m_Allocator);
    kinetra::DestroyValueArray(m_ReferenceValues, m_Allocator);
    kinetra::DestroyValueArrayMask(m_ReferenceMask, m_Allocator);
    m_ReferenceValues = nullptr;
    m_ReferenceMask = nullptr;
    m_Sample = nullptr;
    m_PreviousSample = nullptr;
    m_Cache = nullptr;
    m_Binding = nullptr;
    __atomic_store_n(&m_BoundConstant, nullptr, __ATOMIC_RELEASE);
}

// DeallocateMemory comes through here too. The destructor releases once more later and then finds
// null pointers.
void AnimationClipPlayable::OnDestroy()
{
    ReleaseMemory();
    AnimationPlayable::OnDestroy();
}

bool AnimationClipPlayable::BindReferenceValues(const kinetra::ClipMuscleConstant& clipConstant,
                                                const kinetra::ValueArrayConstant* layout)
{
    // A missing layout is not a failure: the members stay null, and ProcessAnimation then leaves
    // out the subtraction of reference values.
    if (layout == nullptr)
        return true;
    m_ReferenceValues = kinetra::CreateValueArray(layout, m_Allocator);
    m_ReferenceMask = kinetra::CreateValueArrayMask(layout, m_Allocator);
    // The delta call below fills start and stop values along with the reference. These two serve
    // that call alone and are given back before returning, whether or not it was made.
    kinetra::ValueArray* start = kinetra::CreateValueArray(layout, m_Allocator);
    kinetra::ValueArray* stop = kinetra::CreateValueArray(layout, m_Allocator);
    // After a failure the members may still hold one of the arrays; the caller sees false and
    // frees them through ReleaseMemory.
    const bool made = m_ReferenceValues != nullptr && m_ReferenceMask != nullptr && start != nullptr && stop != nullptr;
    if (made)
    {
        // The mask has to be filled first because the next call takes it as input. Both calls read
        // m_Binding, which the caller must have set.
        kinetra::ClipBoundValuesMask(m_Binding->values, *m_ReferenceMask);
        kinetra::ClipDeltaValuesToValueArrays(clipConstant, m_Binding->values, *m_ReferenceMask, *start, *stop,
                                              *m_ReferenceValues);
    }
    kinetra::DestroyValueArray(start, m_Allocator);
    kinetra::DestroyValueArray(stop, m_Allocator);
    return made;
}

void AnimationClipPlayable::AllocateMemory(const AnimationBindingSet& bindings)
{
    const kinetra::ClipMuscleConstant* current = m_Clip != nullptr ? m_Clip->GetMuscleClip() : nullptr;
    const kinetra::ClipMuscleConstant* bound = __atomic_load_n(&m_BoundConstant, __ATOMIC_ACQUIRE);
    // The constant's address tells whether the clip's data changed. Another constant, or none,
    // drops the old memory; the same one keeps it and skips the binding below.
    if (bound != nullptr && bound != current)
    {
        ReleaseMemory();
        bound = nullptr;
    }
    if (bound == nullptr && current != nullptr && !current->m_Clip.IsNull())
    {
        // Looks for the set's entry for this clip. If there is none, nothing is bound and the next
        // call searches again.
        for (size_t i = 0; i < bindings.clipCount; ++i)
        {
            const AnimationClipBinding& entry = bindings.clips[i];
            if (entry.clip != m_Clip)
                continue;
            // Points into the caller's binding set, so the entry has to stay in place for as long
            // as the clip is bound. BindReferenceValues reads it, which is why it is set first.
            m_Binding = &entry;
            m_Sample = kinetra::CreateClipOutput(*current->m_Clip, m_Allocator);
            m_PreviousSample = kinetra::CreateClipOutput(*current->m_Clip, m_Allocator);
            m_Cache = kinetra::CreateStreamedClipCache(*current->m_Clip, m_Allocator);
            const bool referenced = BindReferenceValues(*current, bindings.constant.values);
            // Binding is all or nothing. The constant is published last, so a job that acquires it
            // also sees the pointers stored before it; if one part could not be made, the others
            // are freed.
            if (m_Sample != nullptr && m_PreviousSample != nullptr && m_Cache != nullptr && referenced)
                __atomic_store_n(&m_BoundConstant, current, __ATOMIC_RELEASE);
            else
                ReleaseMemory();
            break;
        }
    }
    // Set even when nothing was bound; ProcessAnimation goes by m_BoundConstant instead.
    SetMemoryAllocated(true);
}

void AnimationClipPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                             const AnimationEvaluationInput& input, AnimationNodeState& output)
{
    // Comes before the early return, so an unbound clip contributes its flag as well.
    output.written |= m_WritesOutput;
    const kinetra::ClipMuscleConstant* clipConstant = __atomic_load_n(&m_BoundConstant, __ATOMIC_ACQUIRE);
    if (clipConstant == nullptr || constant.defaultValues == nullptr)
    {
        // A cleared mask marks no value as written, so the values themselves are left alone.
        if (m_UndrivenUnset)
            kinetra::ClearValueArrayMask(*output.mask);
        else
        {
            const kinetra::ValueArray* base = input.baseValues != nullptr ? input.baseValues : constant.defaultValues;
            // The defaults may be the very null that led here, so there may be no base to copy.
            if (base != nullptr)
                kinetra::CopyValueArray(*base, *output.values);
            kinetra::FillValueArrayMask(*output.mask, true);
        }
        // Root motion and poses are reset as well, or the node could pass on what an earlier
        // evaluation left in them.
        if (output.rootMotion != nullptr)
            kinetra::ResetRootMotionOutput(*output.rootMotion);
        for (kinetra::HumanPose* pose : {output.humanPose, output.secondHumanPose})
        {
            if (pose != nullptr)
                *pose = kinetra::HumanPose();
        }
        return;
    }

    const float length = m_Clip->GetLength();
    // Time counted in clip lengths: 3 seconds of a 2-second clip is 1.5. A clip of length 0 stays
    // at 0, which avoids the division.
    const float normalized = length != 0.0f ? m_Time / length : 0.0f;
    const float previousNormalized = length != 0.0f ? m_PreviousTime / length : 0.0f;
    // Both samples go through this conversion and share one streaming cache. The clip's own cycle
    // offset and the playable's are added together.
    const auto sampleAt = [&](float normalizedTime, kinetra::ClipOutput& sample)
    {
        const ClipTime time =
            ComputeClipTime(normalizedTime, clipConstant->m_LoopTime, clipConstant->m_StartTime,
                            clipConstant->m_StopTime, clipConstant->m_CycleOffset + m_CycleOffset, m_Direction);
        kinetra::SampleClip(*clipConstant->m_Clip, time.time, *m_Cache, sample);
    };
    // The earlier sample first: a streamed clip samples forwards without starting over.
    if (output.rootMotion != nullptr)
        sampleAt(previousNormalized, *m_PreviousSample);
    sampleAt(normalized, *m_Sample);
    if (output.rootMotion != nullptr)
    {
        kinetra::ClipTimeInput time;
        time.m_CurrentTime = normalized;
        time.m_PreviousTime = previousNormalized;
        time.m_Speed = m_Direction;
        time.m_Mirror = m_RootMirror;
        // Only the playable's offset goes in here; the clip's own reaches the calls below inside
        // clipConstant.
        time.m_CycleOffset = m_CycleOffset;
        kinetra::ComputeClipRootMotion(*clipConstant, time, m_PreviousSample->m_Values, m_Sample->m_Values,
                                       m_Sample->m_Count, *output.rootMotion, output.humanPose != nullptr);
        output.rootMotion->m_GravityWeight = GravityWeight(constant, *clipConstant);
        // The human pose is made within the root motion branch because ClipHumanPose takes the
        // root motion computed above.
        if (output.humanPose != nullptr)
        {
            kinetra::ClipHumanPose(*clipConstant, time, m_Sample->m_Values, m_Sample->m_Count, *output.rootMotion,
                                   *output.humanPose);
            if (input.additive)
            {
                // An additive pose is the difference from the clip's reference pose. The result
                // replaces the pose in place, so the second pose, copied afterwards, gets the
                // difference as well.
                kinetra::HumanPose reference;
                kinetra::ClipAdditiveReferencePose(*clipConstant, time, *output.humanPose, reference);
                kinetra::SubtractHumanPose(*output.humanPose, *output.humanPose, reference);
            }
            if (output.secondHumanPose != nullptr)
                *output.secondHumanPose = *output.humanPose;
        }
    }
    // Undriven values take the base values (the defaults while they are left unset), and count as written
    // only when asked.
    const kinetra::ValueArray& base =
        !m_UndrivenUnset && input.baseValues != nullptr ? *input.baseValues : *constant.defaultValues;
    // Fills values and mask together and has to run before the additive step, which changes the
    // values in place.
    kinetra::ClipValuesToValueArray(base, *m_Sample, m_Binding->values, m_Binding->mappingStride, *output.values,
                                    *output.mask, !m_UndrivenUnset);
    // An additive layer adds how far the clip moved from its reference, not where it is.
    if (input.additive && m_ReferenceValues != nullptr)
        kinetra::SubtractValues(*m_ReferenceValues, *output.values, *m_ReferenceMask);
}

void AnimationClipPlayable::SetClip(AnimationClip* clip)
{
    // The binding is left as it was, so AllocateMemory has to run before the next evaluation,
    // which takes the length from m_Clip but the curves from the bound constant. The playable's
    // time is kept too, and the duration is read once, here.
    m_Clip = clip;
    m_Duration = clip != nullptr ? static_cast<double>(clip->GetLength()) : 0.0;
}

Object* AnimationClipPlayable::GetSourceObject() const
{
    return m_Clip;
}

void AnimationClipPlayable::SetTime(double time)
{
    // The jump counts as time covered: SetTime(2.0) at time 1.0 leaves a span from 1.0 to 2.0. A
    // second call with the same time makes the span empty.
    m_PreviousTime = m_Time;
    m_Time = static_cast<float>(time);
}

void AnimationClipPlayable::SetDuration(double)
{
    ReportLogMessage("Cannot set duration on AnimationClipPlayable, the duration is inherited from its AnimationClip",
                     0, "", __LINE__, kLogModeWarning, 0, 0, 0);
}

void AnimationClipPlayable::PrepareFrame(const DirectorFrameData& frameData)
{
    // In play state 0 the time, the event flags and the last prepared frame all stay as they are.
    if (GetPlayState() == 0)
        return;
    // Several paths may reach one clip; it moves once per frame.
    if (frameData.frameCounter == m_LastPreparedFrame)
        return;
    m_LastPreparedFrame = frameData.frameCounter;
    // Subtracting in double before narrowing keeps a small step from being lost when the graph's
    // time is large.
    const auto frameDelta = static_cast<float>(frameData.time - frameData.previousTime);
    m_PreviousTime = m_Time;
    m_Time += m_Speed * frameDelta;
    // Flags given to SetEventFlags have to arrive after this call to count for the frame.
    m_EventFlags = kNoEventFlags;
    // The state moves one way, from not advanced to advanced this frame to advanced before, so the
    // first-frame flag is raised in a single frame.
    if (m_FirstAdvance == kAdvancedThisFrame)
        m_FirstAdvance = kAdvancedBefore;
    if (m_FirstAdvance != kNotAdvanced)
        return;
    // A zero step leaves the clip not advanced, so the flag waits for a frame in which time
    // passes. The graph's step is tested, not the clip's, so a clip with speed 0 counts as
    // advanced too.
    if (frameDelta != 0.0f)
    {
        m_EventFlags = kFirstAdvancingFrame;
        m_FirstAdvance = kAdvancedThisFrame;
    }
}

void AnimationClipPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    if (m_Clip != nullptr)
        clips.push_back(m_Clip);
}

void AnimationClipPlayable::CollectEventRanges(dynamic_array<AnimationClipEventRange>& ranges, float weight)
{
    const kinetra::ClipMuscleConstant* constant = m_Clip != nullptr ? m_Clip->GetMuscleClip() : nullptr;
    if (m_FirstAdvance == kNotAdvanced || constant == nullptr || m_Clip->m_Events.empty())
        return;
    const bool firstFrame = (m_EventFlags & kFirstAdvancingFrame) != 0 && m_EventFlags != kNoEventFlags;
    const bool clampAtExit = (m_EventFlags & kClampAtExitTime) != 0 && m_EventFlags != kNoEventFlags;
    // The negated comparison turns away a NaN weight as it does zero. The first frame and a clamp
    // at the exit are reported even at weight 0.
    if (!(weight > 0.0f) && !firstFrame && !clampAtExit)
        return;

    AnimationClipEventRange range;
    range.clip = m_Clip;
    range.stateInfoIndex = m_StateInfoIndex;
    // The destination's size sets the length, so it must not exceed the 32 bytes of
    // m_StateInfoBytes.
    std::memcpy(range.stateInfo, m_StateInfoBytes, sizeof(range.stateInfo));
    range.clipInstanceID = m_Clip->GetInstanceID();
    range.weight = weight;

    // A length of 0 is replaced by 1 to keep the divisions below finite.
    float length = m_Clip->GetLength();
    if (length == 0.0f)
        length = 1.0f;
    // Only the sign matters below: it tells forward from backward play.
    const float directionFactor = m_Direction * (m_StateInfo != nullptr ? m_StateInfo->speed : 1.0f);
    const bool loop = constant->m_LoopTime;
    const float cycleOffset = constant->m_CycleOffset + m_CycleOffset;
    const ClipTime current =
        ComputeClipTime(m_Time / length, loop, constant->m_StartTime, constant->m_StopTime, cycleOffset, m_Direction);
    const ClipTime previous = ComputeClipTime(m_PreviousTime / length, loop, constant->m_StartTime,
                                              constant->m_StopTime, cycleOffset, m_Direction);
    range.currentTime = current.time;
    range.previousTime = previous.time;
    // Unwraps the span across a loop end. Forward from 1.8 to 2.3 in a 2-second clip, the wrapped
    // times are 1.8 and 0.3 with one cycle between them, so the current time becomes 2.3. Going
    // back the same way under a negative state speed, it is 1.8 - 2 = -0.2, below the previous
    // 0.3.
    if (current.wholeCycles > previous.wholeCycles && directionFactor > 0.0f)
        range.currentTime += length * static_cast<float>(current.wholeCycles - previous.wholeCycles);
    else if (current.wholeCycles < previous.wholeCycles && directionFactor < 0.0f)
        range.currentTime -= length * static_cast<float>(previous.wholeCycles - current.wholeCycles);

    // In backward play the start moves up instead of down, since the span then runs towards lower
    // times. The first frame takes precedence over the exit clamp.
    if (firstFrame)
        range.previousTime += directionFactor > 0.0f ? -kFirstFrameEventEpsilon : kFirstFrameEventEpsilon;
    else if (clampAtExit && loop && m_StateInfo != nullptr)
    {
        const ClipTime exit = ComputeClipTime(m_StateInfo->exitTime, loop, constant->m_StartTime, constant->m_StopTime,
                                              cycleOffset, m_Direction);
        // An exit at the end of a cycle may come back as 0 and is then moved to the end, so in a
        // 2-second clip it becomes 2.0. A normalised transition offset of 0.25 adds another 0.5,
        // for 2.5.
        float exitTime = exit.time;
        if (exit.time == 0.0f)
            exitTime += length;
        exitTime +=
            m_StateInfo->offsetInClipTime ? m_StateInfo->transitionOffset : m_StateInfo->transitionOffset * length;
        // Events past the exit must not fire. With the exit at 1.5 and a span from 1.6 to 1.9,
        // both ends become 1.5, which leaves the span empty instead of reversed.
        range.currentTime = std::fmin(range.currentTime, exitTime);
        if (exitTime < range.previousTime)
            range.previousTime = exitTime;
    }
    ranges.push_back(range);
}

ScriptingClass* AnimationClipPlayable::GetAnimationScriptingClass() const
{
    // Without a class table the result is null, which callers have to expect.
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    return classes != nullptr ? classes->animationClipPlayable : nullptr;
}
