// Off-mesh links: a pool of their own in the mesh, ends snapped onto the nearest polygons of the loaded
// tiles and joined to them by links from the mesh's link pool.
#include <cmath>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMeshInternal.h"

using namespace dtmesh;

namespace
{
// The count goes from 0xFFFFFFFF to 1, so a bump never produces 0.
void BumpChangeCount(dtNavMesh& mesh)
{
    mesh.changeCount = mesh.changeCount == 0xFFFFFFFFu ? 1 : mesh.changeCount + 1;
}

// The reference carries the slot's current salt, so it changes as soon as removal steps the salt.
// Anything that looks for links to this reference has to run before that.
dtNavRef RefOfSlot(const dtNavMesh& mesh, int32_t index)
{
    return dtOffMeshRef(static_cast<uint32_t>(index), mesh.offMeshLinks.records[index].salt);
}

// Removes the first link of the list at `head` that reaches target; returns its end byte, or -1.
int UnlinkFromList(dtNavMesh& mesh, int32_t* head, dtNavRef target)
{
    // Walks the places that hold an index, first the head and then each next field, so taking out
    // the first link needs no special case.
    for (int32_t* at = head; *at >= 0; at = &mesh.links.records[*at].next)
    {
        const int32_t index = *at;
        dtPolyLink& link = mesh.links.records[index];
        if (link.ref != target)
            continue;
        // The edge is read before the slot goes back to the pool, because the record is no longer
        // this link's afterwards.
        const int edge = link.edge;
        *at = link.next;
        ReturnToPool(mesh.links, index);
        return edge;
    }
    return -1;
}
} // namespace

namespace dtmesh
{
// Checks the kind, then the range, then the salt; the range check has to come before the record is
// touched. The pointer goes into the pool, so do not keep it across anything that adds a link.
dtOffMeshLink* OffMeshLinkByRef(dtNavMesh& mesh, dtNavRef ref)
{
    if (!dtIsOffMeshRef(ref))
        return nullptr;
    const uint32_t index = dtRefPolyIndex(ref);
    if (index >= static_cast<uint32_t>(mesh.offMeshLinks.capacity))
        return nullptr;
    dtOffMeshLink& link = mesh.offMeshLinks.records[index];
    return link.salt == dtRefSalt(ref) ? &link : nullptr;
}
} // namespace dtmesh

const dtOffMeshLink* offMeshLinkByRef(const dtNavMesh& mesh, dtNavRef ref)
{
    // The cast only lets both versions share one lookup, which writes nothing.
    return OffMeshLinkByRef(const_cast<dtNavMesh&>(mesh), ref);
}

dtNavRef addOffMeshLink(dtNavMesh& mesh, const dtOffMeshLinkParams& params)
{
    // Without tiles there is no polygon for either end, so no slot is taken.
    if (mesh.tileCount == 0)
        return 0;
    const int32_t index = TakeFromPool(mesh.offMeshLinks, kMaxOffMeshSlots);
    if (index < 0)
        return 0;
    dtOffMeshLink& link = mesh.offMeshLinks.records[index];
    // The salt outlives each use of the slot and is carried over the clearing. Losing it would
    // restart the count and let references to removed links match again.
    const uint32_t salt = link.salt;
    std::memset(static_cast<void*>(&link), 0, sizeof(link));
    link.salt = salt;
    // The slot joins the active list after the clearing, which would otherwise wipe its next
    // index.
    link.next = mesh.offMeshActiveHead;
    mesh.offMeshActiveHead = index;

    dtCopy(link.ends[0].position, params.start);
    dtCopy(link.ends[1].position, params.end);
    link.radius = params.radius;
    link.costModifier = params.costModifier;
    link.direction = params.direction;
    link.flags = params.flags;
    link.area = params.area;
    link.spare = params.spare;
    link.userId = params.userId;
    // An empty list is -1; the 0 left by the clearing would name link record 0.
    link.firstLink = -1;
    link.ends[0].polyRef = 0;
    link.ends[1].polyRef = 0;

    // A link whose ends find no polygon is still kept and its reference returned.
    // relinkOffMeshLinks tries the open ends again.
    connectOffMeshLink(mesh, index);
    BumpChangeCount(mesh);
    return RefOfSlot(mesh, index);
}

