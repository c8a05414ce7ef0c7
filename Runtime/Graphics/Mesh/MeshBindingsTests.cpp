/*
 * Exercises the mesh natives from the managed side: each test resolves a native by its registered
 * name, casts it to the expected signature and calls it with managed objects and arrays. A small
 * test assembly supplies the managed classes, and the fixture maps them to the native types before
 * each test and undoes this afterwards. Results are mostly checked on the native mesh as well as
 * through the matching getter, so an error in one direction cannot hide one in the other. Refused
 * calls are checked by their log message and by the mesh staying as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace meshbindtests
{
class ManagedMeshObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedMeshObject)
public:
    // Known to the runtime as m_CachedPtr through the AddField call below. That string, not the
    // name of this member, is what a lookup by field name sees.
    void* cachedPtr = nullptr;
};
class ManagedMesh : public ManagedMeshObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedMesh)
};
// The value types the vertex arrays are made of.
struct MeshVector2
{
    // These types hold nothing but their components, without padding, so an array of them can be
    // filled and read as a plain run of floats. Three of these take 3 x 8 = 24 bytes.
    SCRIPTRT_MANAGED_CLASS(MeshVector2)
    float x = 0, y = 0;
};
struct MeshVector3
{
    SCRIPTRT_MANAGED_CLASS(MeshVector3)
    float x = 0, y = 0, z = 0;
};
struct MeshVector4
{
    SCRIPTRT_MANAGED_CLASS(MeshVector4)
    float x = 0, y = 0, z = 0, w = 0;
};
struct MeshColor
{
    SCRIPTRT_MANAGED_CLASS(MeshColor)
    float r = 0, g = 0, b = 0, a = 0;
};
struct MeshColor32
{
    // Four bytes in the order r, g, b, a, the same order in which GetColors32 writes them. The
    // colour test compares the two byte by byte.
    SCRIPTRT_MANAGED_CLASS(MeshColor32)
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
struct MeshCombineInstance
{
    // The fields must keep the order and sizes of the record that the native reads: 4 + 4 + 64 =
    // 72 bytes. The test creates its array with this type's size, and the native walks it with its
    // own.
    SCRIPTRT_MANAGED_CLASS(MeshCombineInstance)
    int32_t meshInstanceID = 0;
    int32_t subMeshIndex = 0;
    float transform[16] = {};
};
} // namespace meshbindtests

using meshbindtests::ManagedMesh;
using meshbindtests::ManagedMeshObject;

// The managed name is what counts for the runtime: this class appears there as VantoEngine.Object,
// whatever it is called in C++.
SCRIPTRT_CLASS(ManagedMeshObject, "MeshBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &ManagedMeshObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
// Naming ManagedMeshObject as the parent lets a managed Mesh inherit the m_CachedPtr field.
SCRIPTRT_CLASS(ManagedMesh, "MeshBindingsTests.dll", "VantoEngine", "Mesh", ManagedMeshObject) {}
using meshbindtests::MeshColor;
using meshbindtests::MeshColor32;
using meshbindtests::MeshCombineInstance;
using meshbindtests::MeshVector2;
using meshbindtests::MeshVector3;
using meshbindtests::MeshVector4;
// The bodies are empty: the vector and colour types are registered without fields, since the tests
// reach their data through the array's memory.
SCRIPTRT_VALUE_TYPE(MeshVector2, "MeshBindingsTests.dll", "VantoEngine", "Vector2") {}
SCRIPTRT_VALUE_TYPE(MeshVector3, "MeshBindingsTests.dll", "VantoEngine", "Vector3") {}
SCRIPTRT_VALUE_TYPE(MeshVector4, "MeshBindingsTests.dll", "VantoEngine", "Vector4") {}
SCRIPTRT_VALUE_TYPE(MeshColor, "MeshBindingsTests.dll", "VantoEngine", "Color") {}
SCRIPTRT_VALUE_TYPE(MeshColor32, "MeshBindingsTests.dll", "VantoEngine", "Color32") {}
SCRIPTRT_VALUE_TYPE(MeshCombineInstance, "MeshBindingsTests.dll", "VantoEngine", "CombineInstance") {}

namespace
{
using scriptingtests::Raised;

template <class Signature> Signature* MeshNative(const char* name)
{
    // The cast accepts any signature, so the one given must match the native exactly. A wrong
    // parameter list compiles and then fails at the call.
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

class MeshBindingsTest : public MeshDeviceTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, and the steps after it depend on one another: types before
        // the runtime, the assembly before its classes are mapped, and the natives registered
        // before a test resolves one by name.
        MeshDeviceTest::SetUp();
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("MeshBindingsTests.dll");
        // Ends the setup here if the assembly is missing, since the image is used in the next
        // step.
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        // With these two mappings the wrapper of a native mesh is a ManagedMesh, which the natives
        // can resolve back to the mesh.
        SetScriptingClassForNativeType(TypeOf::Object, ManagedMeshObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Mesh, ManagedMesh::StaticClass());
        // Until this has run, ResolveInternalCall has no "VantoEngine.Mesh::" entries to find.
        RegisterAllInternalCalls();
        // The test assembly holds only the mesh's value types: the other lookups fail quietly.
        CommonScriptingClasses::Destroy();
        {
            // Takes up what the failed lookups log, and ends with this block so that later
            // messages reach the tests' own captures.
            LogCapture quiet;
            // The previous override is kept and put back right after the lookup, so the silence
            // covers nothing but GetCommonScriptingClasses.
            const ConsolePrintOverride previous =
                SetConsolePrintOverride([](int, const char*, va_list) { return false; });
            m_Common = GetCommonScriptingClasses();
            SetConsolePrintOverride(previous);
        }
        // Set by hand so that the natives find the element classes they need. With a null `color`
        // or `color32` the colour getter would return null instead of an array.
        m_Common->vector2 = MeshVector2::StaticClass();
        m_Common->vector3 = MeshVector3::StaticClass();
        m_Common->vector4 = MeshVector4::StaticClass();
        m_Common->color = MeshColor::StaticClass();
        m_Common->color32 = MeshColor32::StaticClass();
    }
    void TearDown() override
    {
        // The cached classes go before the assemblies they were looked up in, which are cleared
        // last.
        CommonScriptingClasses::Destroy();
        UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
        MeshDeviceTest::TearDown();
        ClearLoadedScriptingAssemblies();
    }
    template <class T> static ScriptingArray* MakeArray(std::initializer_list<T> values)
    {
        // The element size comes from the C++ type, so the managed class must have the same size
        // for the copy below to fit.
        ScriptingArray* array = CreateScriptingArray(ClassOfElement<T>(), sizeof(T), values.size());
        std::copy(values.begin(), values.end(), GetScriptingArrayStart<T>(array));
        return array;
    }
    template <class T> static ScriptingClass* ClassOfElement()
    {
        // int32_t has no StaticClass member. With `if constexpr` the other branch is discarded for
        // it and never compiled.
        if constexpr (std::is_same_v<T, int32_t>)
            return scriptrt::ClassFor<int32_t>();
        else
            return T::StaticClass();
    }
    template <class T> static std::vector<T> Elements(ScriptingArray* array)
    {
        // A null array and an empty one both become an empty vector. Tests that use this to check
        // a refusal therefore do not tell the two apart.
        if (array == nullptr)
            return {};
        T* at = GetScriptingArrayStart<T>(array);
        return std::vector<T>(at, at + GetScriptingArrayLength(array));
    }
    // The native calls as the managed side makes them.
    static void SetChannel(ScriptingObject* self, int channel, int format, int dimension, ScriptingArray* values,
                           int count)
    {
        // The signature repeats that of Mesh_SetArrayForChannelImpl, parameter by parameter.
        // `count` is passed separately so that tests can ask for fewer or more elements than the
        // array has.
        MeshNative<void(ScriptingObject*, int32_t, int32_t, int32_t, ScriptingArray*, int32_t)>(
            "VantoEngine.Mesh::SetArrayForChannelImpl")(self, channel, format, dimension, values, count);
    }
    static ScriptingArray* GetChannel(ScriptingObject* self, int channel, int format, int dimension)
    {
        // Returns the managed array itself, so that tests can check its element class and length
        // as well as its contents.
        return MeshNative<ScriptingArray*(ScriptingObject*, int32_t, int32_t, int32_t)>(
            "VantoEngine.Mesh::GetAllocArrayFromChannelImpl")(self, channel, format, dimension);
    }
    static std::vector<int32_t> GetTriangles(ScriptingObject* self, int subMesh)
    {
        return Elements<int32_t>(MeshNative<ScriptingArray*(ScriptingObject*, int32_t)>(
            "VantoEngine.Mesh::GetTrianglesImpl")(self, subMesh));
    }
    static std::vector<int32_t> GetIndices(ScriptingObject* self, int subMesh)
    {
        return Elements<int32_t>(
            MeshNative<ScriptingArray*(ScriptingObject*, int32_t)>("VantoEngine.Mesh::GetIndicesImpl")(self, subMesh));
    }
    static void SetTriangles(ScriptingObject* self, int subMesh, ScriptingArray* values, int count)
    {
        // The bounds are asked to be recalculated on each call made through this helper and
        // through SetIndices; no test here covers the other setting.
        MeshNative<void(ScriptingObject*, int32_t, ScriptingArray*, int32_t, bool)>(
            "VantoEngine.Mesh::SetTrianglesImpl")(self, subMesh, values, count, true);
    }
    static void SetIndices(ScriptingObject* self, int subMesh, int topology, ScriptingArray* values, int count)
    {
        MeshNative<void(ScriptingObject*, int32_t, int32_t, ScriptingArray*, int32_t, bool)>(
            "VantoEngine.Mesh::SetIndicesImpl")(self, subMesh, topology, values, count, true);
    }

    // Not owned by the fixture: CommonScriptingClasses::Destroy releases it in TearDown.
    CommonScriptingClasses* m_Common = nullptr;
    // The starting point of most tests: one triangle with the corners (0,0,0), (0,1,0) and
    // (1,0,0), in one sub-mesh and with no channel but positions. The mesh comes from MakeMesh, so
    // the fixture owns it.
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
    // A mesh that already has a wrapper gets the same one back, so wrapping it twice within a test
    // does no harm.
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
    // The triangle starts with positions only. This also makes the check after RecalculateNormals
    // below meaningful.
    EXPECT_FALSE(hasChannel(self, kVertexChannelNormal));
    EXPECT_FALSE(hasChannel(self, -1));

    // Chosen unlike the triangle's own bounds, so reading them back proves that the setter stored
    // them.
    const AABB bounds(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    MeshNative<void(ScriptingObject*, const AABB*)>("VantoEngine.Mesh::INTERNAL_set_bounds")(self, &bounds);
    AABB read;
    MeshNative<void(ScriptingObject*, AABB*)>("VantoEngine.Mesh::INTERNAL_get_bounds")(self, &read);
    EXPECT_EQ(bounds.m_Center, read.m_Center);
    EXPECT_EQ(bounds.m_Extent, read.m_Extent);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::RecalculateBounds")(self);
    // The corners span x from 0 to 1, which puts the centre at 0.5. The value set above was 1, so
    // the recalculation did replace it.
    EXPECT_FLOAT_EQ(0.5f, mesh.GetBounds().m_Center.x);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::RecalculateNormals")(self);
    EXPECT_TRUE(mesh.HasChannel(kVertexChannelNormal));

    MeshNative<void(ScriptingObject*, bool)>("VantoEngine.Mesh::Clear")(self, false);
    EXPECT_EQ(0u, mesh.GetVertexCount());

    // The type name is followed by an empty message, hence the colon and blank at the end of the
    // expected text.
    EXPECT_EQ("System.NullReferenceException: ",
              Raised([] { MeshNative<int32_t(ScriptingObject*)>("VantoEngine.Mesh::get_vertexCount")(nullptr); }));
}

TEST_F(MeshBindingsTest, ANonReadableMeshIsLeftAloneWithTheMessages)
{
    Mesh& mesh = MakeTriangleMesh("locked");
    // Gives up the readable copy of the data, after which CanAccess is false.
    mesh.UploadAndReleaseCpuData(true);
    // Kept for the comparison below, which shows that MarkDynamic changed no flag.
    const uint32_t flags = mesh.GetFlags();
    ScriptingObject* self = Wrap(mesh);
    EXPECT_FALSE(MeshNative<bool(ScriptingObject*)>("VantoEngine.Mesh::get_canAccess")(self));
    LogCapture log;
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::RecalculateNormals")(self);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::RecalculateBounds")(self);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::MarkDynamic")(self);
    EXPECT_EQ(1u, log.CountOf("Not allowed to call RecalculateNormals() on mesh 'locked'"));
    EXPECT_EQ(1u, log.CountOf("Not allowed to call RecalculateBounds() on mesh 'locked'"));
    // Three natives were called but only two messages appear: MarkDynamic declines without a word.
    EXPECT_EQ(2u, log.Count());
    EXPECT_FALSE(mesh.HasChannel(kVertexChannelNormal));
    EXPECT_EQ(flags, mesh.GetFlags());

    log.Clear();
    // 7 is the index of the last name in the binding's channel table, so this also catches a table
    // that has lost its order.
    MeshNative<void(ScriptingObject*, int32_t)>("VantoEngine.Mesh::PrintErrorCantAccessMesh")(self, 7);
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::PrintErrorCantAccessMeshForIndices")(self);
    EXPECT_EQ(1u, log.CountOf("Not allowed to access tangents on mesh 'locked'"));
    EXPECT_EQ(1u, log.CountOf("Not allowed to access triangles/indices on mesh 'locked'"));
}

TEST_F(MeshBindingsTest, BadSubMeshMessagesNeedNoLiveSelf)
{
    Mesh& mesh = MakeTriangleMesh("tri");
    LogCapture log;
    // One call has a live mesh and the other a null self. Both must log, and they differ only in
    // the identifier that comes with the message.
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::PrintErrorBadSubmeshIndexTriangles")(Wrap(mesh));
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::PrintErrorBadSubmeshIndexIndices")(nullptr);
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ(mesh.GetInstanceID(), log.Messages()[0].instanceID);
    EXPECT_EQ(1u, log.CountOf("Failed getting triangles. Submesh index is out of bounds."));
    // A self that cannot be resolved is reported as 0 and raises nothing.
    EXPECT_EQ(0, log.Messages()[1].instanceID);
    EXPECT_EQ(1u, log.CountOf("Failed getting indices. Submesh index is out of bounds."));
}

TEST_F(MeshBindingsTest, CombineMeshesResolvesEachRecordAndPassesDestroyedMeshesAsNull)
{
    Mesh& a = MakeTriangleMesh("a");
    Mesh& gone = MakeTriangleMesh("gone");
    // Read while the mesh still exists; the identifier is all that the record will hold of it.
    const int32_t goneID = gone.GetInstanceID();
    // The fixture must forget the mesh before it is destroyed here, or it would be destroyed a
    // second time at the end. pop_back works because "gone" was the last mesh made, so `target`
    // has to be created afterwards.
    m_Meshes.pop_back();
    DestroyAndFreeObject(&gone);
    Mesh& target = MakeMesh();
    ScriptingArray* records = CreateScriptingArray(MeshCombineInstance::StaticClass(), sizeof(MeshCombineInstance), 2);
    auto* at = GetScriptingArrayStart<MeshCombineInstance>(records);
    // An identity matrix with 10 in element 12, which is a move of 10 along x.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    // The dead mesh comes first, so the test also shows that a null record does not stop the ones
    // after it. Its transform is not filled in, as nothing is taken from it.
    at[0].meshInstanceID = goneID;
    at[1].meshInstanceID = a.GetInstanceID();
    std::memcpy(at[1].transform, translate, sizeof(translate));
    LogCapture log;
    MeshNative<void(ScriptingObject*, ScriptingArray*, bool, bool)>("VantoEngine.Mesh::CombineMeshes")(
        Wrap(target), records, true, true);
    // The record keeps its place in the array, which is why the message can name it as 0.
    EXPECT_EQ(1u, log.CountOf("Combine mesh instance 0 is null."));
    // Only the three vertices of "a" arrive; the null record adds none.
    ASSERT_EQ(3u, target.GetVertexCount());
    Vector3f positions[3];
    target.GetVertices(positions);
    // The third corner has x = 1, and the matrix moves it to 1 + 10 = 11. Without the transform it
    // would still be 1.
    EXPECT_FLOAT_EQ(11.0f, positions[2].x);
}

TEST_F(MeshBindingsTest, InternalCreateBindsANewMeshToTheManagedObject)
{
    // At this point the managed object has no native mesh, which is the state that Internal_Create
    // expects.
    ScriptingObject* self = scriptrt::ObjectNew(ManagedMesh::StaticClass());
    MeshNative<void(ScriptingObject*)>("VantoEngine.Mesh::Internal_Create")(self);
    Object* native = ScriptingObjectToNativePtr(self);
    ASSERT_NE(nullptr, native);
    ASSERT_TRUE(native->IsDerivedFrom(&TypeOf::Mesh));
    Mesh* mesh = static_cast<Mesh*>(native);
    // The native created this mesh without MakeMesh, so it is handed to the fixture by hand to be
    // destroyed with the others.
    m_Meshes.push_back(mesh);
    EXPECT_NE(0, mesh->GetInstanceID());
    EXPECT_EQ(native, InstanceIDToObjectThreadSafe(mesh->GetInstanceID(), false));
    // The mesh must answer with the object it was created for, not with a second wrapper.
    EXPECT_EQ(self, GetOrCreateScriptingWrapper(mesh));
    EXPECT_TRUE(mesh->CanAccess());
    EXPECT_EQ(0u, mesh->GetVertexCount());

    // The new mesh takes data through the other natives straight away.
    SetChannel(self, kVertexChannelPosition, kElementFloat32, 3,
               MakeArray<MeshVector3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 3);
    // Sub-mesh -1 works on the new mesh without any sub-mesh being set up by the test first.
    SetTriangles(self, -1, MakeArray<int32_t>({0, 1, 2}), 3);
    EXPECT_EQ(3u, mesh->GetVertexCount());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), GetTriangles(self, -1));
}

TEST_F(MeshBindingsTest, EveryChannelRoundTripsThroughManagedArrays)
{
    Mesh& mesh = MakeTriangleMesh("channels");
    ScriptingObject* self = Wrap(mesh);
    struct Case
    {
        int channel;
        int dimension;
        std::vector<float> values; // 3 vertices x dimension
    };
    // The values are exact in a 32-bit float, so the checks can compare with == throughout. 0.5
    // and 0.25 have no exact 8-bit form, so float colours that were squeezed into bytes would fail
    // too.
    const Case cases[] = {
        {kVertexChannelPosition, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {kVertexChannelNormal, 3, {0, 0, 1, 0, 1, 0, 1, 0, 0}},
        {kVertexChannelTexCoord0, 2, {0.25f, 0.5f, 1, 0, 0, 1}},
        {kVertexChannelTexCoord1, 2, {0.5f, 0.5f, 0.75f, 0.25f, 1, 1}},
        {kVertexChannelTexCoord2, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {kVertexChannelTexCoord3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {kVertexChannelTangent, 4, {1, 0, 0, -1, 0, 1, 0, 1, 0, 0, 1, 1}},
        {kVertexChannelColor, 4, {0.5f, 0.25f, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.channel);
        // The dimension settles the class for two and three components. With four it does not,
        // because tangents and colours both have four, so there the channel decides.
        ScriptingClass* klass = c.dimension == 2                   ? MeshVector2::StaticClass()
                                : c.dimension == 3                 ? MeshVector3::StaticClass()
                                : c.channel == kVertexChannelColor ? MeshColor::StaticClass()
                                                                   : MeshVector4::StaticClass();
        // Four bytes per float: 8, 12 or 16 bytes per element for two, three or four components.
        ScriptingArray* values = CreateScriptingArray(klass, 4u * c.dimension, 3);
        std::copy(c.values.begin(), c.values.end(), GetScriptingArrayStart<float>(values));
        SetChannel(self, c.channel, kElementFloat32, c.dimension, values, 3);
        ASSERT_TRUE(mesh.HasChannel(c.channel));

        // Reads the data straight from the mesh first. If only the getter native were used, a
        // setter and a getter with the same mistake would cancel each other out.
        std::vector<float> stored(c.values.size());
        mesh.GetChannel(c.channel, {kElementFloat32, static_cast<uint8_t>(c.dimension)}, stored.data());
        EXPECT_EQ(c.values, stored);
        ScriptingArray* back = GetChannel(self, c.channel, kElementFloat32, c.dimension);
        ASSERT_NE(nullptr, back);
        // The script receives a typed array, so the element class has to be right as well as the
        // bytes.
        EXPECT_EQ(klass, ScriptingObjectGetClass(back)->elementClass);
        ASSERT_EQ(3u, GetScriptingArrayLength(back));
        const float* at = GetScriptingArrayStart<float>(back);
        EXPECT_EQ(c.values, std::vector<float>(at, at + 3 * c.dimension));
    }
    // An empty array removes the channel.
    SetChannel(self, kVertexChannelNormal, kElementFloat32, 3, CreateScriptingArray(MeshVector3::StaticClass(), 12, 0),
               0);
    // The channel was set in the loop above, so its absence comes from the empty array.
    EXPECT_FALSE(mesh.HasChannel(kVertexChannelNormal));
}

TEST_F(MeshBindingsTest, ColoursComeBackAsColor32OrColour)
{
    Mesh& mesh = MakeTriangleMesh("colours");
    ScriptingObject* self = Wrap(mesh);
    // A packed colour counts as one element of four bytes, hence dimension 1 here and 4 for the
    // float form further down.
    SetChannel(self, kVertexChannelColor, kElementUNorm8, 1,
               MakeArray<MeshColor32>({{255, 0, 51, 255}, {0, 255, 0, 0}, {10, 20, 30, 40}}), 3);
    ASSERT_TRUE(mesh.HasChannel(kVertexChannelColor));
    uint8_t stored[12];
    mesh.GetColors32(stored);
    // The same twelve numbers as in the array passed in, in the same order: no channel may be
    // swapped or converted on the way.
    const uint8_t expected[12] = {255, 0, 51, 255, 0, 255, 0, 0, 10, 20, 30, 40};
    EXPECT_EQ(0, std::memcmp(expected, stored, sizeof(stored)));

    // The non-zero format takes the Color32 path of the native; the Float32 request below takes
    // the Color path over the same stored data.
    ScriptingArray* packed = GetChannel(self, kVertexChannelColor, kElementUNorm8, 1);
    ASSERT_NE(nullptr, packed);
    EXPECT_EQ(MeshColor32::StaticClass(), ScriptingObjectGetClass(packed)->elementClass);
    ASSERT_EQ(3u, GetScriptingArrayLength(packed));
    EXPECT_EQ(0, std::memcmp(expected, GetScriptingArrayStart<uint8_t>(packed), sizeof(expected)));

    ScriptingArray* floats = GetChannel(self, kVertexChannelColor, kElementFloat32, 4);
    ASSERT_NE(nullptr, floats);
    EXPECT_EQ(MeshColor::StaticClass(), ScriptingObjectGetClass(floats)->elementClass);
    const std::vector<MeshColor> colours = Elements<MeshColor>(floats);
    ASSERT_EQ(3u, colours.size());
    EXPECT_FLOAT_EQ(1.0f, colours[0].r);
    // The stored byte is 51, and 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(0.2f, colours[0].b);
    EXPECT_FLOAT_EQ(1.0f, colours[1].g);
    EXPECT_FLOAT_EQ(40.0f / 255.0f, colours[2].a);

    // A mesh without colours answers with zeroed elements, one per vertex.
    Mesh& plain = MakeTriangleMesh("plain");
    // Only the length is checked here: three vertices, three elements.
    EXPECT_EQ(3u, GetScriptingArrayLength(GetChannel(Wrap(plain), kVertexChannelColor, kElementUNorm8, 1)));
}

TEST_F(MeshBindingsTest, ShorterCountsUseThePrefixAndNewPositionsResizeTheMesh)
{
    Mesh& mesh = MakeTriangleMesh("prefix");
    ScriptingObject* self = Wrap(mesh);
    // A list's backing array is longer than the list: only `count` elements are taken.
    SetChannel(self, kVertexChannelTexCoord0, kElementFloat32, 2,
               MakeArray<MeshVector2>({{1, 2}, {3, 4}, {5, 6}, {99, 99}, {99, 99}}), 3);
    ASSERT_TRUE(mesh.HasChannel(kVertexChannelTexCoord0));
    float uv[6];
    mesh.GetChannel(kVertexChannelTexCoord0, {kElementFloat32, 2}, uv);
    // uv[4] is the first component of the third vertex, the last one taken. The 99s behind it must
    // not reach the mesh.
    EXPECT_EQ(5.0f, uv[4]);

    SetChannel(self, kVertexChannelPosition, kElementFloat32, 3,
               MakeArray<MeshVector3>({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}), 4);
    // Positions are the one channel here that may change the vertex count, from 3 to 4 in this
    // case.
    EXPECT_EQ(4u, mesh.GetVertexCount());
    EXPECT_EQ(4, MeshNative<int32_t(ScriptingObject*)>("VantoEngine.Mesh::get_vertexCount")(self));

    // A count the vertex count does not match is the engine's own refusal.
    LogCapture log;
    // The array does back this count of 1, so the check on the array passes. It is refused because
    // the mesh now has 4 vertices, and with a different message.
    SetChannel(self, kVertexChannelNormal, kElementFloat32, 3, MakeArray<MeshVector3>({{0, 0, 1}}), 1);
    EXPECT_EQ(1u, log.CountOf("Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                              "Mesh.vertices array."));
    EXPECT_FALSE(mesh.HasChannel(kVertexChannelNormal));
}

TEST_F(MeshBindingsTest, CountsTheArrayCannotBackAreRefusedAndTheMeshKept)
{
    struct Case
    {
        const char* name;
        int channel;
        int dimension;
        // A function and not an array, so that each managed array is made only when its case runs.
        // The lambdas capture nothing, which lets them convert to a plain function pointer.
        ScriptingArray* (*values)();
        int count;
        const char* message;
    };
    const Case cases[] = {
        {"negative", kVertexChannelNormal, 3,
         [] {
             return MakeArray<MeshVector3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
         },
         -1, "Failed setting mesh data: -1 elements asked of an array of 3."},
        {"beyond", kVertexChannelNormal, 3,
         [] {
             // One element short of the count asked for, the smallest overrun there is.
             return MakeArray<MeshVector3>({{0, 0, 1}, {0, 0, 1}});
         },
         3, "Failed setting mesh data: 3 elements asked of an array of 2."},
        {"null array", kVertexChannelTexCoord0, 2, []() -> ScriptingArray* { return nullptr; }, 3,
         "Failed setting mesh data: 3 elements asked of an array of 0."},
        // Three Vector2 hold only two 12-byte elements.
        {"narrow elements", kVertexChannelNormal, 3,
         [] {
             // The length in elements looks sufficient, but 3 x 8 = 24 bytes divided by 12 gives
             // 2. The limit is worked out from the bytes the array holds.
             return MakeArray<MeshVector2>({{0, 0}, {0, 0}, {0, 0}});
         },
         3, "Failed setting mesh data: 3 elements asked of an array of 2."},
        {"positions", kVertexChannelPosition, 3,
         [] {
             return MakeArray<MeshVector3>({{5, 5, 5}});
         },
         2, "Failed setting mesh data: 2 elements asked of an array of 1."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = MakeTriangleMesh(c.name);
        ScriptingObject* self = Wrap(mesh);
        LogCapture log;
        SetChannel(self, c.channel, kElementFloat32, c.dimension, c.values(), c.count);
        EXPECT_EQ(1u, log.CountOf(c.message));
        // Together with the line above: the expected message and no other, so the refused call did
        // not go on and fail again later.
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(3u, mesh.GetVertexCount());
        // Each mesh starts with positions only. The channel may therefore be present only in the
        // case that aimed at positions, where the old data must survive.
        EXPECT_EQ(c.channel == kVertexChannelPosition, mesh.HasChannel(c.channel));
        Vector3f positions[3];
        mesh.GetVertices(positions);
        // The second corner of the original triangle. In the "positions" case it would differ or
        // be lost if the array with (5,5,5) had been taken.
        EXPECT_EQ(Vector3f(0, 1, 0), positions[1]);
    }

    Mesh& mesh = MakeTriangleMesh("indices");
    ScriptingObject* self = Wrap(mesh);
    LogCapture log;
    SetTriangles(self, 0, MakeArray<int32_t>({2, 1, 0}), 6);
    // With a valid count, sub-mesh -1 would replace all sub-meshes. The triangle read back below
    // shows that the count is refused before anything is dropped.
    SetIndices(self, -1, kPrimitiveLines, MakeArray<int32_t>({0, 1}), -2);
    EXPECT_EQ(1u, log.CountOf("Failed setting mesh data: 6 elements asked of an array of 3."));
    EXPECT_EQ(1u, log.CountOf("Failed setting mesh data: -2 elements asked of an array of 2."));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), GetTriangles(self, 0));
}

TEST_F(MeshBindingsTest, TrianglesAndIndicesThroughManagedArrays)
{
    Mesh& mesh = MakeMesh();
    mesh.SetName("parts");
    const Vector3f positions[4] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh.SetVertices(positions, 4);
    // Sub-meshes 0 to 2 must exist before they are filled, because the setters refuse an index
    // beyond the count instead of adding one.
    mesh.SetSubMeshCount(3, false);
    ScriptingObject* self = Wrap(mesh);

    SetTriangles(self, 0, MakeArray<int32_t>({0, 1, 2}), 3);
    SetTriangles(self, 1, MakeArray<int32_t>({2, 1, 3}), 3);
    // Four indices form one quad. Its corners go round the square, so the gathering below can cut
    // it into 0, 1, 3 and 0, 3, 2.
    SetIndices(self, 2, kPrimitiveQuads, MakeArray<int32_t>({0, 1, 3, 2}), 4);
    EXPECT_EQ((std::vector<int32_t>{2, 1, 3}), GetTriangles(self, 1));
    // GetIndices gives the quad back as it was stored; only the triangle getter splits it.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 3, 2}), GetIndices(self, 2));
    EXPECT_EQ(kPrimitiveQuads, mesh.GetSubMesh(2).topology);
    // -1 gathers the triangles of every sub-mesh, the quad split in two.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 1, 3, 0, 1, 3, 0, 3, 2}), GetTriangles(self, -1));

    LogCapture log;
    // 3 is the first index past the end, as there are three sub-meshes. -2 in the next line shows
    // that -1 is the only negative number with a meaning of its own.
    EXPECT_TRUE(GetTriangles(self, 3).empty());
    EXPECT_TRUE(GetIndices(self, -2).empty());
    EXPECT_EQ(1u, log.CountOf("Failed getting triangles. Submesh index is out of bounds."));
    EXPECT_EQ(1u, log.CountOf("Failed getting indices. Submesh index is out of bounds."));
    log.Clear();
    SetTriangles(self, 7, MakeArray<int32_t>({0, 1, 2}), 3);
    EXPECT_EQ(1u, log.CountOf("Failed setting triangles. Submesh index is out of bounds."));
    // The refused index 7 has not made the mesh grow.
    EXPECT_EQ(3u, mesh.GetSubMeshCount());
    // The topology is a plain number from the script; one the device has no entry for is refused.
    SetIndices(self, 2, 9, MakeArray<int32_t>({0, 1}), 2);
    // The wording says "triangles" although SetIndices was called; both setters end in the same
    // function of the mesh.
    EXPECT_EQ(1u, log.CountOf("Failed setting triangles. Unknown topology 9."));
    EXPECT_EQ(kPrimitiveQuads, mesh.GetSubMesh(2).topology);

    // -1 leaves exactly one sub-mesh, holding the triangles.
    SetTriangles(self, -1, MakeArray<int32_t>({3, 2, 1, 0, 1, 2}), 6);
    // The quad and the two single triangles are gone: setting -1 replaces the sub-meshes, it does
    // not spread the triangles over them.
    ASSERT_EQ(1u, mesh.GetSubMeshCount());
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0, 1, 2}), GetTriangles(self, -1));
    // Read as plain indices from sub-mesh 0, which shows where the triangles given to -1 were
    // stored.
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0, 1, 2}), GetIndices(self, 0));

    // Out-of-range vertices are the engine's refusal; the sub-mesh is kept.
    log.Clear();
    // Here -1 is a vertex number inside the array, not a sub-mesh. The two good indices before it
    // are not taken either.
    SetTriangles(self, 0, MakeArray<int32_t>({0, 1, -1}), 3);
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0, 1, 2}), GetIndices(self, 0));
}

TEST_F(MeshBindingsTest, ExtractArrayFromListHandsOverTheBackingArray)
{
    auto extract = MeshNative<ScriptingArray*(ScriptingObject*)>("VantoEngine.Mesh::ExtractArrayFromList");
    auto* list = scriptrt::List<int32_t>::New();
    list->Add(4);
    list->Add(5);
    ScriptingArray* items = extract(list);
    // The very same array, not a copy. A script that changes the list later changes what it got
    // here.
    EXPECT_EQ(list->items, items);
    // At least 2 and not exactly 2, because a list may keep spare room behind its elements.
    ASSERT_GE(GetScriptingArrayLength(items), 2u);
    EXPECT_EQ(5, GetScriptingArrayStart<int32_t>(items)[1]);
    EXPECT_EQ(nullptr, extract(nullptr));
    // A list that has had nothing added has no backing array yet, so null is a normal answer and
    // not an error.
    EXPECT_EQ(nullptr, extract(scriptrt::List<int32_t>::New()));

    // The list form of a channel setter: backing array plus the list's count.
    Mesh& mesh = MakeTriangleMesh("list");
    auto* indices = scriptrt::List<int32_t>::New();
    for (int32_t i : {2, 1, 0})
        indices->Add(i);
    // The count comes from the list and not from the array, whose spare elements would otherwise
    // be taken as indices.
    SetTriangles(Wrap(mesh), 0, extract(indices), indices->Count());
    EXPECT_EQ((std::vector<int32_t>{2, 1, 0}), GetTriangles(Wrap(mesh), 0));
}

TEST_F(MeshBindingsTest, ArrayNativesNeedALiveSelf)
{
    // The helper passes -1, which is a valid request on a live mesh, so only the missing self can
    // be the cause.
    EXPECT_EQ("System.NullReferenceException: ", Raised([] { GetTriangles(nullptr, -1); }));
    // The null array with a count of 0 does not matter, because the self is resolved before the
    // array is looked at.
    EXPECT_EQ("System.NullReferenceException: ",
              Raised([] { SetChannel(nullptr, kVertexChannelPosition, kElementFloat32, 3, nullptr, 0); }));
}
