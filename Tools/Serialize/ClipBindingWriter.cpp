#include "Tools/Serialize/ClipBindingWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteClipBindingConstant(const std::vector<GenericBindingRecord>& bindings,
                              const std::vector<SerializedReference>& pptrCurveMapping, bool bigEndian,
                              dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Int(static_cast<int32_t>(bindings.size()));
    for (const GenericBindingRecord& binding : bindings)
    {
        stream.Word(binding.path);
        stream.Word(binding.attribute);
        stream.Reference(binding.script);
        stream.Short(binding.classID);
        stream.Byte(binding.customType);
        stream.Byte(binding.isPPtrCurve);
    }
    stream.Int(static_cast<int32_t>(pptrCurveMapping.size()));
    for (const SerializedReference& reference : pptrCurveMapping)
        stream.Reference(reference);
}

void WriteAnimationEvents(const std::vector<AnimationEventRecord>& events, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Int(static_cast<int32_t>(events.size()));
    for (const AnimationEventRecord& event : events)
    {
        stream.Float(event.time);
        stream.String(event.functionName);
        stream.String(event.data);
        stream.Reference(event.objectReferenceParameter);
        stream.Float(event.floatParameter);
        stream.Int(event.intParameter);
        stream.Int(event.messageOptions);
    }
}
