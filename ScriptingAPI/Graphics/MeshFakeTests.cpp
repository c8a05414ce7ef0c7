// The mesh's scripting side over a fake native mesh: format and dimension per accessor, the
// readability test and its printed errors, the sub-mesh check, and lists passed as their backing
// array and count.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScriptingAPI/Graphics/MeshFakeEngine.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace meshfaketests
{
using meshfakes::MeshFake;
using meshfakes::MeshFakeElements;
using meshfakes::MeshFakeOf;
using meshfakes::MeshFakeWrite;
using scriptingapifakes::s_FakeEngine;
using scriptingapitests::Raised;
using scriptrt::List;
using scriptrt::TypedArray;
using VantoEngine::Color32;
using VantoEngine::Mesh;
using VantoEngine::MeshTopology;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using VantoEngine::Vector4;
using Channel = Mesh::InternalShaderChannel;

// Gives each test one new mesh bound to a clean fake. A test sets the readability, channels or
// answer through Fake(), calls the scripting side on m_Mesh, then checks the two records: `writes`
// for array and triangle data, `calls` for the other noted natives.
class MeshFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        meshfakes::InstallMeshFakeNatives();
        // The order matters: Mesh::New takes its native pointer from the fake Create, so the
        // natives must be registered first. The reset rewinds the pool counter, so the new mesh
        // gets slot 0; a reset after New would let a second mesh share that slot.
        meshfakes::MeshFakeReset();
        m_Mesh = Mesh::New();
    }
    void TearDown() override
    {
        // The fakes live in static storage, so an array left in allocResult would stay reachable
        // after the test.
        meshfakes::MeshFakeReset();
        ScriptingApiFakeTest::TearDown();
    }
    // Follows the mesh's native pointer on each use, so it needs a mesh that is still bound;
    // DestroyImmediate sets that pointer to null.
    MeshFake& Fake() { return MeshFakeOf(m_Mesh); }

    Mesh* m_Mesh = nullptr;
};

// Fills the list through Add, so its count equals the number of values given, whatever the length
// of its backing array.
template <class T> List<T>* MeshFakeTestList(std::initializer_list<T> values)
{
    auto* list = List<T>::New();
    for (const T& value : values)
        list->Add(value);
    return list;
}

// Each getter asks for its channel with its format and dimension, and only once the mesh is readable
// and has the channel.
TEST_F(MeshFakeTest, ChannelReadsAskWithTheAccessorsFormatAndDimension)
{
    // Sets bits 0 to 7, so no getter below can stop at a missing channel.
    Fake().channels = 0xff;
    struct Row
    {
        const char* name;
        std::function<scriptrt::Array*()> read;
        scriptrt::Array* answer;
        const char* call;
    };
    // The numbers in each expected call are channel, format and dimension. Colours ask for
    // (2,2,1), a Color32 being one element of format 2, while the vector channels use format 0 and
    // their component count.
    const std::vector<Row> rows = {
        {"vertices", [&] { return m_Mesh->get_vertices(); }, scriptrt::NewArray<Vector3>(2),
         "GetAllocArrayFromChannelImpl(0,0,3)"},
        {"normals", [&] { return m_Mesh->get_normals(); }, scriptrt::NewArray<Vector3>(2),
         "GetAllocArrayFromChannelImpl(1,0,3)"},
        {"colors", [&] { return m_Mesh->get_colors(); }, scriptrt::NewArray<Color32>(2),
         "GetAllocArrayFromChannelImpl(2,2,1)"},
        {"uv", [&] { return m_Mesh->get_uv(); }, scriptrt::NewArray<Vector2>(2), "GetAllocArrayFromChannelImpl(3,0,2)"},
        {"uv2", [&] { return m_Mesh->get_uv2(); }, scriptrt::NewArray<Vector2>(2),
         "GetAllocArrayFromChannelImpl(4,0,2)"},
        {"tangents", [&] { return m_Mesh->get_tangents(); }, scriptrt::NewArray<Vector4>(2),
         "GetAllocArrayFromChannelImpl(7,0,4)"},
    };
    for (const Row& row : rows)
    {
        Fake().calls.clear();
        Fake().allocResult = row.answer;
        // Compares pointers: the getter must return the engine's own array, not a copy. The exact
        // match on the calls also shows that no error was printed on the way.
        EXPECT_EQ(row.answer, row.read()) << row.name;
        EXPECT_EQ(std::vector<std::string>{row.call}, Fake().calls) << row.name;
    }
}

