/*
 * Appends the projector's fields in stored order, flags as 0 or 1.
 */
#include "Tools/Serialize/ProjectorWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteProjector(const ProjectorRecord& projector, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(projector.gameObject);
    stream.Byte(projector.enabled ? 1 : 0);
    // Each of the two flags is aligned on its own, because floats follow it; grouping the flags
    // would change the layout.
    stream.Align();
    stream.Float(projector.nearClipPlane);
    stream.Float(projector.farClipPlane);
    stream.Float(projector.fieldOfView);
    stream.Float(projector.aspectRatio);
    stream.Byte(projector.orthographic ? 1 : 0);
    stream.Align();
    stream.Float(projector.orthographicSize);
    stream.Reference(projector.material);
    stream.Word(projector.ignoreLayers);
}
