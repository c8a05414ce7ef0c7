/*
 * Writes a clip's muscle constant, its curve data, or both behind a size word, as a flat sequence
 * of stream fields. The public functions each open a SerializeStream on the caller's buffer and
 * pass it down through small helpers, one for each nested structure, so the call order in those
 * helpers is the stored layout. Streamed curve data is prepared beforehand by StreamedClipWords,
 * whose result a caller places in ClipRecord::streamedData.
 */
#include "Tools/Serialize/MuscleClipWriter.h"

#include <cstring>

#include "Tools/Serialize/SerializeStream.h"

namespace
{
// Copies the bit pattern instead of converting the value, so 1.0f becomes 0x3F800000 and not 1.
// This lets floats sit in the same word array as integers.
uint32_t MuscleClipFloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

void WriteFloat3(SerializeStream& stream, const kinetra::float3& value)
{
    stream.Float(value.x);
    stream.Float(value.y);
    stream.Float(value.z);
}

void WriteFloat4(SerializeStream& stream, const kinetra::float4& value)
{
    stream.Float(value.x);
    stream.Float(value.y);
    stream.Float(value.z);
    stream.Float(value.w);
}

void WriteXform(SerializeStream& stream, const kinetra::xform& value)
{
    WriteFloat3(stream, value.t);
    WriteFloat4(stream, value.q);
    WriteFloat3(stream, value.s);
}

// The count comes first even for arrays of fixed size, so a reader can take the length from the
// stream. With a count of 0 `values` is not read, so the data pointer of an empty vector will do.
void WriteFloats(SerializeStream& stream, const float* values, size_t count)
{
    stream.Int(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i)
        stream.Float(values[i]);
}

void WriteHumanGoal(SerializeStream& stream, const kinetra::HumanGoal& goal)
{
    WriteXform(stream, goal.m_X);
    stream.Float(goal.m_WeightT);
    stream.Float(goal.m_WeightR);
    WriteFloat3(stream, goal.m_HintT);
    stream.Float(goal.m_HintWeightT);
}

void WriteHandPose(SerializeStream& stream, const kinetra::HandPose& hand)
{
    WriteXform(stream, hand.m_GrabX);
    WriteFloats(stream, hand.m_DoFArray, kinetra::kHandDoFCount);
    stream.Float(hand.m_Override);
    stream.Float(hand.m_CloseOpen);
    stream.Float(hand.m_InOut);
    stream.Float(hand.m_Grab);
}

// The goals come from the separate list and not from the pose, so their number can differ from the
// engine's fixed one.
void WriteHumanPose(SerializeStream& stream, const kinetra::HumanPose& pose,
                    const std::vector<kinetra::HumanGoal>& goals)
{
    WriteXform(stream, pose.m_RootX);
    WriteFloat3(stream, pose.m_LookAtPosition);
    WriteFloat4(stream, pose.m_LookAtWeight);
    stream.Int(static_cast<int32_t>(goals.size()));
    for (const kinetra::HumanGoal& goal : goals)
        WriteHumanGoal(stream, goal);
    WriteHandPose(stream, pose.m_LeftHandPose);
    WriteHandPose(stream, pose.m_RightHandPose);
    WriteFloats(stream, pose.m_DoFArray, kinetra::kHumanDoFCount);
    // The count is the constant while the loop runs over the whole array, so the two must agree
    // for a reader to stay in step.
    stream.Int(kinetra::kHumanTDoFCount);
    for (const kinetra::float3& value : pose.m_TDoFArray)
        WriteFloat3(stream, value);
}

void WriteClipFields(SerializeStream& stream, const ClipRecord& clip)
{
    stream.Int(static_cast<int32_t>(clip.streamedData.size()));
    for (uint32_t word : clip.streamedData)
        stream.Word(word);
    // The curve and frame counts are stored as the record gives them, with no check against the
    // data. Whoever fills the record keeps them consistent with the streamed words and dense
    // samples.
    stream.Word(clip.streamedCurveCount);
    stream.Int(clip.denseFrameCount);
    stream.Word(clip.denseCurveCount);
    stream.Float(clip.denseSampleRate);
    stream.Float(clip.denseBeginTime);
    WriteFloats(stream, clip.denseSamples.data(), clip.denseSamples.size());
    WriteFloats(stream, clip.constants.data(), clip.constants.size());
    stream.Int(static_cast<int32_t>(clip.binding.size()));
    // Each binding entry is three words, in the order ID, type, index.
    for (const kinetra::ValueConstant& value : clip.binding)
    {
        stream.Word(value.m_ID);
        stream.Word(value.m_Type);
        stream.Word(value.m_Index);
    }
}

void WriteMuscleConstantFields(SerializeStream& stream, const ClipMuscleConstantRecord& constant)
{
    WriteHumanPose(stream, constant.deltaPose, constant.deltaPoseGoals);
    WriteXform(stream, constant.startX);
    WriteXform(stream, constant.stopX);
    WriteXform(stream, constant.leftFootStartX);
    WriteXform(stream, constant.rightFootStartX);
    WriteFloat3(stream, constant.averageSpeed);
    WriteClipFields(stream, constant.clip);
    stream.Float(constant.startTime);
    stream.Float(constant.stopTime);
    stream.Float(constant.orientationOffsetY);
    stream.Float(constant.level);
    stream.Float(constant.cycleOffset);
    stream.Float(constant.averageAngularSpeed);
    stream.Int(static_cast<int32_t>(constant.indexArray.size()));
    for (int32_t index : constant.indexArray)
        stream.Int(index);
    stream.Int(static_cast<int32_t>(constant.valueArrayDelta.size()));
    for (const kinetra::ValueDelta& delta : constant.valueArrayDelta)
    {
        stream.Float(delta.m_Start);
        stream.Float(delta.m_Stop);
    }
    WriteFloats(stream, constant.valueArrayReferencePose.data(), constant.valueArrayReferencePose.size());
    // The array fixes the stored order of the flags, so a new one cannot be slipped in without
    // shifting those after it. They go out as eleven single bytes, which do not fill whole words,
    // hence the Align after the loop.
    const bool flags[] = {constant.mirror,
                          constant.loopTime,
                          constant.loopBlend,
                          constant.loopBlendOrientation,
                          constant.loopBlendPositionY,
                          constant.loopBlendPositionXZ,
                          constant.startAtOrigin,
                          constant.keepOriginalOrientation,
                          constant.keepOriginalPositionY,
                          constant.keepOriginalPositionXZ,
                          constant.heightFromFeet};
    for (bool flag : flags)
        stream.Byte(flag ? 1 : 0);
    stream.Align();
}
} // namespace