// Every channel getter of an unreadable mesh: an empty array, new each call, and one printed error per
// call naming the channel; nothing is logged or raised.
TEST_F(MeshFakeTest, AnUnreadableMeshPrintsOneErrorPerCallAndGivesAFreshEmptyArray)
{
    Fake().readable = false;
    // All channels are present, so only the readability test can cause the empty arrays.
    Fake().channels = 0xff;
    struct Getter
    {
        const char* name;
        std::function<scriptrt::Array*()> read;
        int32_t channel;
    };
    const Getter getters[] = {
        {"vertices", [&] { return m_Mesh->get_vertices(); }, 0},
        {"normals", [&] { return m_Mesh->get_normals(); }, 1},
        {"colors", [&] { return m_Mesh->get_colors(); }, 2},
        {"uv", [&] { return m_Mesh->get_uv(); }, 3},
        {"uv2", [&] { return m_Mesh->get_uv2(); }, 4},
        {"tangents", [&] { return m_Mesh->get_tangents(); }, 7},
    };
    for (const Getter& getter : getters)
    {
        // Cleared once per getter and not between its two reads, which is why the same message is
        // expected twice.
        Fake().calls.clear();
        scriptrt::Array* first = getter.read();
        ASSERT_NE(nullptr, first) << getter.name;
        EXPECT_EQ(0u, first->Length()) << getter.name;
        scriptrt::Array* second = getter.read();
        EXPECT_NE(first, second) << getter.name << ": a new array each call";
        const std::string printed = "PrintErrorCantAccessMesh(" + std::to_string(getter.channel) + ")";
        EXPECT_EQ((std::vector<std::string>{printed, printed}), Fake().calls) << getter.name;
    }
    EXPECT_TRUE(s_FakeEngine.logs.empty()); // printed by the engine, not logged nor raised
}

TEST_F(MeshFakeTest, AMissingChannelGivesAnEmptyArrayWithoutAMessage)
{
    Fake().channels = 1u << 0; // positions only
    TypedArray<Vector3>* normals = m_Mesh->get_normals();
    ASSERT_NE(nullptr, normals);
    EXPECT_EQ(0u, normals->Length());
    TypedArray<Color32>* colors = m_Mesh->get_colors();
    ASSERT_NE(nullptr, colors);
    EXPECT_EQ(0u, colors->Length());
    // An empty record proves two things: no error was printed, and GetAllocArrayFromChannelImpl
    // was never asked. For normals the fake's test is 1 >> 1 & 1 = 0.
    EXPECT_TRUE(Fake().calls.empty());
    EXPECT_TRUE(s_FakeEngine.logs.empty());
}

// The engine's array is type-tested: another element type is the invalid-cast error, null stays null.
TEST_F(MeshFakeTest, TheEnginesArrayMustBeOfTheAccessorsElementType)
{
    Fake().channels = 0xff;
    Fake().allocResult = scriptrt::NewArray<Vector2>(1);
    // Compares only the first 27 characters, the length of the exception's type name, so the
    // message after it may change freely.
    EXPECT_EQ("System.InvalidCastException", Raised([&] { m_Mesh->get_vertices(); }).substr(0, 27));
    Fake().allocResult = nullptr;
    // A null answer reaches the caller as null, unlike an unreadable mesh or a missing channel,
    // which give an empty array.
    EXPECT_EQ(nullptr, m_Mesh->get_vertices());
}

