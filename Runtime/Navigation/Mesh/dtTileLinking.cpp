// The links of a tile: between its own polygons, and across its border to the tiles around it.
#include <cmath>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMeshInternal.h"

namespace dtmesh
{
namespace
{
// Arrays of ProfilePair have this length, so a profile must be cut to it before it is projected.
constexpr int kMaxProfilePoints = 16;
constexpr int kMaxProfileCandidates = 64;
// One edge links to at most this many polygons of a neighbouring tile; further matches are
// dropped.
constexpr int kMaxBorderMatches = 4;

// The two arrays run in parallel, sorted by t, the fraction of the way along the edge. The edge's
// own vertices stay at the first and last places.
struct Profile
{
    float points[kMaxProfileCandidates][3];
    float t[kMaxProfileCandidates];
    int count = 0;
};

// The along-edge coordinate and the height of a profile point.
struct ProfilePair
{
    float u;
    float height;
};

const float* PolyVertex(const dtMeshTile& tile, const dtNavPoly& poly, int j)
{
    return &tile.verts[poly.verts[j] * 3];
}

// The edge's points in order along it: its vertices and the detail vertices lying on it, at most maxPoints
// (the interior points that bend the line least go first).
void borderProfile(const dtMeshTile& tile, int polyIndex, int edge, int maxPoints, Profile& profile)
{
    const dtNavPoly& poly = tile.polys[polyIndex];
    const float* v0 = PolyVertex(tile, poly, edge);
    // The modulo closes the outline: the last edge runs back to vertex 0.
    const float* v1 = PolyVertex(tile, poly, (edge + 1) % poly.vertCount);
    dtCopy(profile.points[0], v0);
    profile.t[0] = 0.0f;
    dtCopy(profile.points[1], v1);
    profile.t[1] = 1.0f;
    profile.count = 2;

    if (tile.header->detailSubMeshCount > 0)
    {
        const dtDetailSubMesh& sub = tile.detailSubMeshes[polyIndex];
        const float edgeLength = std::sqrt(dtDistSqr2D(v0, v1));
        for (uint32_t i = 0; i < sub.vertCount && profile.count < kMaxProfileCandidates; ++i)
        {
            const float* v = &tile.detailVerts[(sub.vertBase + i) * 3];
            float unused;
            // The distance ignores height and must be below 0.01 units, so a detail vertex above
            // or below the straight edge still counts; those are the ones that shape the profile.
            if (segmentDistSqr2D(v, v0, v1, unused) >= 0.0001f)
                continue;
            const float t = edgeLength > 0.0f ? std::sqrt(dtDistSqr2D(v0, v)) / edgeLength : 0.0f;
            // Points practically on an end would duplicate the edge's vertices. This also drops
            // everything on a zero-length edge, whose t is set to 0.
            if (t < 0.0001f || t > 0.9999f)
                continue;
            // Detail vertices come in no particular order, so each is inserted at its place: 0.5
            // and then 0.25 give 0, 0.25, 0.5, 1.
            int at = 0;
            while (at < profile.count && profile.t[at] < t)
                ++at;
            for (int k = profile.count; k > at; --k)
            {
                dtCopy(profile.points[k], profile.points[k - 1]);
                profile.t[k] = profile.t[k - 1];
            }
            dtCopy(profile.points[at], v);
            profile.t[at] = t;
            ++profile.count;
        }
    }
    // One point goes per pass, and the distances are measured again each time because a removal
    // gives its neighbours a new line to be compared with. The search skips both ends, so they
    // survive as long as maxPoints is at least 2.
    while (profile.count > maxPoints)
    {
        int weakest = 1;
        float weakestDistance = kNavFloatMax;
        for (int k = 1; k < profile.count - 1; ++k)
        {
            float unused;
            const float d = segmentDistSqr3D(profile.points[k], profile.points[k - 1], profile.points[k + 1], unused);
            if (d < weakestDistance)
            {
                weakestDistance = d;
                weakest = k;
            }
        }
        for (int k = weakest; k < profile.count - 1; ++k)
        {
            dtCopy(profile.points[k], profile.points[k + 1]);
            profile.t[k] = profile.t[k + 1];
        }
        --profile.count;
    }
}

// Sides 0 and 4 run along z, sides 2 and 6 along x; diagonal sides have no axis.
int AlongAxis(int side)
{
    if (side == 0 || side == 4)
        return 2;
    if (side == 2 || side == 6)
        return 0;
    return -1;
}
int AcrossAxis(int side)
{
    const int along = AlongAxis(side);
    return along < 0 ? -1 : 2 - along;
}

// Writes profile.count pairs, so the caller's array must be that long.
int projectProfile(const Profile& profile, int side, ProfilePair* pairs)
{
    const int axis = AlongAxis(side);
    if (axis < 0)
    {
        for (int k = 0; k < profile.count; ++k)
            pairs[k] = {0.0f, 0.0f};
        return profile.count;
    }
    // Edges that face each other across a border may run in opposite directions. Reversing a
    // falling one makes u rise in both, which the overlap test needs: an edge from z = 7 to z = 3
    // is read as 3 to 7.
    const bool ascending = profile.points[0][axis] < profile.points[profile.count - 1][axis];
    for (int k = 0; k < profile.count; ++k)
    {
        const float* p = profile.points[ascending ? k : profile.count - 1 - k];
        pairs[k] = {p[axis], p[1]};
    }
    return profile.count;
}

float HeightAt(const ProfilePair& a, const ProfilePair& b, float u)
{
    // A piece without extent along the edge has no slope to follow, and dividing by du would fail,
    // so its first height stands for it.
    const float du = b.u - a.u;
    if (du == 0.0f)
        return a.height;
    return a.height + (b.height - a.height) * ((u - a.u) / du);
}

float AcrossCoordinate(const float* p, int side)
{
    const int axis = AcrossAxis(side);
    return axis < 0 ? 0.0f : p[axis];
}

// The target's polygons whose border edges on `side` meet the source profile, each with the range of the
// along-edge coordinate they share.
int matchBorderPolys(const dtNavMesh& mesh, const Profile& source, const dtMeshTile& target, int side, dtNavRef* refs,
                     float (*ranges)[2], int capacity)
{
    ProfilePair sourcePairs[kMaxProfilePoints];
    // Relies on the source profile having at most kMaxProfilePoints points, as LinkExternal makes
    // it.
    const int sourceCount = projectProfile(source, side, sourcePairs);
    const float c = AcrossCoordinate(source.points[0], side);
    const float climbSqr = mesh.params.linkClimb * mesh.params.linkClimb;
    const dtNavRef base = tileRef(mesh, target);
    int matches = 0;
    for (int32_t p = 0; p < target.header->polyCount; ++p)
    {
        const dtNavPoly& poly = target.polys[p];
        // Ends all the inner loops at the first fitting piece, so a target polygon is reported at
        // most once for a source edge.
        bool matched = false;
        for (int j = 0; j < poly.vertCount && !matched; ++j)
        {
            // Here side is the target's own side, which LinkExternal has already turned to the
            // opposite of the source edge's.
            if (poly.neis[j] != (kNavEdgeOnTileBorder | side))
                continue;
            // Both edges must lie on the same border line, to within 0.01 units.
            if (std::fabs(AcrossCoordinate(PolyVertex(target, poly, j), side) - c) > 0.01f)
                continue;
            Profile targetProfile;
            borderProfile(target, p, j, kMaxProfilePoints, targetProfile);
            ProfilePair targetPairs[kMaxProfilePoints];
            const int targetCount = projectProfile(targetProfile, side, targetPairs);
            for (int a = 0; a + 1 < sourceCount && !matched; ++a)
            {
                for (int b = 0; b + 1 < targetCount && !matched; ++b)
                {
                    const ProfilePair& a0 = sourcePairs[a];
                    const ProfilePair& a1 = sourcePairs[a + 1];
                    const ProfilePair& b0 = targetPairs[b];
                    const ProfilePair& b1 = targetPairs[b + 1];
                    // Each piece is shortened by 0.01 at both ends so that edges meeting only at a
                    // point do not match: 3 to 5 against 5 to 7 gives lo = 5.01 and hi = 4.99.
                    const float lo = std::fmax(a0.u + 0.01f, b0.u + 0.01f);
                    const float hi = std::fmin(a1.u - 0.01f, b1.u - 0.01f);
                    // Written as a negation so that a NaN coordinate is skipped too.
                    if (!(lo <= hi))
                        continue;
                    const float dlo = HeightAt(b0, b1, lo) - HeightAt(a0, a1, lo);
                    const float dhi = HeightAt(b0, b1, hi) - HeightAt(a0, a1, hi);
                    // Passes when the height gap is within the climb limit at either end of the
                    // shared stretch, or when it changes sign between them, which means that the
                    // two lines cross.
                    if (!(dlo * dhi < 0.0f || dhi * dhi <= climbSqr || dlo * dlo <= climbSqr))
                        continue;
                    matched = true;
                    if (matches < capacity)
                    {
                        refs[matches] = base | static_cast<dtNavRef>(p);
                        // The range spans the whole profiles, not just the pieces that matched,
                        // and is not shortened: 3 to 7 against 0 to 5 gives 3 to 5.
                        ranges[matches][0] = std::fmax(sourcePairs[0].u, targetPairs[0].u);
                        ranges[matches][1] = std::fmin(sourcePairs[sourceCount - 1].u, targetPairs[targetCount - 1].u);
                        ++matches;
                    }
                }
            }
        }
    }
    return matches;
}

// Maps 0 to 1 onto 0 to 255, rounding down, so 0.5 becomes 127. Clamping comes first because
// converting a float outside the byte's range is undefined.
uint8_t EdgeFraction(float t)
{
    // NaN from a zero-length edge counts as its start.
    t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    return static_cast<uint8_t>(t * 255.0f);
}
} // namespace

// Creates the tile's list heads, so it has to run before LinkExternal, which does nothing for a
// tile without them. If the allocation fails they stay null, and UnlinkTile returns early as well.
void LinkInternal(dtNavMesh& mesh, dtMeshTile& tile)
{
    const int32_t polyCount = tile.header->polyCount;
    // A tile without polygons still gets one entry, which keeps null as the sign of a failed
    // allocation.
    tile.linkHeads = static_cast<int32_t*>(navAlloc(sizeof(int32_t) * size_t(polyCount > 0 ? polyCount : 1)));
    if (tile.linkHeads == nullptr)
        return;
    // A head of -1 is an empty list; the heads must be set before the first link is pushed onto
    // them.
    for (int32_t p = 0; p < polyCount; ++p)
        tile.linkHeads[p] = -1;
    const dtNavRef base = tileRef(mesh, tile);
    for (int32_t p = 0; p < polyCount; ++p)
    {
        const dtNavPoly& poly = tile.polys[p];
        for (int j = poly.vertCount - 1; j >= 0; --j)
        {
            // A code of 3 leads to polygon 2. Border codes are left to LinkExternal.
            const uint16_t code = poly.neis[j];
            if (code == 0 || (code & kNavEdgeOnTileBorder) != 0)
                continue;
            (void)PushLink(mesh, &tile.linkHeads[p], base | static_cast<dtNavRef>(code - 1), static_cast<uint8_t>(j),
                           kNavSideInternal, 0, 0);
        }
    }
}

// Adds links in one direction only, from tile to target; the way back takes a second call with the
// two exchanged. A negative side considers the border edges of every side.
void LinkExternal(dtNavMesh& mesh, dtMeshTile& tile, const dtMeshTile& target, int side)
{
    // Tiles of different surfaces are not joined, even where their borders meet.
    if (tile.header == nullptr || target.header == nullptr || tile.surfaceId != target.surfaceId ||
        tile.linkHeads == nullptr)
        return;
    for (int32_t p = 0; p < tile.header->polyCount; ++p)
    {
        const dtNavPoly& poly = tile.polys[p];
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const uint16_t code = poly.neis[j];
            if ((code & kNavEdgeOnTileBorder) == 0 || (side >= 0 && (code & 0xFF) != side))
                continue;
            // The low byte of a border code is the side: 0x8004 gives 4, and the target is then
            // searched for edges on side 0.
            const int edgeSide = code & 0xFF;
            Profile profile;
            borderProfile(tile, p, j, kMaxProfilePoints, profile);
            dtNavRef matches[kMaxBorderMatches];
            float ranges[kMaxBorderMatches][2];
            const int count =
                matchBorderPolys(mesh, profile, target, dtOppositeSide(edgeSide), matches, ranges, kMaxBorderMatches);
            const int axis = AlongAxis(edgeSide);
            const float* v0 = PolyVertex(tile, poly, j);
            const float* v1 = PolyVertex(tile, poly, (j + 1) % poly.vertCount);
            for (int m = 0; m < count; ++m)
            {
                uint8_t bmin = 0, bmax = 0;
                if (axis >= 0)
                {
                    // Fractions run from v0 to v1, and the span is negative when the coordinate
                    // falls that way, so the two are ordered afterwards. With v0 at 7, v1 at 3 and
                    // a range of 3 to 5 they are 1 and 0.5, stored as 127 and 255.
                    const float span = v1[axis] - v0[axis];
                    const float t0 = (ranges[m][0] - v0[axis]) / span;
                    const float t1 = (ranges[m][1] - v0[axis]) / span;
                    bmin = EdgeFraction(std::fmin(t0, t1));
                    bmax = EdgeFraction(std::fmax(t0, t1));
                }
                (void)PushLink(mesh, &tile.linkHeads[p], matches[m], static_cast<uint8_t>(j),
                               static_cast<uint8_t>(edgeSide), bmin, bmax);
            }
        }
    }
}

// Takes the links apart from both ends: for each one, the polygon it reaches is made to drop its
// links to this polygon before the record goes back to the pool.
void UnlinkTile(dtNavMesh& mesh, dtMeshTile& tile)
{
    if (tile.linkHeads == nullptr)
        return;
    const dtNavRef base = tileRef(mesh, tile);
    for (int32_t p = 0; p < tile.header->polyCount; ++p)
    {
        const dtNavRef self = base | static_cast<dtNavRef>(p);
        int32_t index = tile.linkHeads[p];
        while (index >= 0)
        {
            const dtNavRef reached = mesh.links.records[index].ref;
            // Read before the record is returned, because its contents cannot be relied on once
            // the pool has it back.
            const int32_t next = mesh.links.records[index].next;
            // A link from a polygon to itself is skipped, since unlinkRef would then work on the
            // very list being walked.
            if (reached != self)
                unlinkRef(mesh, reached, self);
            ReturnToPool(mesh.links, index);
            index = next;
        }
        // Leaves an empty list, so a second call finds nothing to return to the pool. The array of
        // heads itself is kept.
        tile.linkHeads[p] = -1;
    }
}
} // namespace dtmesh
