/*
 * Turns a render mesh into collision data for the physics kit, either as a live kit mesh or as
 * bytes to store. Both entry points set the cooking parameters for one cook and pass through
 * CookCollisionMesh, which extracts and welds the geometry, applies the scale transform if there
 * is one, and writes the cooked result to a stream. The kit's cooking object is shared, so its
 * parameters are changed only within a scope that restores them. Meshes that can't be used are
 * refused with an error tied to the mesh, except an empty mesh, which fails silently.
 */
#include "Runtime/Physics/CollisionMeshCooking.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/WeldVertices.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/TriStripper.h"
#include "Runtime/ObjectUtility/ObjectDescription.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Physics.h"

namespace
{
// A bit of transformType, tested with a mask, so it can be set along with others.
constexpr int32_t kOddNegativeScale = 4;
constexpr uint16_t kCookingVertexLimit = 256;

const char* CollisionTopologyName(int32_t topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles:
        return "Triangles";
    case kPrimitiveTriangleStrip:
        return "TriangleStrip";
    case kPrimitiveQuads:
        return "Quads";
    case kPrimitiveLines:
        return "Lines";
    case kPrimitiveLineStrip:
        return "LineStrip";
    case kPrimitivePoints:
        return "Points";
    default:
        return "Unknown type";
    }
}

void ReportCollisionRefusal(const Mesh& mesh, const EngineString& message)
{
    const EngineString text = message + " " + CollisionMeshDescription(mesh);
    ErrorStringObject(text.c_str(), mesh.GetInstanceID());
}

// An exponent of all ones marks both infinities and NaN. Infinity is 0x7F800000 and matches, while
// 1.0 is 0x3F800000 and does not. Testing the bits keeps the answer right even where the compiler
// assumes finite arithmetic, and memcpy reads them without breaking aliasing rules.
bool IsNonFinite(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) == 0x7F800000u;
}

// Adds the sub-mesh's triangles after those already gathered, as a plain list of 16-bit indices.
// On false the list may still hold earlier sub-meshes, so the caller must drop it.
bool AppendSubMeshTriangles(const Mesh& mesh, uint32_t index, dynamic_array<uint16_t>& triangles)
{
    const SubMesh& subMesh = mesh.GetSubMesh(index);
    const uint16_t* indices = mesh.GetSubMeshIndexData(index);
    if (indices == nullptr)
    {
        ReportCollisionRefusal(mesh, Format("Failed getting triangles. Submesh %u has no indices.", index));
        return false;
    }
    const int count = static_cast<int>(subMesh.indexCount);
    if (subMesh.topology == kPrimitiveTriangles)
    {
        // The old size is kept as an offset, not a pointer, because resizing may move the array.
        const size_t first = triangles.size();
        triangles.resize_uninitialized(first + static_cast<size_t>(count));
        std::memcpy(triangles.data() + first, indices, static_cast<size_t>(count) * sizeof(uint16_t));
        return true;
    }
    if (subMesh.topology == kPrimitiveTriangleStrip)
    {
        // The count sizes the space that Destripify fills, three indices to a triangle: 4
        // triangles take 12 entries.
        const int stripTriangles = CountTrianglesInStrip(indices, count);
        const size_t first = triangles.size();
        triangles.resize_uninitialized(first + static_cast<size_t>(stripTriangles) * 3);
        Destripify(indices, count, triangles.data() + first, stripTriangles * 3);
        return true;
    }
    EngineString message =
        Format("Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use "
               "either \"%s\" or \"%s\".",
               index, CollisionTopologyName(subMesh.topology), "TriangleStrip", "Triangles");
    if (subMesh.topology == kPrimitiveQuads)
        message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
    ReportCollisionRefusal(mesh, message);
    return false;
}

// Changes the cooking parameters for one cook and puts the old ones back on every path.
class ScopedCookingParams
{
public:
    explicit ScopedCookingParams(physkit::Cooking& cooking) : m_Cooking(cooking), m_Kept(cooking.GetParams()) {}
    ~ScopedCookingParams() { m_Cooking.SetParams(m_Kept); }
    // A copy would put the old parameters back a second time, possibly over newer ones.
    ScopedCookingParams(const ScopedCookingParams&) = delete;
    ScopedCookingParams& operator=(const ScopedCookingParams&) = delete;
    physkit::CookingParams Copy() const { return m_Kept; }

private:
    physkit::Cooking& m_Cooking;
    physkit::CookingParams m_Kept;
};
} // namespace

EngineString CollisionMeshDescription(const Mesh& mesh)
{
    EngineString text;
    if (const int32_t owner = mesh.GetInstantiationOwner(); owner != 0)
        text = GetHierarchyPathDescription(FindObjectInRegistry(owner));
    text += ", Mesh asset path \"\" Mesh name \"";
    text += mesh.GetName();
    text += "\"";
    return text;
}

