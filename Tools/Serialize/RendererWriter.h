#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The renderer fields every renderer kind stores, as tools describe them.
struct RendererRecord
{
    SerializedReference gameObject;
    bool enabled = true;
    uint8_t castShadows = 1;
    uint8_t receiveShadows = 1;
    uint8_t motionVectors = 1;
    uint8_t lightProbeUsage = 1;
    uint8_t reflectionProbeUsage = 1;
    uint16_t lightmapIndex = 0xFFFF;
    uint16_t lightmapIndexDynamic = 0xFFFF;
    float lightmapTilingOffset[4] = {1, 1, 0, 0};
    float lightmapTilingOffsetDynamic[4] = {1, 1, 0, 0};
    dynamic_array<SerializedReference> materials{kMemDefault};
    uint16_t staticBatchFirstSubMesh = 0;
    uint16_t staticBatchSubMeshCount = 0;
    SerializedReference staticBatchRoot;
    SerializedReference probeAnchor;
    SerializedReference lightProbeVolumeOverride;
    int32_t sortingLayerID = 0;
    int16_t sortingOrder = 0;
};

struct MeshRendererRecord
{
    RendererRecord renderer;
    SerializedReference additionalVertexStreams;
};

// A sprite renderer: the renderer fields (tools give it no shadows and no probes, as a new one has), then its
// sprite, tint and flips.
struct SpriteRendererRecord
{
    SpriteRendererRecord()
    {
        renderer.castShadows = 0;
        renderer.receiveShadows = 0;
        renderer.lightProbeUsage = 0;
        renderer.reflectionProbeUsage = 0;
    }
    RendererRecord renderer;
    SerializedReference sprite;
    float color[4] = {1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
};

struct MeshFilterRecord
{
    SerializedReference gameObject;
    SerializedReference mesh;
};

// Append the stored object data in the stream form the components read, big-endian when asked.
void WriteMeshFilter(const MeshFilterRecord& filter, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteMeshRenderer(const MeshRendererRecord& renderer, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteSpriteRenderer(const SpriteRendererRecord& renderer, bool bigEndian, dynamic_array<uint8_t>& out);
// The renderer fields alone, which every kind's own fields follow.
void WriteRendererRecordFields(const RendererRecord& renderer, bool bigEndian, dynamic_array<uint8_t>& out);
