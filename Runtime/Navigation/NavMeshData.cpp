/*
 * Moves baked navigation data between a NavMeshData object and its stored form, one Transfer
 * template serving both reading and writing. NavMeshData::Transfer sends its fields in stream
 * order and hands each nested element to that element's own Transfer. Height nodes and links pass
 * through wrapper records built by TransferList, because the plain structs have no Transfer of
 * their own. When a read runs past its data, Clear empties the object, so callers see either a
 * complete set or none.
 */
#include "Runtime/Navigation/NavMeshData.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
// PPtr needs a class type, and this names one by its string, so the reference can be stored
// without including the terrain class. The array has to be a named constant because it serves as a
// template argument.
constexpr char kTerrainDataClassName[] = "TerrainData";
using TerrainDataReference = PPtr<ClassNamed<kTerrainDataClassName>>;

// Stored as its own record so the nodes read slot by slot.
struct StoredBVNode
{
    HeightMeshBVNode node{};

    static const char* GetTypeString() { return "HeightMeshBVNode"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The two corners go as six separate floats followed by the two integers. This sequence is
        // the stored layout, so reordering the calls changes the format.
        transfer.Transfer(node.min[0], "min.x");
        transfer.Transfer(node.min[1], "min.y");
        transfer.Transfer(node.min[2], "min.z");
        transfer.Transfer(node.max[0], "max.x");
        transfer.Transfer(node.max[1], "max.y");
        transfer.Transfer(node.max[2], "max.z");
        transfer.Transfer(node.index, "i");
        transfer.Transfer(node.count, "n");
    }
};

struct StoredLink
{
    NavMeshLinkEntry link{};

    static const char* GetTypeString() { return "OffMeshLinkData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // All three coordinates share one field name, so only their order tells x, y and z apart.
        for (int k = 0; k < 3; ++k)
            transfer.Transfer(link.start[k], "m_Start");
        for (int k = 0; k < 3; ++k)
            transfer.Transfer(link.end[k], "m_End");
        transfer.Transfer(link.radius, "m_Radius");
        transfer.Transfer(link.linkType, "m_LinkType");
        transfer.Transfer(link.area, "m_Area");
        transfer.Transfer(link.direction, "m_LinkDirection");
    }
};

// Writing copies the list into wrappers before the transfer; reading replaces the list with the
// unwrapped elements after it. The array transfer between the two steps is the same call for both
// directions.
template <class TransferFunction, class Stored, class Plain, size_t Align>
void TransferList(TransferFunction& transfer, dynamic_array<Plain, Align>& list, const char* name)
{
    std::vector<Stored> stored;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const Plain& element : list)
            stored.push_back(Stored{element});
    }
    transfer.TransferSTLStyleArray(stored, name);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // Whatever the list held before a read is dropped, so reading twice into one object does
        // not append.
        list.clear();
        for (const Stored& element : stored)
        {
            // The wrapper type decides which member is unwrapped: a further wrapper needs a branch
            // here unless its member is also called link.
            if constexpr (std::is_same_v<Stored, StoredBVNode>)
                list.push_back(element.node);
            else
                list.push_back(element.link);
        }
    }
}
} // namespace

template <class TransferFunction> void HeightMeshTile::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(vertices, "m_Vertices");
    transfer.TransferSTLStyleArray(indices, "m_Indices");
    TransferList<TransferFunction, StoredBVNode>(transfer, nodes, "m_Nodes");
    transfer.Transfer(boundsCentre, "m_Bounds.m_Center");
    transfer.Transfer(boundsExtents, "m_Bounds.m_Extent");
}

template <class TransferFunction> void HeightMeshTerrain::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    // The field holds a bare instance ID, while the stream holds an object reference. Wrapping it
    // and taking the ID back works both ways: a write returns the ID it started from, a read takes
    // the resolved one.
    TerrainDataReference data(terrainDataInstanceID);
    transfer.Transfer(data, "terrainData");
    terrainDataInstanceID = data.GetInstanceID();
}

template <class TransferFunction> void NavMeshTileEntry::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(data, "m_MeshData");
    // A block may have any byte length, so the stream is brought back to its alignment before the
    // next entry. Reader and writer both do this, or every later field would shift.
    transfer.Align();
}

const TypeRecord* NavMeshData::GetType() const
{
    return &TypeOf::NavMeshData;
}

template <class TransferFunction> void NavMeshData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(meshParams.tileSize, "m_TileSize");
    transfer.Transfer(meshParams.clearanceHeight, "m_ClearanceHeight");
    transfer.Transfer(meshParams.linkRadius, "m_LinkRadius");
    transfer.Transfer(meshParams.linkHeight, "m_LinkHeight");
    transfer.Transfer(meshParams.linkClimb, "m_LinkClimb");
    transfer.TransferSTLStyleArray(tiles, "m_NavMeshTiles");
    transfer.TransferSTLStyleArray(heightMesh, "m_HeightMeshes");
    transfer.TransferSTLStyleArray(heightTerrains, "m_Heightmaps");
    TransferList<TransferFunction, StoredLink>(transfer, links, "m_OffMeshLinks");
    // Half a tile list would load blocks cut at any byte: a read cut short leaves data that loads nothing.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (ReadRanPastData(transfer))
            Clear();
    }
}

VANTO_IMPLEMENT_TRANSFERS(NavMeshData);

// Resets what Transfer reads apart from the NamedObject part, so the object keeps its name. With
// no tiles left, LoadData on a manager without a mesh returns 0 and reports nothing.
void NavMeshData::Clear()
{
    meshParams = dtMeshParams{};
    tiles.clear();
    heightMesh.clear();
    heightTerrains.clear_dealloc();
    links.clear_dealloc();
}

VANTO_REGISTER_CLASS(NavMeshData, NavMeshData);