// On success the vertices are welded, so there may be fewer than the mesh has; later steps must
// take the count from the array. On false the output arrays may be partly filled.
bool ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles,
                          dynamic_array<int>& remap)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.HasChannel(kVertexChannelPosition) || mesh.GetVertexData().GetDataPtr() == nullptr)
    {
        ReportCollisionRefusal(mesh,
                               EngineString("CollisionMeshData couldn't be created because the mesh has been marked as "
                                            "non-accessible."));
        return false;
    }
    vertices.resize_uninitialized(vertexCount);
    mesh.GetVertices(vertices.data());
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const Vector3f& v = vertices[i];
        if (IsNonFinite(v.x) || IsNonFinite(v.y) || IsNonFinite(v.z))
        {
            ReportCollisionRefusal(mesh, Format("Failed extracting collision mesh because vertex at index %i "
                                                "contains a non-finite value (%f, %f, %f).",
                                                static_cast<int>(i), v.x, v.y, v.z));
            return false;
        }
    }
    // The sub-meshes are appended, so anything left from an earlier use has to go first.
    triangles.clear();
    for (uint32_t subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
        if (!AppendSubMeshTriangles(mesh, subMesh, triangles))
            return false;
    // Welding waits until every sub-mesh is in, because the indices must be brought into line with
    // the merged vertices in one go.
    WeldVertices(vertices, nullptr, triangles, remap);
    return true;
}

bool CookCollisionMesh(const Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, int32_t transformType,
                       physkit::OutputStream& stream)
{
    physkit::Cooking* cooking = GetPhysicsSDK().cooking;
    if (cooking == nullptr)
        return false;
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    dynamic_array<int> remap(kMemTempAlloc);
    if (!ExtractCollisionData(mesh, vertices, triangles, remap))
        return false;
    // Type 0 means there is nothing to apply, and the matrix is ignored. Otherwise the points are
    // transformed in place, after welding.
    if (transformType != 0)
        TransformPoints3x4(transform, vertices.data(), sizeof(Vector3f), vertices.data(), sizeof(Vector3f),
                           static_cast<int>(vertices.size()));
    // The descriptors only point into the local arrays, which must therefore stay unchanged until
    // the cook call returns.
    const physkit::BoundedData points{static_cast<uint32_t>(vertices.size()), sizeof(Vector3f), vertices.data()};
    if (!convex)
    {
        physkit::TriangleMeshDesc desc;
        desc.points = points;
        // Each triangle is three 16-bit indices, a stride of 6 bytes: 36 indices make 12
        // triangles.
        desc.triangles = {static_cast<uint32_t>(triangles.size() / 3), 3 * sizeof(uint16_t), triangles.data()};
        desc.flags = physkit::kMesh16BitIndices;
        // An odd number of negative scale axes mirrors the mesh and reverses its winding; flipping
        // the normals makes the faces point outward again.
        if ((transformType & kOddNegativeScale) != 0)
            desc.flags |= physkit::kMeshFlipNormals;
        desc.convexEdgeThreshold = 0.001f;
        return cooking->CookTriangleMesh(desc, stream);
    }
    // Only the points are handed over and the kit computes the hull. The triangles were still
    // extracted, so an unsupported topology refuses a convex mesh too.
    physkit::ConvexMeshDesc desc;
    desc.points = points;
    desc.flags =
        inflate ? (physkit::kConvexComputeConvex | physkit::kConvexInflateConvex) : physkit::kConvexComputeConvex;
    desc.vertexLimit = kCookingVertexLimit;
    if (cooking->CookConvexMesh(desc, stream))
        return true;
    const EngineString message = Format(
        "Failed to create Convex Mesh from source mesh \"%s\". Source mesh is likely have too many smooth surface "
        "regions. Please reduce the surface smoothness of the source mesh. Alternatively turn on Inflate Mesh and "
        "increase the Skin Width sufficiently for this mesh.",
        mesh.GetName());
    ErrorStringObject(message.c_str(), mesh.GetInstanceID());
    return false;
}

// The result is a convex or a triangle mesh according to `convex`, so the caller must cast it by
// the same flag. Null means that the kit isn't running or the cook failed.
void* CreateCollisionMesh(const Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform,
                          int32_t transformType, float skinWidth)
{
    physkit::Physics* physics = GetPhysicsObject();
    physkit::Cooking* cooking = GetPhysicsSDK().cooking;
    if (physics == nullptr || cooking == nullptr)
        return nullptr;
    MemoryStream stream(nullptr, 0);
    // The old parameters must be captured before SetParams below; they return on every exit, after
    // the mesh has been created.
    const ScopedCookingParams kept(*cooking);
    physkit::CookingParams params = kept.Copy();
    params.skinWidth = skinWidth;
    cooking->SetParams(params);
    if (!CookCollisionMesh(mesh, convex, inflate, transform, transformType, stream))
        return nullptr;
    if (convex)
        return physics->CreateConvexMesh(stream);
    return physics->CreateTriangleMesh(stream);
}

// Cooks the mesh unscaled, with the identity matrix and type 0. An empty `out` is the sign of
// failure, as nothing is returned. The skin width stays as the cooking object had it.
void CookCollisionMeshToBytes(const Mesh& mesh, bool convex, bool inflate, bool platformSwitch,
                              dynamic_array<uint8_t>& out)
{
    physkit::Cooking* cooking = GetPhysicsSDK().cooking;
    if (cooking == nullptr)
    {
        out.clear();
        return;
    }
    const ScopedCookingParams kept(*cooking);
    physkit::CookingParams params = kept.Copy();
    params.targetPlatform = platformSwitch ? 2 : 0;
    cooking->SetParams(params);
    MemoryStream stream(nullptr, 0);
    if (!CookCollisionMesh(mesh, convex, inflate, Matrix4x4f::identity, 0, stream))
    {
        out.clear();
        out.shrink_to_fit();
        return;
    }
    // The bytes are copied out because the stream's buffer doesn't outlast this function.
    out.resize_uninitialized(stream.GetLength());
    std::memcpy(out.data(), stream.GetData(), stream.GetLength());
}
