#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace meshbindtests
{
class ManagedMeshObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedMeshObject)
public:
    void* cachedPtr = nullptr;
};
class ManagedMesh : public ManagedMeshObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedMesh)
};
} // namespace meshbindtests

using meshbindtests::ManagedMesh;
using meshbindtests::ManagedMeshObject;

SCRIPTRT_CLASS(ManagedMeshObject, "MeshBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &ManagedMeshObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedMesh, "MeshBindingsTests.dll", "VantoEngine", "Mesh", ManagedMeshObject) {}

namespace
{
using scriptingtests::Raised;

template <class Signature> Signature* MeshNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

struct MeshBindingCombineRecord
{
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    float transform[16];
};

class MeshBindingsTest : public MeshDeviceTest
{
protected:
    void SetUp() override
    {
        MeshDeviceTest::SetUp();
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("MeshBindingsTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, ManagedMeshObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Mesh, ManagedMesh::StaticClass());
        RegisterAllInternalCalls();
    }
    void TearDown() override
    {
        MeshDeviceTest::TearDown();
        ClearLoadedScriptingAssemblies();
    }
    Mesh& MakeTriangleMesh(const char* name)
    {
        Mesh& mesh = MakeMesh();
        mesh.SetName(name);
        const Vector3f positions[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
        mesh.SetVertices(positions, 3);
        const uint32_t indices[3] = {0, 1, 2};
        mesh.SetIndices(indices, 3, 0, kPrimitiveTriangles, true);
        return mesh;
    }
    static ScriptingObject* Wrap(Mesh& mesh) { return GetOrCreateScriptingWrapper(&mesh); }
};
} // namespace

TEST_F(MeshBindingsTest, AccessorsReachTheMesh)
{
    Mesh& mesh = MakeTriangleMesh("tri");
    ScriptingObject* self = Wrap(mesh);
    EXPECT_TRUE(MeshNative<bool(ScriptingObject*)>("VantoEngine.Mesh::get_canAccess")(self));
    EXPECT_EQ(3, MeshNative<int32_t(ScriptingObject*)>("VantoEngine.Mesh::get_vertexCount")(self));
    EXPECT_EQ(1, MeshNative<int32_t(ScriptingObject*)>("VantoEngine.Mesh::get_subMeshCount")(self));
    auto hasChannel = MeshNative<bool(ScriptingObject*, int32_t)>("VantoEngine.Mesh::HasChannel");
    EXPECT_TRUE(hasChannel(self, kVertexChannelPosition));
    EXPECT_FALSE(hasChannel(self, kVertexChannelNormal));
    EXPECT_FALSE(hasChannel(self, -1));

    const AABB bounds(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    MeshNative<void(ScriptingObject*, const AABB*)>("VantoEngine.Mesh::INTERNAL_set_bounds")(self, &bounds);
    AABB read;
    MeshNative<void(ScriptingObject*, AABB*)>("VantoEngine.Mesh::INTERNAL_get_bounds")(self, &read);
    EXPECT_EQ(bounds.m_Center, read.m_Center);
    EXPECT_EQ(bounds.m_Extent, read.m_Extent);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::RecalculateBounds")(self);
    EXPECT_FLOAT_EQ(0.5f, mesh.GetBounds().m_Center.x);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::RecalculateNormals")(self);
    EXPECT_TRUE(mesh.HasChannel(kVertexChannelNormal));

    MeshNative<void(ScriptingObject*, bool)>("VantoEngine.Mesh::Clear")(self, false);
    EXPECT_EQ(0u, mesh.GetVertexCount());

    EXPECT_EQ("System.NullReferenceException: ",
              Raised([] { MeshNative<int32_t(ScriptingObject*)>("VantoEngine.Mesh::get_vertexCount")(nullptr); }));
}

TEST_F(MeshBindingsTest, ANonReadableMeshIsLeftAloneWithTheMessages)
{
    Mesh& mesh = MakeTriangleMesh("locked");
    mesh.UploadAndReleaseCpuData(true);
    const uint32_t flags = mesh.GetFlags();
    ScriptingObject* self = Wrap(mesh);
    EXPECT_FALSE(MeshNative<bool(ScriptingObject*)>("VantoEngine.Mesh::get_canAccess")(self));
    LogCapture log;
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::RecalculateNormals")(self);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::RecalculateBounds")(self);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::MarkDynamic")(self);
    EXPECT_EQ(1u, log.CountOf("Not allowed to call RecalculateNormals() on mesh 'locked'"));
    EXPECT_EQ(1u, log.CountOf("Not allowed to call RecalculateBounds() on mesh 'locked'"));
    EXPECT_EQ(2u, log.Count());
    EXPECT_FALSE(mesh.HasChannel(kVertexChannelNormal));
    EXPECT_EQ(flags, mesh.GetFlags());

    log.Clear();
    MeshNative<void(ScriptingObject*, int32_t)>("VantoEngine.Mesh::PrintErrorCantAccessMesh")(self, 7);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::PrintErrorCantAccessMeshForIndices")(self);
    EXPECT_EQ(1u, log.CountOf("Not allowed to access tangents on mesh 'locked'"));
    EXPECT_EQ(1u, log.CountOf("Not allowed to access triangles/indices on mesh 'locked'"));
}

TEST_F(MeshBindingsTest, BadSubMeshMessagesNeedNoLiveSelf)
{
    Mesh& mesh = MakeTriangleMesh("tri");
    LogCapture log;
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::PrintErrorBadSubmeshIndexTriangles")(Wrap(mesh));
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::PrintErrorBadSubmeshIndexIndices")(nullptr);
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ(mesh.GetInstanceID(), log.Messages()[0].instanceID);
    EXPECT_EQ(1u, log.CountOf("Failed getting triangles. Submesh index is out of bounds."));
    EXPECT_EQ(0, log.Messages()[1].instanceID);
    EXPECT_EQ(1u, log.CountOf("Failed getting indices. Submesh index is out of bounds."));
}

TEST_F(MeshBindingsTest, CombineMeshesResolvesEachRecordAndPassesDestroyedMeshesAsNull)
{
    Mesh& a = MakeTriangleMesh("a");
    Mesh& gone = MakeTriangleMesh("gone");
    const int32_t goneID = gone.GetInstanceID();
    m_Meshes.pop_back();
    DestroyAndFreeObject(&gone);
    Mesh& target = MakeMesh();
    ScriptingArray* records = CreateScriptingArray(ManagedMesh::StaticClass(), sizeof(MeshBindingCombineRecord), 2);
    auto* at = GetScriptingArrayStart<MeshBindingCombineRecord>(records);
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    at[0] = {goneID, 0, {}};
    at[1] = {a.GetInstanceID(), 0, {}};
    std::memcpy(at[1].transform, translate, sizeof(translate));
    LogCapture log;
    MeshNative<void(ScriptingObject*, ScriptingArray*, bool, bool)>("VantoEngine.Mesh::CombineMeshes")(
        Wrap(target), records, true, true);
    EXPECT_EQ(1u, log.CountOf("Combine mesh instance 0 is null."));
    ASSERT_EQ(3u, target.GetVertexCount());
    Vector3f positions[3];
    target.GetVertices(positions);
    EXPECT_FLOAT_EQ(11.0f, positions[2].x);
}
