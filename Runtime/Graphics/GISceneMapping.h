#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/PPtr.h"

class BaseRenderer;
class Renderer;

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

// How indices move after a scene's entries were cut out: every index at or above `from` (numbered as before the
// cut) moves by `delta` (0 or negative). {-1, 0}: nothing moves.
struct IndexShift
{
    int32_t from = -1;
    int32_t delta = 0;
};

// The table tying the renderers of every loaded scene to the realtime GI data: which renderers form which system,
// where each system's output lies in which atlas, the scenes' probe sets and how terrains are cut into chunk
// systems, with the slice of systems each loaded scene contributed. Without the realtime GI kit its tables are
// data: read with a scene, merged and cut as scenes load and unload. No lock: main thread only.
//
// Kept by the operations and relied on: a system's renderer entries are consecutive and carry its index; the
// systems of a scene range are consecutive, and so are their renderer entries and the atlases they use; ranges
// follow each other in system order and none covers zero systems.
class GISceneMapping
{
public:
    struct RendererLookupEntry
    {
        int32_t instanceID;
        int32_t index; // in m_Renderers
    };

    // Look-ups; null, 0, -1, false or the zero hash when nothing matches.
    const GIRendererInformation* GetSystemRenderers(int32_t systemIndex) const;
    uint32_t GetSystemRendererCount(int32_t systemIndex) const;
    // Of a renderer split over several systems, its entry of the lowest index.
    const GIRendererInformation* GetRendererInformation(int32_t instanceID) const;
    Hash128 GetRendererInstanceHash(int32_t instanceID) const;
    Hash128 GetInputSystemHash(int32_t instanceID) const;
    int32_t GetSystemIndex(const Hash128& inputSystemHash) const;
    const GISystemInformation* GetSystemInformation(const Hash128& inputSystemHash) const;
    const GISystemAtlasInformation* GetAtlasInformation(const GISystemInformation* system) const;
    const GISystemAtlasInformation* GetAtlasInformation(const Hash128& inputSystemHash) const;
    // The first terrain entry whose first chunk's renderer is the one given; outputs untouched when none.
    bool GetTerrainChunksInformation(int32_t& firstSystemId, int32_t rendererInstanceID, int32_t* numChunksInX,
                                     int32_t* numChunksInY) const;
    // The terrain's first-chunk instance hash, else the renderer's own.
    Hash128 GetTerrainInstanceHash(int32_t rendererInstanceID) const;
    bool GetTerrainChunkCounts(int32_t& numChunksInX, int32_t& numChunksInY, const Hash128& inputSystemHash) const;
    // The scale-offset of the terrain's chunk whose system has the hash, inside the whole terrain.
    bool GetTerrainChunkST(Vector4f& scaleOffset, int32_t rendererInstanceID, const Hash128& inputSystemHash) const;
    int32_t FindSceneIndexRange(int32_t sceneHandle) const;

    // Every system's radiosity hash, in system order.
    void GetRadiositySystemHashes(dynamic_array<Hash128>& hashes) const;
    void GetProbesetHashes(dynamic_array<Hash128>& hashes) const;

    // One pair per distinct renderer, the lowest index of each, sorted by signed instance identifier.
    void BuildRendererLookup();
    // The one range {sceneHandle, 0, system count}, or none for a table without systems.
    void ResetSceneIndexRanges(int32_t sceneHandle);
    // Appends the other table's renderers, systems, atlases and terrain entries with their indices moved past ours,
    // under the range {sceneHandle, our system count, its system count}. Its probe sets and ranges are not taken.
    void Append(int32_t sceneHandle, const GISceneMapping& other);
    // Cuts range `rangeIndex` (from FindSceneIndexRange) out with its systems, renderer entries, atlases and
    // terrain entries; the shift of the atlas indices behind it, {-1, 0} when it was the last range.
    IndexShift RemoveSceneIndexRange(int32_t rangeIndex);
    // What of the invariants above a table breaks, "" when none: every stored index (a system's renderer run and
    // atlas, an entry's system, an atlas's and a terrain's first system and its chunks) lies inside the arrays it
    // indexes, and the systems' renderer runs follow each other over all renderer entries.
    EngineString FindBrokenInvariant() const;

    const dynamic_array<RendererLookupEntry>& GetRendererLookup() const { return m_RendererLookup; }

    static const char* GetTypeString() { return "GISceneMapping"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    dynamic_array<GIRendererInformation> m_Renderers{kMemDynamicArray};
    dynamic_array<GISystemInformation> m_Systems{kMemDynamicArray};
    dynamic_array<Hash128> m_Probesets{kMemDynamicArray};
    dynamic_array<SceneIndexRange> m_SceneRanges{kMemDynamicArray}; // counts systems; runtime only, never stored
    dynamic_array<GISystemAtlasInformation> m_SystemAtlases{kMemDynamicArray};
    dynamic_array<GITerrainChunksInformation> m_TerrainChunks{kMemDynamicArray};

private:
    const GITerrainChunksInformation* FindTerrainOfRenderer(int32_t rendererInstanceID) const;

    dynamic_array<RendererLookupEntry> m_RendererLookup{kMemDynamicArray};
};

// The same range operations on any list of ranges (the lightmap settings keep one over their lightmaps).
// The first range of the scene, or -1.
int32_t FindSceneIndexRange(const dynamic_array<SceneIndexRange>& ranges, int32_t sceneHandle);
// The list becomes the one range {sceneHandle, 0, count}; a count of 0 leaves it as it is.
void ResetSceneIndexRanges(int32_t sceneHandle, int32_t count, dynamic_array<SceneIndexRange>& ranges);
void AddSceneIndexRange(int32_t sceneHandle, int32_t firstIndex, int32_t count, dynamic_array<SceneIndexRange>& ranges);

// The entry's scale-offset for the renderer's realtime lightmap coordinates. A renderer drawn from a static batch
// already carries its own realtime scale-offset in its coordinates: that one is undone first.
Vector4f ComputeDynamicLightmapSTInSystem(const BaseRenderer* renderer, const GIRendererInformation& entry);
// Every loaded renderer that is not a persistent asset, in the order found, appended.
void FindSceneRenderers(dynamic_array<Renderer*>& renderers);