// A frame takes 2 words plus 5 for each key, so one with 3 keys takes 17. Frames and keys keep the
// order given: nothing is sorted, and no extra first or last frame is added.
std::vector<uint32_t> StreamedClipWords(const std::vector<StreamedFrameRecord>& frames)
{
    std::vector<uint32_t> words;
    for (const StreamedFrameRecord& frame : frames)
    {
        words.push_back(MuscleClipFloatBits(frame.time));
        words.push_back(static_cast<uint32_t>(frame.keys.size()));
        for (const StreamedKeyRecord& key : frame.keys)
        {
            // The curve number goes in as a plain integer, between words that hold float bits.
            words.push_back(key.curve);
            words.push_back(MuscleClipFloatBits(key.c0));
            words.push_back(MuscleClipFloatBits(key.c1));
            words.push_back(MuscleClipFloatBits(key.c2));
            words.push_back(MuscleClipFloatBits(key.c3));
        }
    }
    return words;
}

// The parentheses matter for the index array: they ask for that many elements of -1, where braces
// would list two values. The goals start as default-constructed entries, and a caller may resize
// either list because its length is written with it.
ClipMuscleConstantRecord::ClipMuscleConstantRecord()
    : deltaPoseGoals(kinetra::kLastGoal), indexArray(kinetra::kMuscleCurveSlotCount, -1)
{
}

void WriteClip(const ClipRecord& clip, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteClipFields(stream, clip);
}

void WriteClipMuscleConstant(const ClipMuscleConstantRecord& constant, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteMuscleConstantFields(stream, constant);
}

// The size is written exactly as passed and is not derived from the bytes that follow, so the
// caller must supply the value it wants stored.
void WriteMuscleClip(uint32_t muscleClipSize, const ClipMuscleConstantRecord& constant, bool bigEndian,
                     dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Word(muscleClipSize);
    WriteMuscleConstantFields(stream, constant);
}