TEST_F(MeshFakeTest, ArraySettersPassTheLengthAndNullPassesZero)
{
    TypedArray<Vector3>* vertices = scriptrt::NewArray<Vector3>(5);
    (*vertices)[4] = {1.0f, 2.0f, 3.0f};
    m_Mesh->set_vertices(vertices);
    // Null is still a write, with a null array and count 0; it is not skipped.
    m_Mesh->set_vertices(nullptr);
    m_Mesh->set_colors(scriptrt::NewArray<Color32>(2));
    m_Mesh->set_tangents(scriptrt::NewArray<Vector4>(1));
    const std::vector<MeshFakeWrite>& writes = Fake().writes;
    ASSERT_EQ(4u, writes.size());
    EXPECT_EQ(vertices, writes[0].array);
    EXPECT_EQ(5, writes[0].count);
    EXPECT_EQ(3, writes[0].dimension);
    EXPECT_EQ(0, writes[0].format);
    // Element 4 is the last of the five, so finding its value in the copied bytes shows that the
    // count covers the whole array.
    EXPECT_EQ(3.0f, MeshFakeElements<Vector3>(writes[0])[4].z);
    EXPECT_EQ(nullptr, writes[1].array);
    EXPECT_EQ(0, writes[1].count);
    EXPECT_EQ(2, writes[2].channel);
    EXPECT_EQ(2, writes[2].format);
    EXPECT_EQ(1, writes[2].dimension);
    EXPECT_EQ(7, writes[3].channel);
    EXPECT_EQ(4, writes[3].dimension);

    Fake().readable = false;
    m_Mesh->set_normals(scriptrt::NewArray<Vector3>(1));
    EXPECT_EQ(4u, Fake().writes.size()); // nothing written
    // The four accepted setters went to `writes` and left `calls` empty, so this one entry comes
    // from the refused set_normals; 1 is the normals channel.
    EXPECT_EQ(std::vector<std::string>{"PrintErrorCantAccessMesh(1)"}, Fake().calls);
}

// A list reused after Clear keeps its larger backing array: the engine gets that array and the count.
TEST_F(MeshFakeTest, AListHandsOverItsBackingArrayAndItsCount)
{
    List<Vector3>* list = List<Vector3>::New();
    // Swapped in before the first Add, so the three values fit without growth and the array stays
    // at length 8 with a count of 3. The two numbers must differ, or the test could not tell which
    // one is passed.
    list->items = scriptrt::NewArray<Vector3>(8);
    for (float x : {1.0f, 2.0f, 3.0f})
        list->Add({x, 0.0f, 0.0f});
    ASSERT_EQ(8u, list->items->Length());
    m_Mesh->SetVertices(list);
    m_Mesh->SetVertices(nullptr);
    ASSERT_EQ(2u, Fake().writes.size());
    const MeshFakeWrite& write = Fake().writes[0];
    EXPECT_EQ(list->items, write.array);
    EXPECT_EQ(8u, write.arrayLength);
    EXPECT_EQ(3, write.count);
    EXPECT_EQ(0, write.channel);
    // The fake copied only the first three elements, so index 2 is the last one that can be read
    // here.
    EXPECT_EQ(3.0f, MeshFakeElements<Vector3>(write)[2].x);
    EXPECT_EQ(nullptr, Fake().writes[1].array);
    EXPECT_EQ(0, Fake().writes[1].count);
}

