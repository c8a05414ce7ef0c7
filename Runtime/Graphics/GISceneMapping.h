#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/PPtr.h"

// The slice of an array that one loaded scene contributed.
struct SceneIndexRange
{
    int32_t sceneHandle = 0;
    int32_t firstIndex = 0;
    int32_t count = 0;
};

// One renderer (or terrain) taking part in realtime global illumination.
struct GIRendererInformation
{
    PPtr<Object> renderer;
    Vector4f dynamicLightmapSTInSystem{0, 0, 0, 0}; // scale (x, y) and offset (z, w) inside its system
    int32_t systemId = 0;                           // index in the systems
    Hash128 instanceHash;

    static const char* GetTypeString() { return "GIRendererInformation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One GI system: a contiguous run of renderers and where its output lies in which atlas.
struct GISystemInformation
{
    uint32_t rendererIndex = 0;
    uint32_t rendererSize = 0;
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash; // the GI runtime finds the system's output textures by it

    static const char* GetTypeString() { return "GISystemInformation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct GISystemAtlasInformation
{
    int32_t atlasSize = 0;
    Hash128 atlasHash;
    int32_t firstSystemId = 0;

    static const char* GetTypeString() { return "GISystemAtlasInformation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A terrain cut into a grid of systems, following each other in row order from firstSystemId.
struct GITerrainChunksInformation
{
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;

    static const char* GetTypeString() { return "GITerrainChunksInformation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The baked table tying a scene's renderers, systems, output atlases, probe sets and terrain chunks to the
// realtime GI data. Without the realtime GI kit nothing consumes it beyond these look-ups.
class GISceneMapping
{
public:
    struct RendererLookupEntry
    {
        int32_t instanceID;
        int32_t index; // in m_Renderers
    };

    // One pair per distinct renderer, the lowest index of each, sorted by instance identifier.
    void RebuildRendererLookup();
    // The renderer's entry in m_Renderers, or -1.
    int32_t FindRendererIndex(int32_t instanceID) const;
    // The system whose input data has the hash, or -1.
    int32_t FindSystemByInputHash(const Hash128& hash) const;
    // The terrain-chunk entry whose first system is the one given (a terrain's renderer entry names it), or -1.
    int32_t FindTerrainChunks(int32_t firstSystemId) const;

    const dynamic_array<RendererLookupEntry>& GetRendererLookup() const { return m_RendererLookup; }

    static const char* GetTypeString() { return "GISceneMapping"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    dynamic_array<GIRendererInformation> m_Renderers{kMemRenderer};
    dynamic_array<GISystemInformation> m_Systems{kMemRenderer};
    dynamic_array<Hash128> m_Probesets{kMemRenderer};
    dynamic_array<SceneIndexRange> m_SystemRanges{kMemRenderer}; // runtime only, never read or written
    dynamic_array<GISystemAtlasInformation> m_SystemAtlases{kMemRenderer};
    dynamic_array<GITerrainChunksInformation> m_TerrainChunks{kMemRenderer};

private:
    dynamic_array<RendererLookupEntry> m_RendererLookup{kMemRenderer};
};
