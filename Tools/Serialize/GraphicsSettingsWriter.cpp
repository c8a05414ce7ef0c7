/*
 * Stores the built-in passes, two counted shader lists, the sprite material and the tiers. The
 * lists inside the loops set the stored order, so reordering them changes the format.
 */
#include "Tools/Serialize/GraphicsSettingsWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteGraphicsSettings(const GraphicsSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    // Addresses let one loop serve separate members without copying their references.
    for (const GraphicsSettingsRecord::BuiltinShader* builtin :
         {&settings.deferred, &settings.deferredReflections, &settings.screenSpaceShadows, &settings.legacyDeferred,
          &settings.depthNormals, &settings.motionVectors, &settings.lightHalo, &settings.lensFlare})
    {
        stream.Int(builtin->mode);
        stream.Reference(builtin->shader);
    }
    for (const std::vector<SerializedReference>* list : {&settings.alwaysIncludedShaders, &settings.preloadedShaders})
    {
        stream.Int(static_cast<int32_t>(list->size()));
        for (const SerializedReference& reference : *list)
            stream.Reference(reference);
    }
    stream.Reference(settings.spritesDefaultMaterial);
    // No count is stored for the tiers: their number is fixed by the record's array, and a reader
    // has to know it.
    for (const GraphicsSettingsRecord::Tier& tier : settings.tiers)
    {
        stream.Int(tier.renderingPath);
        stream.Byte(tier.useCascadedShadowMaps ? 1 : 0);
        stream.Align();
    }
}
