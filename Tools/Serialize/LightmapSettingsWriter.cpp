/*
 * Stores the lightmap settings as a run of counted lists with a few single fields after and
 * between them. The realtime GI lists come first, then the probes reference, the lightmaps and the
 * GI options. The hash and count helpers share the one stream, so everything lands in call order.
 * The lists are not checked against each other, so indices in them must already agree.
 */
#include "Tools/Serialize/LightmapSettingsWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteLightmapSettings(const LightmapSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    // Written as single bytes, so a hash looks the same in either byte order.
    auto hash = [&stream](const Hash128& h)
    {
        for (const uint8_t byte : h.bytes)
            stream.Byte(byte);
    };
    auto count = [&stream](size_t n) { stream.Int(static_cast<int32_t>(n)); };

    count(settings.renderers.size());
    for (const LightmapSettingsRecord::Renderer& renderer : settings.renderers)
    {
        stream.Reference(renderer.renderer);
        const Vector4f& st = renderer.dynamicLightmapSTInSystem;
        // Color serves here only as a way to write four floats in a row; x, y, z and w are not
        // colour values.
        stream.Color(st.x, st.y, st.z, st.w);
        stream.Int(renderer.systemId);
        hash(renderer.instanceHash);
    }
    count(settings.systems.size());
    for (const GISystemInformation& system : settings.systems)
    {
        // The renderer range is unsigned and uses Word, while the atlas index and offsets are
        // signed and use Int.
        stream.Word(system.rendererIndex);
        stream.Word(system.rendererSize);
        stream.Int(system.atlasIndex);
        stream.Int(system.atlasOffsetX);
        stream.Int(system.atlasOffsetY);
        hash(system.inputSystemHash);
        hash(system.radiositySystemHash);
    }
    count(settings.probesets.size());
    for (const Hash128& probeset : settings.probesets)
        hash(probeset);
    count(settings.systemAtlases.size());
    for (const GISystemAtlasInformation& atlas : settings.systemAtlases)
    {
        stream.Int(atlas.atlasSize);
        hash(atlas.atlasHash);
        stream.Int(atlas.firstSystemId);
    }
    count(settings.terrainChunks.size());
    for (const GITerrainChunksInformation& chunks : settings.terrainChunks)
    {
        stream.Int(chunks.firstSystemId);
        stream.Int(chunks.numChunksInX);
        stream.Int(chunks.numChunksInY);
    }
    stream.Reference(settings.lightProbes);
    count(settings.lightmaps.size());
    for (const LightmapSettingsRecord::Lightmap& lightmap : settings.lightmaps)
    {
        // Both references are written for each lightmap, so the count above is of pairs.
        stream.Reference(lightmap.lightmap);
        stream.Reference(lightmap.indirectLightmap);
    }
    stream.Int(settings.lightmapsMode);
    const GISettings& gi = settings.giSettings;
    stream.Float(gi.m_BounceScale);
    stream.Float(gi.m_IndirectOutputScale);
    stream.Float(gi.m_AlbedoBoost);
    stream.Float(gi.m_TemporalCoherenceThreshold);
    // Only the stored value changes, not the record: mode 1 with baked lightmaps off gives 0, mode
    // 1 with them on stays 1, and mode 2 stays 2 either way.
    stream.Word(gi.m_EnvironmentLightingMode == 1 && !gi.m_EnableBakedLightmaps ? 0 : gi.m_EnvironmentLightingMode);
    stream.Byte(gi.m_EnableBakedLightmaps ? 1 : 0);
    stream.Byte(gi.m_EnableRealtimeLightmaps ? 1 : 0);
    // The two flags share one alignment step, so they sit next to each other with padding only
    // after the second.
    stream.Align();
    stream.Int(settings.runtimeCPUUsage);
}