// Ends already joined are skipped, so calling this again only fills the open ones. The search
// limits are the mesh's linkRadius and linkHeight, not the link's own radius.
void connectOffMeshLink(dtNavMesh& mesh, int32_t index)
{
    const dtNavRef self = RefOfSlot(mesh, index);
    const float radius = mesh.params.linkRadius;
    const float height = mesh.params.linkHeight;
    const float extents[3] = {radius, height, radius};
    for (int end = 0; end < 2; ++end)
    {
        dtOffMeshLink& link = mesh.offMeshLinks.records[index];
        dtOffMeshLinkEnd& linkEnd = link.ends[end];
        if (linkEnd.polyRef != 0)
            continue;
        float nearest[3];
        const dtNavRef polyRef = findNearestPoly(mesh, linkEnd.position, extents, nearest);
        // The search area is a box but the limit is a circle: with radius 1, a point off by 0.8 in
        // both x and z fits the box, yet 0.64 + 0.64 = 1.28 is more than 1 and the end stays open.
        if (polyRef == 0 || dtDistSqr2D(linkEnd.position, nearest) > radius * radius ||
            std::fabs(linkEnd.position[1] - nearest[1]) > height)
            continue;
        int32_t* polyHead = LinkHeadOf(mesh, polyRef);
        if (polyHead == nullptr)
            continue;
        dtCopy(linkEnd.snapped, nearest);
        linkEnd.polyRef = polyRef;
        (void)PushLink(mesh, &link.firstLink, polyRef, static_cast<uint8_t>(end), kNavSideInternal, 0, 0);
        // The link's own list gets both ends, but the polygon at end 1 points back only when bit 0
        // of direction is set. A one-way link can therefore be entered from end 0 alone.
        if (end == 0 || (link.direction & 1) != 0)
            (void)PushLink(mesh, polyHead, self, static_cast<uint8_t>(end), kNavSideInternal, 0, 0);
    }
}

// Takes out the links on both sides but leaves each end's polyRef set, so connectOffMeshLink would
// skip those ends afterwards. That suits removal, where the slot is given up.
void disconnectOffMeshLink(dtNavMesh& mesh, int32_t index)
{
    const dtNavRef self = RefOfSlot(mesh, index);
    dtOffMeshLink& link = mesh.offMeshLinks.records[index];
    int32_t at = link.firstLink;
    while (at >= 0)
    {
        const int32_t next = mesh.links.records[at].next;
        // Each own link removes one link from its polygon, so two ends on the same polygon are
        // both cleared. For end 1 of a one-way link there is nothing to find and the call does
        // nothing.
        unlinkRef(mesh, mesh.links.records[at].ref, self);
        ReturnToPool(mesh.links, at);
        at = next;
    }
    link.firstLink = -1;
}

dtResult removeOffMeshLink(dtNavMesh& mesh, dtNavRef ref)
{
    if (OffMeshLinkByRef(mesh, ref) == nullptr)
        return ResultFailure | ResultInvalidParam;
    const int32_t index = static_cast<int32_t>(dtRefPolyIndex(ref));
    // A free slot's salt still matches the references that name it before it was first used: only an active
    // link is taken out, so a slot never reaches the free list twice.
    int32_t* at = &mesh.offMeshActiveHead;
    while (*at >= 0 && *at != index)
        at = &mesh.offMeshLinks.records[*at].next;
    if (*at != index)
        return ResultFailure | ResultInvalidParam;
    // Must come before the salt is stepped, since the polygons' links hold the reference with the
    // old salt.
    disconnectOffMeshLink(mesh, index);
    *at = mesh.offMeshLinks.records[index].next;
    dtOffMeshLink& link = mesh.offMeshLinks.records[index];
    // Salts wrap within the 16 bits a reference carries, so a reused slot's references always resolve.
    link.salt = dtNextSalt(link.salt);
    ReturnToPool(mesh.offMeshLinks, index);
    BumpChangeCount(mesh);
    return ResultSuccess;
}

// Retries each active link with at least one open end, whether it never found a polygon or lost it
// with its tile. The change count is left alone here.
void relinkOffMeshLinks(dtNavMesh& mesh)
{
    for (int32_t i = mesh.offMeshActiveHead; i >= 0; i = mesh.offMeshLinks.records[i].next)
    {
        const dtOffMeshLink& link = mesh.offMeshLinks.records[i];
        if (link.ends[0].polyRef == 0 || link.ends[1].polyRef == 0)
            connectOffMeshLink(mesh, i);
    }
}