TEST_F(MeshFakeTest, ListWritesUseTheirChannelsFormatAndDimension)
{
    m_Mesh->SetNormals(MeshFakeTestList<Vector3>({{0.0f, 0.0f, 1.0f}}));
    m_Mesh->SetTangents(MeshFakeTestList<Vector4>({{1.0f, 0.0f, 0.0f, -1.0f}}));
    m_Mesh->SetColors(MeshFakeTestList<Color32>({{1, 2, 3, 4}, {5, 6, 7, 8}}));
    for (int32_t set = 0; set < 4; ++set)
        m_Mesh->SetUVs(set, MeshFakeTestList<Vector2>({{0.5f, 0.25f}}));
    struct Expected
    {
        int32_t channel, format, dimension, count;
    };
    // One row per call above, in the same order. UV set n goes to channel 3 + n, so set 2 is the
    // row with channel 5; the colours row has count 2 for its two values.
    const Expected expected[] = {{1, 0, 3, 1}, {7, 0, 4, 1}, {2, 2, 1, 2}, {3, 0, 2, 1},
                                 {4, 0, 2, 1}, {5, 0, 2, 1}, {6, 0, 2, 1}};
    // Stops the test on a size mismatch, since the loop indexes both sequences with the same i.
    ASSERT_EQ(std::size(expected), Fake().writes.size());
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(expected[i].channel, Fake().writes[i].channel) << i;
        EXPECT_EQ(expected[i].format, Fake().writes[i].format) << i;
        EXPECT_EQ(expected[i].dimension, Fake().writes[i].dimension) << i;
        EXPECT_EQ(expected[i].count, Fake().writes[i].count) << i;
    }
    // Entry 2 is the SetColors call; its second colour is {5, 6, 7, 8}, whose b is 7.
    EXPECT_EQ(7, MeshFakeElements<Color32>(Fake().writes[2])[1].b);
}

TEST_F(MeshFakeTest, AUVSetOutsideZeroToThreeLogsAnErrorAndWritesNothing)
{
    // The nearest invalid values on each side of 0 to 3.
    for (int32_t set : {4, -1})
    {
        s_FakeEngine.logs.clear();
        m_Mesh->SetUVs(set, MeshFakeTestList<Vector2>({{1.0f, 1.0f}}));
        ASSERT_EQ(1u, s_FakeEngine.logs.size()) << set;
        EXPECT_EQ(0, s_FakeEngine.logs[0].logType) << set; // an error
    }
    EXPECT_TRUE(Fake().writes.empty());
    EXPECT_TRUE(Fake().calls.empty());
}

TEST_F(MeshFakeTest, TrianglesCoverEverySubMeshAndNeedAReadableMesh)
{
    TypedArray<int32_t>* triangles = m_Mesh->get_triangles();
    ASSERT_NE(nullptr, triangles);
    EXPECT_EQ(3u, triangles->Length());
    // The whole-mesh accessors pass sub-mesh -1 to the native. The length of 3 is simply what the
    // fake answers.
    EXPECT_EQ(std::vector<std::string>{"GetTrianglesImpl(-1)"}, Fake().calls);
    TypedArray<int32_t>* set = scriptrt::NewArray<int32_t>(6);
    m_Mesh->set_triangles(set);
    ASSERT_EQ(1u, Fake().writes.size());
    EXPECT_EQ(-1, Fake().writes[0].submesh);
    EXPECT_EQ(set, Fake().writes[0].array);
    EXPECT_EQ(6, Fake().writes[0].count);
    EXPECT_TRUE(Fake().writes[0].calculateBounds);

    Fake().readable = false;
    Fake().calls.clear();
    // The fake would answer three elements, so a length of 0 shows the native was not reached.
    EXPECT_EQ(0u, m_Mesh->get_triangles()->Length());
    m_Mesh->set_triangles(set);
    EXPECT_EQ((std::vector<std::string>{"PrintErrorCantAccessMeshForIndices", "PrintErrorCantAccessMeshForIndices"}),
              Fake().calls);
    // Still the single write made while the mesh was readable.
    EXPECT_EQ(1u, Fake().writes.size());
}

