/*
 * Loads, stores and tears down an animation clip, and answers questions about its timing, speed
 * and kind. Transfer moves the fields in stored order and upgrades older data on the way.
 * AwakeFromLoad then marks the cached time range as stale and tells the clip's users, and GetRange
 * works the range out again on the next request. The speed, duration and loop queries go through
 * GetMuscleClip and answer zero or false without one. At the end of a clip's life,
 * CleanupBeforeDestroy detaches the users and the destructor frees the muscle clip.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"
#include "Runtime/Animation/MuscleClipTransfer.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
// ConvertOlderClip compares the stored version with 4 and 5 to choose its upgrades.
constexpr int kAnimationClipVersion = 6;
constexpr uint32_t kHiddenMetaFlag = 1;
constexpr uint32_t kClipFlagMetaFlags = 0x10;
// Serves both as the marker for a range not yet computed and as the neutral start of the search in
// GetRange, since every finite time lies below +infinity and above -infinity.
constexpr float kNotComputed = std::numeric_limits<float>::infinity();

// Shared by all clips and null until one is installed, so both callers test it first.
AnimationClipChangedCallback s_ClipChanged = nullptr;

// Clips of version 4 and older named their root-motion curves after the motion.
struct RootCurveRename
{
    const char* from;
    const char* to;
};
constexpr RootCurveRename kRootCurveRenames[] = {
    {"MotionT.x", "RootT.x"}, {"MotionT.y", "RootT.y"}, {"MotionT.z", "RootT.z"}, {"MotionQ.x", "RootQ.x"},
    {"MotionQ.y", "RootQ.y"}, {"MotionQ.z", "RootQ.z"}, {"MotionQ.w", "RootQ.w"},
};
} // namespace

void SetAnimationClipChangedCallback(AnimationClipChangedCallback callback)
{
    s_ClipChanged = callback;
}

AnimationClipChangedCallback GetAnimationClipChangedCallback()
{
    return s_ClipChanged;
}

AnimationClip::AnimationClip(MemLabelIdentifier label) : Motion(label) {}

AnimationClip::~AnimationClip()
{
    FreeMuscleClip();
}

const TypeRecord* AnimationClip::GetType() const
{
    return &TypeOf::AnimationClip;
}

// The muscle clip lives in memory from m_Allocator, so its pointer and size must be cleared along
// with the release. The bindings go too, because they describe that clip's curves by position.
void AnimationClip::FreeMuscleClip()
{
    m_Allocator.Release();
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.pptrCurveMapping.clear();
}

void AnimationClip::CleanupBeforeDestroy()
{
    // The states must still be linked here, since the callback reaches them through the list.
    if (s_ClipChanged != nullptr)
        s_ClipChanged(nullptr, m_LegacyUsers);
    // Unlinking the front node shortens the list, so the loop ends with no state linked into a
    // clip that is going away.
    while (!m_LegacyUsers.empty())
        m_LegacyUsers.front_node().RemoveFromList();
    NotifyUsers(kOnDidDeleteMotion);
    Motion::CleanupBeforeDestroy();
}

void AnimationClip::AwakeFromLoad(int32_t awakeMode)
{
    Motion::AwakeFromLoad(awakeMode);
    NotifyUsers(kOnDidModifyMotion);
    // Must come before the callback: a state that asks for its new range would otherwise get the
    // one cached before the load.
    m_CachedRange = {kNotComputed, -kNotComputed};
    if (s_ClipChanged != nullptr)
        s_ClipChanged(this, m_LegacyUsers);
}

void AnimationClip::SetName(const char* name)
{
    // Copied before the base call, which replaces the name that the comparison below needs.
    const EngineString previous(GetName());
    Motion::SetName(name);
    if (std::strcmp(previous.c_str(), name) != 0)
        NotifyUsers(kOnDidModifyMotion);
}

// Merges the times of the muscle clip, the curves and the events, then keeps the result. A muscle
// clip from 0 to 1 with a float curve keyed from 0.5 to 2 gives (0, 2). Curves edited after the
// range is cached do not change the answer until AwakeFromLoad resets it.
AnimationClipRange AnimationClip::GetRange()
{
    if (!(m_CachedRange.start == kNotComputed && m_CachedRange.end == -kNotComputed))
        return m_CachedRange;
    float start = kNotComputed;
    float end = -kNotComputed;
    // A legacy clip takes no times from its muscle clip, even when it has one.
    if (const kinetra::ClipMuscleConstant* muscle = m_Legacy ? nullptr : GetMuscleClip())
    {
        start = muscle->m_StartTime;
        end = muscle->m_StopTime;
    }
    const auto widen = [&](float first, float last)
    {
        start = std::fmin(start, first);
        end = std::fmax(end, last);
    };
    // Reads just the first and last key, which relies on keys being in time order. A curve without
    // keys is skipped, as it has no key 0 to read.
    const auto widenByCurves = [&](const auto& curves)
    {
        for (const auto& named : curves)
        {
            const int count = named.curve.GetKeyCount();
            if (count != 0)
                widen(named.curve.GetKey(0).time, named.curve.GetKey(count - 1).time);
        }
    };
    widenByCurves(m_RotationCurves);
    widenByCurves(m_EulerCurves);
    widenByCurves(m_PositionCurves);
    widenByCurves(m_ScaleCurves);
    widenByCurves(m_FloatCurves);
    // An object-reference key holds its object for one sample.
    for (const PPtrCurve& curve : m_PPtrCurves)
    {
        // At 60 samples a second, a last key at 2.0 extends the range to about 2.0167.
        if (!curve.curve.empty())
            widen(curve.curve.front().time, curve.curve.back().time + 1.0f / m_SampleRate);
    }
    if (!m_Events.empty())
    {
        // The list is taken to be in time order, so its two ends suffice. An infinite or NaN time
        // is left out of the range.
        if (std::isfinite(m_Events.front().time))
            start = std::fmin(start, m_Events.front().time);
        if (std::isfinite(m_Events.back().time))
            end = std::fmax(end, m_Events.back().time);
    }
    // Nothing had a time. Storing (0, 1) also replaces the marker, so later calls return from the
    // cache.
    if (start == kNotComputed && end == -kNotComputed)
    {
        start = 0.0f;
        end = 1.0f;
    }
    m_CachedRange = {start, end};
    return m_CachedRange;
}

const kinetra::ClipMuscleConstant* AnimationClip::GetMuscleClip() const
{
    return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

float AnimationClip::GetAverageDuration() const
{
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr ? muscle->m_StopTime - muscle->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed() const
{
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr ? muscle->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed() const
{
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    if (muscle == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(muscle->m_AverageSpeed.x, muscle->m_AverageSpeed.y, muscle->m_AverageSpeed.z);
}

// Scales the linear speed by 1 + (angular speed / 2)², so turning raises the result but a clip
// with no linear speed stays at 0. An average speed of (3, 0, 4) with an angular speed of 2 gives
// 5 * (1 + 1) = 10.
float AnimationClip::GetApparentSpeed() const
{
    const Vector3f speed = GetAverageSpeed();
    const double magnitude =
        std::sqrt(double(speed.x) * speed.x + double(speed.y) * speed.y + double(speed.z) * speed.z);
    const double turn = double(GetAverageAngularSpeed()) * 0.5;
    return static_cast<float>(magnitude * (1.0 + turn * turn));
}

bool AnimationClip::IsLooping() const
{
    const kinetra::ClipMuscleConstant* muscle = GetMuscleClip();
    return muscle != nullptr && muscle->m_LoopTime;
}

// Tests the float curves by the hash of their attribute name, then the bindings by slot number.
// The bindings count only while a muscle clip exists.
bool AnimationClip::IsHumanMotion() const
{
    for (const FloatCurve& curve : m_FloatCurves)
    {
        if (curve.classID == kAnimatorClassID &&
            kinetra::FindMuscleCurveSlot(CRC32OfText(curve.attribute.c_str())) >= kinetra::kFirstHumanRigMuscleSlot)
            return true;
    }
    return m_MuscleClip != nullptr && BindingsAnimateHumanRig(m_ClipBindingConstant);
}

dynamic_array<int32_t> AnimationClip::GetClipInstanceIDs() const
{
    dynamic_array<int32_t> identifiers(kMemAnimation);
    identifiers.push_back(GetInstanceID());
    return identifiers;
}

// Stored data has a field for plain and one for compressed rotations. The form not in use goes
// through an empty local list, which keeps the layout the same for both kinds of clip unless the
// omit flag drops the second field.
template <class TransferFunction> void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    const bool omitCompressed = transfer.IsFlagSet(kOmitCompressedRotationCurves);
    CompressedAnimationCurveList compressed;
    if (!m_Compressed)
    {
        transfer.TransferSTLStyleArray(m_RotationCurves, "m_RotationCurves", kHiddenMetaFlag);
        transfer.TransferSTLStyleArray(compressed, "m_CompressedRotationCurves", kHiddenMetaFlag);
        return;
    }
    // A compressed clip keeps its rotations in memory as plain curves; only the stored form is compressed.
    AnimationClipCurveList<QuaternionCurve> plain;
    // Writes an empty list. Whatever a read puts here is dropped, so it cannot overwrite
    // m_RotationCurves.
    transfer.TransferSTLStyleArray(plain, "m_RotationCurves", kHiddenMetaFlag);
    if (omitCompressed)
        return;
    // Compression runs just for a StreamWriter, the transfer that needs the packed keys.
    if constexpr (std::is_same_v<TransferFunction, StreamWriter>)
        CompressRotationCurves(m_RotationCurves, compressed, GetName(), GetInstanceID());
    transfer.TransferSTLStyleArray(compressed, "m_CompressedRotationCurves", kHiddenMetaFlag);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // If the data lacks the field, the rotations already in memory stay as they were instead
        // of being replaced by an empty result.
        if (DidReadLastField(transfer))
            DecompressRotationCurves(compressed, m_RotationCurves, GetName(), GetInstanceID());
    }
}

template <class TransferFunction> void AnimationClip::ConvertOlderClip(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // The float curves have been read by now but the muscle clip has not, so for a newly
        // created clip the human test rests on the curves alone. Human clips keep their old curve
        // names.
        if (transfer.IsVersionAtMost(4) && !IsHumanMotion())
        {
            for (FloatCurve& curve : m_FloatCurves)
            {
                if (curve.classID != kAnimatorClassID)
                    continue;
                for (const RootCurveRename& rename : kRootCurveRenames)
                    if (std::strcmp(curve.attribute.c_str(), rename.from) == 0)
                    {
                        curve.attribute = rename.to;
                        break;
                    }
            }
        }
        if (transfer.IsVersionAtMost(5))
        {
            int32_t animationType = 0;
            transfer.Transfer(animationType, "m_AnimationType");
            // A clip without the field becomes legacy, as does one that stores 1; a stored 2 gives
            // false.
            m_Legacy = !transfer.DidReadLastProperty() || animationType == 1;
        }
    }
}

// The order of these calls is the order of the stored fields, so moving one changes the format for
// plain stream readers and writers.
template <class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kAnimationClipVersion);
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Legacy, "m_Legacy");
    transfer.Transfer(m_Compressed, "m_Compressed", kClipFlagMetaFlags);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kClipFlagMetaFlags);
    // Pads after the three flags so that the curve lists start aligned.
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.TransferSTLStyleArray(m_EulerCurves, "m_EulerCurves", kHiddenMetaFlag);
    transfer.TransferSTLStyleArray(m_PositionCurves, "m_PositionCurves", kHiddenMetaFlag);
    transfer.TransferSTLStyleArray(m_ScaleCurves, "m_ScaleCurves", kHiddenMetaFlag);
    transfer.TransferSTLStyleArray(m_FloatCurves, "m_FloatCurves", kHiddenMetaFlag);
    transfer.TransferSTLStyleArray(m_PPtrCurves, "m_PPtrCurves", kHiddenMetaFlag);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    // Has to follow m_FloatCurves, which it renames in place, and m_Legacy, which it overwrites
    // for clips of version 5 and older.
    ConvertOlderClip(transfer);
    TransferMuscleClip(transfer, m_MuscleClipSize, m_MuscleClip, m_Allocator);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    TransferAnimationEvents(transfer, m_Events);
}

VANTO_IMPLEMENT_TRANSFERS(AnimationClip);

VANTO_REGISTER_CLASS(AnimationClip, AnimationClip);
