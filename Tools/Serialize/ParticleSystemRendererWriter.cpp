/*
 * Stores the general renderer fields and, straight after them, the particle drawing settings in
 * the order of the calls.
 */
#include "Tools/Serialize/ParticleSystemRendererWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteParticleSystemRenderer(const ParticleSystemRendererRecord& renderer, bool bigEndian,
                                 dynamic_array<uint8_t>& out)
{
    // Must come before the stream's first write, because both append to the same buffer.
    WriteRendererRecordFields(renderer.renderer, bigEndian, out);
    SerializeStream stream(bigEndian, out);
    stream.Short(renderer.renderMode);
    stream.Short(renderer.sortMode);
    for (float value : {renderer.minParticleSize, renderer.maxParticleSize, renderer.cameraVelocityScale,
                        renderer.velocityScale, renderer.lengthScale, renderer.sortingFudge, renderer.normalDirection})
        stream.Float(value);
    stream.Int(renderer.renderAlignment);
    for (float value : renderer.pivot)
        stream.Float(value);
    stream.Byte(renderer.useCustomVertexStreams ? 1 : 0);
    stream.Align();
    stream.Int(renderer.vertexStreamMask);
    // All four mesh slots are written without a count, so an unset slot still takes its place.
    for (const SerializedReference& mesh : renderer.meshes)
        stream.Reference(mesh);
}
