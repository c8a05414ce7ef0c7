#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ListNode.h"

class AnimationClip;
class AnimationState;

// The legacy states that play a clip, linked into it so that they hear of its reloads and its end.
using AnimationClipLegacyUsers = List<AnimationState>;

// Installed by the animation module: with the clip, every legacy state takes its new range and event flag;
// with null, every state loses the clip that is going. Both mark the states for rebinding.
using AnimationClipChangedCallback = void (*)(AnimationClip* clip, AnimationClipLegacyUsers& users);
void SetAnimationClipChangedCallback(AnimationClipChangedCallback callback);
AnimationClipChangedCallback GetAnimationClipChangedCallback();

struct AnimationClipRange
{
    float start;
    float end;
};

// One animation: keyframe curves for legacy playback, the compiled muscle clip the animator samples with the
// binding constant that names what each of its curves drives, and the events the clip fires. Its time range
// is derived from all of these once per load.
class AnimationClip final : public Motion
{
public:
    // Transfer flag: a compressed clip stores no compressed rotation curves, and reads none.
    static constexpr uint32_t kOmitCompressedRotationCurves = 0x2000000;

    explicit AnimationClip(MemLabelIdentifier label);
    ~AnimationClip() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "AnimationClip"; }

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    // A new name tells the clip's users; the same name again tells nobody.
    void SetName(const char* name) override;

    VANTO_DECLARE_TRANSFERS;

    // (0, 1) for a clip with nothing timed in it; kept until the next load.
    AnimationClipRange GetRange();
    float GetLength() { return GetRange().end; }
    // Null without a compiled clip or with one of size 0.
    const kinetra::ClipMuscleConstant* GetMuscleClip() const;
    bool IsLegacy() const { return m_Legacy; }
    float GetAverageDuration() const;
    float GetAverageAngularSpeed() const;
    Vector3f GetAverageSpeed() const;
    float GetApparentSpeed() const;
    bool IsLooping() const;
    // Whether the clip drives a human rig beyond its motion and root curves.
    bool IsHumanMotion() const;
    dynamic_array<int32_t> GetClipInstanceIDs() const;

    AnimationClipLegacyUsers& GetLegacyUsers() { return m_LegacyUsers; }

    // The stored members, for the component and the tools that build clips.
    bool m_Legacy = false;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    AnimationClipCurveList<QuaternionCurve> m_RotationCurves;
    AnimationClipCurveList<Vector3Curve> m_EulerCurves;
    AnimationClipCurveList<Vector3Curve> m_PositionCurves;
    AnimationClipCurveList<Vector3Curve> m_ScaleCurves;
    AnimationClipCurveList<FloatCurve> m_FloatCurves;
    AnimationClipCurveList<PPtrCurve> m_PPtrCurves;
    float m_SampleRate = 60.0f;
    int32_t m_WrapMode = 0;
    AABB m_Bounds;
    AnimationClipBindingConstant m_ClipBindingConstant;
    AnimationEventList m_Events;

private:
    template <class TransferFunction> void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction> void ConvertOlderClip(TransferFunction& transfer);
    void FreeMuscleClip();

    kinetra::memory::ChainedAllocator m_Allocator{4096};
    uint32_t m_MuscleClipSize = 0;
    kinetra::ClipMuscleConstant* m_MuscleClip = nullptr;
    AnimationClipLegacyUsers m_LegacyUsers;
    // start +infinity with end -infinity: not computed since the last load.
    AnimationClipRange m_CachedRange{0.0f, 0.0f};
};
