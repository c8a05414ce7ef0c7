/*
 * Stores a trail renderer by chaining writers on one buffer: the shared renderer fields, time and
 * width multiplier, the width curve, the gradient and last the line settings. Each part appends
 * where the one before ended, so the order of the calls is the layout. The record's constructor
 * fills in the defaults that need calls rather than plain initialisers.
 */
#include "Tools/Serialize/TrailRendererWriter.h"

#include "Tools/Serialize/AnimationCurveWriter.h"
#include "Tools/Serialize/SerializeStream.h"

TrailRendererRecord::TrailRendererRecord()
{
    renderer.lightProbeUsage = 0;
    renderer.reflectionProbeUsage = 0;
    // A single key is enough for a constant width.
    widthCurve.AddKey(Keyframe(0.0f, 1.0f, 0.0f, 0.0f));
    const GradientColorKey colors[2] = {{1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    colorGradient.SetColorKeys(colors, 2);
    colorGradient.SetAlphaKeys(alphas, 2);
}

namespace
{
// All eight key slots, their colour and alpha times, the mode and the two counts.
void WriteGradient(SerializeStream& stream, const Gradient& gradient)
{
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        const ColorRGBA32& key = gradient.GetKey(i);
        // Packs red into the lowest byte: r, g, b, a of 1, 2, 3, 4 become 0x04030201.
        stream.Word(uint32_t(key.r) | (uint32_t(key.g) << 8) | (uint32_t(key.b) << 16) | (uint32_t(key.a) << 24));
    }
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        stream.Short(gradient.GetColorTime(i));
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        stream.Short(gradient.GetAlphaTime(i));
    stream.Int(gradient.GetMode());
    // The slots above are written whether used or not, so these counts alone tell which of them
    // hold keys.
    stream.Byte(static_cast<uint8_t>(gradient.GetNumColorKeys()));
    stream.Byte(static_cast<uint8_t>(gradient.GetNumAlphaKeys()));
    stream.Align();
}
} // namespace

void WriteTrailRenderer(const TrailRendererRecord& trail, bool bigEndian, dynamic_array<uint8_t>& out)
{
    WriteRendererRecordFields(trail.renderer, bigEndian, out);
    {
        // This stream's scope ends before the curve writer appends to the same buffer; a new one
        // takes over after it.
        SerializeStream stream(bigEndian, out);
        stream.Float(trail.time);
        stream.Float(trail.widthMultiplier);
    }
    WriteAnimationCurve(trail.widthCurve, bigEndian, out);
    SerializeStream stream(bigEndian, out);
    WriteGradient(stream, trail.colorGradient);
    for (int32_t value : {trail.numCornerVertices, trail.numCapVertices, trail.alignment, trail.textureMode})
        stream.Int(value);
    stream.Float(trail.minVertexDistance);
    stream.Byte(trail.autodestruct ? 1 : 0);
    stream.Align();
}
