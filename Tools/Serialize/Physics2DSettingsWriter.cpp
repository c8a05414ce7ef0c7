/*
 * Flattens the 2D physics settings into the caller's buffer; the call order alone tells one field
 * from another.
 */
#include "Tools/Serialize/Physics2DSettingsWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WritePhysics2DSettings(const Physics2DSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    for (const float component : settings.gravity)
        stream.Float(component);
    stream.Reference(settings.defaultMaterial);
    stream.Int(settings.velocityIterations);
    stream.Int(settings.positionIterations);
    // No count is stored for these eleven floats, so the array's order is part of the layout.
    for (const float tolerance : settings.tolerances)
        stream.Float(tolerance);
    stream.Byte(settings.queriesHitTriggers ? 1 : 0);
    stream.Byte(settings.queriesStartInColliders ? 1 : 0);
    stream.Byte(settings.changeStopsCallbacks ? 1 : 0);
    // One alignment follows the three flags as a group, not each flag.
    stream.Align();
    stream.Int(static_cast<int32_t>(settings.layerCollisionMatrix.size()));
    for (const uint32_t row : settings.layerCollisionMatrix)
        stream.Word(row);
}
