/*
 * Flattens the 3D physics settings into the caller's buffer, scalars and flags first and the layer
 * matrix last.
 */
#include "Tools/Serialize/PhysicsManagerWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WritePhysicsManager(const PhysicsManagerRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    for (const float component : settings.gravity)
        stream.Float(component);
    stream.Reference(settings.defaultMaterial);
    stream.Float(settings.bounceThreshold);
    stream.Float(settings.sleepThreshold);
    stream.Float(settings.defaultContactOffset);
    stream.Int(settings.defaultSolverIterations);
    stream.Int(settings.defaultSolverVelocityIterations);
    // The four flags are stored side by side as 0 or 1, with alignment only after the last.
    stream.Byte(settings.queriesHitBackfaces ? 1 : 0);
    stream.Byte(settings.queriesHitTriggers ? 1 : 0);
    stream.Byte(settings.enableAdaptiveForce ? 1 : 0);
    stream.Byte(settings.enablePCM ? 1 : 0);
    stream.Align();
    // The vector's own size is stored, 32 by default; another length is written as given.
    stream.Int(static_cast<int32_t>(settings.layerCollisionMatrix.size()));
    for (const uint32_t word : settings.layerCollisionMatrix)
        stream.Word(word);
}
