#include "Runtime/Navigation/NavMeshData.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
// Stored as its own record so the lists read element by element.
struct StoredTriangle
{
    HeightMeshTriangle triangle;

    static const char* GetTypeString() { return "HeightMeshTriangle"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        for (auto& corner : triangle.corners)
        {
            transfer.Transfer(corner[0], "x");
            transfer.Transfer(corner[1], "y");
            transfer.Transfer(corner[2], "z");
        }
    }
};

struct StoredLink
{
    NavMeshLinkEntry link{};

    static const char* GetTypeString() { return "OffMeshLinkData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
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

template <class TransferFunction, class Stored, class Plain>
void TransferList(TransferFunction& transfer, dynamic_array<Plain>& list, const char* name)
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
        list.clear();
        for (const Stored& element : stored)
        {
            if constexpr (std::is_same_v<Stored, StoredTriangle>)
                list.push_back(element.triangle);
            else
                list.push_back(element.link);
        }
    }
}
} // namespace

template <class TransferFunction> void NavMeshTileEntry::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(data, "m_MeshData");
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
    TransferList<TransferFunction, StoredTriangle>(transfer, heightData.heightMesh, "m_HeightMeshes");
    TransferList<TransferFunction, StoredTriangle>(transfer, heightData.placements, "m_HeightPlacements");
    TransferList<TransferFunction, StoredLink>(transfer, links, "m_OffMeshLinks");
    // Half a tile list would load blocks cut at any byte: a read cut short leaves data that loads nothing.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (ReadRanPastData(transfer))
            Clear();
    }
}

VANTO_IMPLEMENT_TRANSFERS(NavMeshData);

void NavMeshData::Clear()
{
    meshParams = dtMeshParams{};
    tiles.clear();
    heightData.heightMesh.clear_dealloc();
    heightData.placements.clear_dealloc();
    links.clear_dealloc();
}

VANTO_REGISTER_CLASS(NavMeshData, NavMeshData);