// A sub-mesh outside 0..count-1 prints the triangles or the indices error and does nothing else.
TEST_F(MeshFakeTest, TheSubMeshCheckPrintsTheErrorOfItsCaller)
{
    Fake().subMeshCount = 2;
    List<int32_t>* list = MeshFakeTestList<int32_t>({0, 1, 2});
    TypedArray<int32_t>* indices = scriptrt::NewArray<int32_t>(4);
    // With two sub-meshes the valid indices are 0 and 1. The value -1, which get_triangles and
    // set_triangles pass for the whole mesh, is refused when a caller gives it.
    for (int32_t bad : {2, -1})
    {
        Fake().calls.clear();
        m_Mesh->SetTriangles(list, bad);
        m_Mesh->SetIndices(indices, MeshTopology::Lines, bad);
        TypedArray<int32_t>* got = m_Mesh->GetIndices(bad);
        ASSERT_NE(nullptr, got);
        EXPECT_EQ(0u, got->Length());
        // SetIndices and GetIndices share the indices message; only SetTriangles prints the
        // triangles one.
        EXPECT_EQ((std::vector<std::string>{"PrintErrorBadSubmeshIndexTriangles", "PrintErrorBadSubmeshIndexIndices",
                                            "PrintErrorBadSubmeshIndexIndices"}),
                  Fake().calls)
            << bad;
    }
    EXPECT_TRUE(Fake().writes.empty());

    Fake().calls.clear();
    m_Mesh->SetTriangles(list, 1);
    m_Mesh->SetTriangles(nullptr, 0, false);
    m_Mesh->SetIndices(indices, MeshTopology::Lines, 1, false);
    EXPECT_EQ(2u, m_Mesh->GetIndices(1)->Length());
    // Only SetTriangles lands in `writes`; the fake notes SetIndices and GetIndices in `calls`, so
    // both records are checked.
    ASSERT_EQ(2u, Fake().writes.size());
    EXPECT_EQ(1, Fake().writes[0].submesh);
    EXPECT_EQ(list->items, Fake().writes[0].array);
    EXPECT_EQ(3, Fake().writes[0].count);
    EXPECT_TRUE(Fake().writes[0].calculateBounds);
    EXPECT_EQ(nullptr, Fake().writes[1].array);
    EXPECT_EQ(0, Fake().writes[1].count);
    EXPECT_FALSE(Fake().writes[1].calculateBounds);
    // Reads as sub-mesh 1, topology 3 for Lines, count 4 from the array's length, and bounds not
    // recalculated.
    EXPECT_EQ((std::vector<std::string>{"SetIndicesImpl(1,3,4,false)", "GetIndicesImpl(1)"}), Fake().calls);

    Fake().readable = false;
    Fake().calls.clear();
    // Sub-mesh 0 is valid here, so the readability test alone stops the call.
    m_Mesh->SetTriangles(list, 0);
    EXPECT_EQ(std::vector<std::string>{"PrintErrorCantAccessMeshForIndices"}, Fake().calls);
}

TEST_F(MeshFakeTest, ClearKeepsTheVertexLayoutByDefault)
{
    m_Mesh->Clear();
    m_Mesh->Clear(false);
    EXPECT_EQ((std::vector<std::string>{"Clear(true)", "Clear(false)"}), Fake().calls);
}

TEST_F(MeshFakeTest, DefaultDimensionsAndUVChannels)
{
    // Indexed by channel number. Channel 2 has a default of 4, although Color32 data is written
    // with dimension 1.
    const int32_t dimensions[] = {3, 3, 4, 2, 2, 2, 2, 4};
    for (int32_t channel = 0; channel < 8; ++channel)
        EXPECT_EQ(dimensions[channel], Mesh::DefaultDimensionForChannel(static_cast<Channel>(channel))) << channel;
    for (int32_t set = 0; set < 4; ++set)
        EXPECT_EQ(3 + set, static_cast<int32_t>(Mesh::GetUVChannel(set)));
    // The values just outside the eight channels 0 to 7.
    for (int32_t channel : {-1, 8})
        EXPECT_EQ("System.ArgumentException",
                  Raised([&] { Mesh::DefaultDimensionForChannel(static_cast<Channel>(channel)); }).substr(0, 24));
    // GetUVChannel raises for set 4, whereas SetUVs only logs an error for the same set.
    EXPECT_EQ("System.ArgumentException", Raised([] { Mesh::GetUVChannel(4); }).substr(0, 24));
}
} // namespace meshfaketests
