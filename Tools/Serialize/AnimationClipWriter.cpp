/*
 * Flattens clip and Animation component records into a byte stream by appending field after field
 * to the caller's buffer. The clip's own scalars go through a local stream, while curves, muscle
 * data, bindings and events go through helpers that receive the same buffer and byte order. The
 * bytes carry no field names, so the order of calls is the format, and moving one shifts what a
 * reader finds after it.
 */
#include "Tools/Serialize/AnimationClipWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteAnimationClip(const AnimationClipRecord& clip, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(clip.name);
    stream.Byte(clip.legacy ? 1 : 0);
    stream.Byte(clip.compressed ? 1 : 0);
    stream.Byte(clip.useHighQualityCurve ? 1 : 0);
    stream.Align();
    WriteRecordCount(static_cast<uint32_t>(clip.rotationCurves.size()), bigEndian, out);
    for (const NamedQuaternionCurveRecord& curve : clip.rotationCurves)
        WriteQuaternionCurve(curve.curve, curve.path, bigEndian, out);
    // The flag governs the count as well as the elements: true with an empty list still writes a
    // count of 0, while false writes nothing, so the Euler count follows directly.
    if (clip.storesCompressedRotationCurves)
    {
        WriteRecordCount(static_cast<uint32_t>(clip.compressedRotationCurves.size()), bigEndian, out);
        for (const CompressedRotationCurveRecord& curve : clip.compressedRotationCurves)
            WriteCompressedRotationCurve(curve, bigEndian, out);
    }
    // Pointers let one loop serve three lists without copying them; their order here is their
    // stored order.
    for (const std::vector<NamedVector3CurveRecord>* list :
         {&clip.eulerCurves, &clip.positionCurves, &clip.scaleCurves})
    {
        WriteRecordCount(static_cast<uint32_t>(list->size()), bigEndian, out);
        for (const NamedVector3CurveRecord& curve : *list)
            WriteVector3Curve(curve.curve, curve.path, bigEndian, out);
    }
    WriteRecordCount(static_cast<uint32_t>(clip.floatCurves.size()), bigEndian, out);
    for (const FloatCurveRecord& curve : clip.floatCurves)
        WriteFloatCurve(curve.curve, curve.property, bigEndian, out);
    WriteRecordCount(static_cast<uint32_t>(clip.pptrCurves.size()), bigEndian, out);
    for (const PPtrCurveRecord& curve : clip.pptrCurves)
        WritePPtrCurve(curve.keys, curve.property, bigEndian, out);
    stream.Float(clip.sampleRate);
    stream.Int(clip.wrapMode);
    // Center and extent are fixed arrays of three, so no count precedes them.
    for (float value : clip.boundsCenter)
        stream.Float(value);
    for (float value : clip.boundsExtent)
        stream.Float(value);
    WriteMuscleClip(clip.muscleClipSize, clip.muscleClip, bigEndian, out);
    WriteClipBindingConstant(clip.genericBindings, clip.pptrCurveMapping, bigEndian, out);
    WriteAnimationEvents(clip.events, bigEndian, out);
}

void WriteAnimationComponent(const AnimationComponentRecord& component, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(component.gameObject);
    stream.Byte(component.enabled ? 1 : 0);
    stream.Align();
    stream.Reference(component.animation);
    // The count is the list's real size, so references can be added or dropped without touching
    // other fields.
    stream.Int(static_cast<int32_t>(component.animations.size()));
    for (const SerializedReference& clip : component.animations)
        stream.Reference(clip);
    stream.Int(component.wrapMode);
    stream.Byte(component.playAutomatically ? 1 : 0);
    stream.Byte(component.animatePhysics ? 1 : 0);
    stream.Align();
    stream.Int(component.cullingType);
}