// The tile must still carry the salt its references were made with, because ends are matched by
// slot and salt together.
void unlinkOffMeshLinksOfTile(dtNavMesh& mesh, const dtMeshTile& tile)
{
    const uint32_t tileIndex = static_cast<uint32_t>(TileIndex(mesh, tile));
    for (int32_t i = mesh.offMeshActiveHead; i >= 0; i = mesh.offMeshLinks.records[i].next)
    {
        const dtNavRef self = RefOfSlot(mesh, i);
        for (int end = 0; end < 2; ++end)
        {
            dtOffMeshLink& link = mesh.offMeshLinks.records[i];
            const dtNavRef polyRef = link.ends[end].polyRef;
            if (polyRef == 0 || dtRefTileIndex(polyRef) != tileIndex || dtRefSalt(polyRef) != (tile.salt & 0xFFFFu))
                continue;
            int32_t at = link.firstLink;
            while (at >= 0)
            {
                // The record is copied and the walk moved on first, because the calls below give
                // the slot back to the pool.
                const dtPolyLink current = mesh.links.records[at];
                at = current.next;
                // The edge byte holds the end number, so links of the other end, perhaps on
                // another tile, stay in place.
                if (current.edge != end)
                    continue;
                unlinkRef(mesh, self, current.ref);
                unlinkRef(mesh, current.ref, self);
            }
            // The tile's own unlinking may already have taken the link; the end is detached either way.
            mesh.offMeshLinks.records[i].ends[end].polyRef = 0;
        }
    }
}

// Removes one direction only; a full break takes a second call with the two references swapped. An
// owner that no longer resolves is ignored.
void unlinkRef(dtNavMesh& mesh, dtNavRef owner, dtNavRef target)
{
    if (dtIsOffMeshRef(owner))
    {
        dtOffMeshLink* link = OffMeshLinkByRef(mesh, owner);
        if (link == nullptr)
            return;
        const int end = UnlinkFromList(mesh, &link->firstLink, target);
        // In an off-mesh link's list the edge byte is the end number, and clearing polyRef opens
        // that end for a later connect. The -1 for a target not found falls outside both values.
        if (end == 0 || end == 1)
            link->ends[end].polyRef = 0;
        return;
    }
    if (int32_t* head = LinkHeadOf(mesh, owner))
        (void)UnlinkFromList(mesh, head, target);
}

dtResult setOffMeshCostModifier(dtNavMesh& mesh, dtNavRef ref, float value)
{
    dtOffMeshLink* link = OffMeshLinkByRef(mesh, ref);
    if (link == nullptr)
        return ResultFailure | ResultInvalidParam;
    // Any negative value is stored as -1, so -0.5 becomes -1 while 0 stays 0. NaN fails the
    // comparison and also becomes -1.
    link->costModifier = value >= 0.0f ? value : -1.0f;
    BumpChangeCount(mesh);
    return ResultSuccess;
}

dtResult setOffMeshFlags(dtNavMesh& mesh, dtNavRef ref, uint32_t flags)
{
    dtOffMeshLink* link = OffMeshLinkByRef(mesh, ref);
    if (link == nullptr)
        return ResultFailure | ResultInvalidParam;
    link->flags = flags;
    BumpChangeCount(mesh);
    return ResultSuccess;
}

// The output is written only on success and must not be null.
dtResult offMeshUserId(const dtNavMesh& mesh, dtNavRef ref, int32_t* outUserId)
{
    const dtOffMeshLink* link = offMeshLinkByRef(mesh, ref);
    if (link == nullptr)
        return ResultFailure | ResultInvalidParam;
    *outUserId = link->userId;
    return ResultSuccess;
}

// The polygon the path comes from decides the direction: if it is joined at end 1, the start is
// ends[1] and the end is ends[0]. The points are the positions given at creation, not the snapped
// ones.
dtResult offMeshEndPoints(const dtNavMesh& mesh, dtNavRef previousRef, dtNavRef linkRef, float* outStart, float* outEnd)
{
    const dtOffMeshLink* link = offMeshLinkByRef(mesh, linkRef);
    // With no end joined the list is empty, and -1 must not be used as an index.
    if (link == nullptr || link->firstLink < 0)
        return ResultFailure;
    for (const dtPolyLink* at = &mesh.links.records[link->firstLink]; at != nullptr; at = nextLink(mesh, *at))
    {
        if (at->ref != previousRef)
            continue;
        // The edge is used as an index into the two ends, so anything above 1 is turned down
        // first.
        if (at->edge > 1)
            return ResultFailure;
        const int from = at->edge;
        dtCopy(outStart, link->ends[from].position);
        dtCopy(outEnd, link->ends[1 - from].position);
        return ResultSuccess;
    }
    return ResultFailure;
}
