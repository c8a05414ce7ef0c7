/*
 * Writes animation curves of float, vector, quaternion and object-reference keys, and packed
 * rotation curves, to a byte buffer. The keyframe curves share one template that picks an overload
 * for the key's value type, and the public functions wrap it, adding a path or property names
 * after the curve. Each public writer opens its own stream on the caller's buffer, so calls in
 * sequence append one after another. Packed curves are stored from a plain record, which can be
 * filled by hand or copied from an engine curve.
 */
#include "Tools/Serialize/AnimationCurveWriter.h"

#include "Tools/Serialize/SerializeStream.h"

namespace
{
// Keep these overloads above WriteCurveFields: the template finds those declared before it, and
// argument-dependent lookup does not search this unnamed namespace.
void WriteCurveValue(SerializeStream& stream, float value)
{
    stream.Float(value);
}

void WriteCurveValue(SerializeStream& stream, const Vector3f& value)
{
    stream.Float(value.x);
    stream.Float(value.y);
    stream.Float(value.z);
}

void WriteCurveValue(SerializeStream& stream, const Quaternionf& value)
{
    stream.Float(value.x);
    stream.Float(value.y);
    stream.Float(value.z);
    stream.Float(value.w);
}

// A key is its time plus value, in slope and out slope, all of type T: 4 floats for a float curve,
// 10 for a vector and 13 for a quaternion. A curve without keys still writes a count of 0 and the
// three trailing integers.
template <typename T> void WriteCurveFields(SerializeStream& stream, const AnimationCurveTpl<T>& curve)
{
    stream.Int(curve.GetKeyCount());
    for (const KeyframeTpl<T>& key : curve.GetKeys())
    {
        stream.Float(key.time);
        WriteCurveValue(stream, key.value);
        WriteCurveValue(stream, key.inSlope);
        WriteCurveValue(stream, key.outSlope);
    }
    stream.Int(curve.GetPreInfinity());
    stream.Int(curve.GetPostInfinity());
    stream.Int(curve.GetRotationOrder());
}

// The attribute goes before the path, the reverse of the order in which the record declares them.
void WritePropertyNames(SerializeStream& stream, const AnimatedPropertyRecord& property)
{
    stream.String(property.attribute);
    stream.String(property.path);
    stream.Int(property.classID);
    stream.Reference(property.script);
}

// For an empty vector the pointer may be null, paired with a size of 0.
void WritePackedData(SerializeStream& stream, const std::vector<uint8_t>& data)
{
    stream.Bytes(data.data(), data.size());
}
} // namespace

void WriteAnimationCurve(const AnimationCurve& curve, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteCurveFields(stream, curve);
}

void WriteAnimationCurve(const AnimationCurveVector3f& curve, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteCurveFields(stream, curve);
}

void WriteAnimationCurve(const AnimationCurveQuaternionf& curve, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteCurveFields(stream, curve);
}

// The path follows the curve in the stream although NamedQuaternionCurveRecord declares it first.
void WriteQuaternionCurve(const AnimationCurveQuaternionf& curve, const EngineString& path, bool bigEndian,
                          dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteCurveFields(stream, curve);
    stream.String(path);
}

void WriteVector3Curve(const AnimationCurveVector3f& curve, const EngineString& path, bool bigEndian,
                       dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteCurveFields(stream, curve);
    stream.String(path);
}

void WriteFloatCurve(const AnimationCurve& curve, const AnimatedPropertyRecord& property, bool bigEndian,
                     dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    WriteCurveFields(stream, curve);
    WritePropertyNames(stream, property);
}

// Keys hold a time and a reference but no slopes, and no infinity modes or rotation order follow
// them, so WriteCurveFields can't be reused here.
void WritePPtrCurve(const std::vector<PPtrKeyRecord>& keys, const AnimatedPropertyRecord& property, bool bigEndian,
                    dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Int(static_cast<int32_t>(keys.size()));
    for (const PPtrKeyRecord& key : keys)
    {
        stream.Float(key.time);
        stream.Reference(key.value);
    }
    WritePropertyNames(stream, property);
}

// The packed data bytes and bit sizes are single bytes, stored the same in either byte order.
void WriteCompressedRotationCurve(const CompressedRotationCurveRecord& curve, bool bigEndian,
                                  dynamic_array<uint8_t>& out)
{
    // Counts are numbers of packed items, not byte lengths, and are not checked against the data.
    // Times and slopes each end in a bit size, a lone byte that needs Align before the next field;
    // values have no bit size, and slopes alone carry a range and start.
    SerializeStream stream(bigEndian, out);
    stream.String(curve.path);
    stream.Word(curve.timeCount);
    WritePackedData(stream, curve.timeData);
    stream.Byte(curve.timeBits);
    stream.Align();
    stream.Word(curve.valueCount);
    WritePackedData(stream, curve.valueData);
    stream.Word(curve.slopeCount);
    stream.Float(curve.slopeRange);
    stream.Float(curve.slopeStart);
    WritePackedData(stream, curve.slopeData);
    stream.Byte(curve.slopeBits);
    stream.Align();
    stream.Int(curve.preInfinity);
    stream.Int(curve.postInfinity);
}

// Copies the packed bytes into the record's own vectors, so they can be edited without changing
// the engine curve.
CompressedRotationCurveRecord CompressedRotationCurveRecordOf(const CompressedAnimationCurve& curve)
{
    CompressedRotationCurveRecord record;
    record.path = curve.m_Path;
    record.timeCount = curve.m_Times.m_NumItems;
    record.timeData.assign(curve.m_Times.m_Data.begin(), curve.m_Times.m_Data.end());
    record.timeBits = curve.m_Times.m_BitSize;
    record.valueCount = curve.m_Values.m_NumItems;
    record.valueData.assign(curve.m_Values.m_Data.begin(), curve.m_Values.m_Data.end());
    record.slopeCount = curve.m_Slopes.m_NumItems;
    record.slopeRange = curve.m_Slopes.m_Range;
    record.slopeStart = curve.m_Slopes.m_Start;
    record.slopeData.assign(curve.m_Slopes.m_Data.begin(), curve.m_Slopes.m_Data.end());
    record.slopeBits = curve.m_Slopes.m_BitSize;
    record.preInfinity = curve.m_PreInfinity;
    record.postInfinity = curve.m_PostInfinity;
    return record;
}

// Lets callers that hold just the buffer, not a stream, write a count in the right byte order.
void WriteRecordCount(uint32_t count, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Word(count);
}
