// The canvas renderer's vertex streams against the engine's natives: vertex records split into the six
// attribute lists and an index list, and records made back from them, into lists that keep their storage;
// an index naming no vertex of some stream, or a missing list, is refused before any list is written.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace canvasvertexstreamtests
{
using scriptrt::List;
using VantoEngine::CanvasRenderer;
using VantoEngine::Color32;
using VantoEngine::UIVertex;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using VantoEngine::Vector4;

// The lists of one conversion, held together so that what Split writes is what Create reads. Split
// fills the attribute streams and the indices from `verts`, and Create rebuilds `verts` from them,
// so a test can alter a list between the two calls.
struct VertexStreamLists
{
    List<UIVertex>* verts = List<UIVertex>::New();
    List<Vector3>* positions = List<Vector3>::New();
    List<Color32>* colors = List<Color32>::New();
    List<Vector2>* uv0 = List<Vector2>::New();
    List<Vector2>* uv1 = List<Vector2>::New();
    List<Vector3>* normals = List<Vector3>::New();
    List<Vector4>* tangents = List<Vector4>::New();
    List<int32_t>* indices = List<int32_t>::New();

    void Split()
    {
        CanvasRenderer::SplitUIVertexStreams(verts, positions, colors, uv0, uv1, normals, tangents, indices);
    }
    void Create()
    {
        CanvasRenderer::CreateUIVertexStream(verts, positions, colors, uv0, uv1, normals, tangents, indices);
    }
    // Picks an attribute stream by number, in the parameter order of the split call, and returns
    // it as the common base so that size and storage can be compared without the element type.
    // `which` must be 0 to 5; the index list is not among them.
    scriptrt::GenericList* Stream(int which)
    {
        scriptrt::GenericList* const all[] = {positions, colors, uv0, uv1, normals, tangents};
        return all[which];
    }
};

// Vertex `i` with every attribute telling its number.
UIVertex NumberedVertex(int i)
{
    // The number sits in a different component where two attributes share a type, so swapped
    // streams show up: for 3, uv0 is (3, 0.5) but uv1 is (0.25, 3).
    const float f = float(i);
    const auto b = uint8_t(i);
    return {Vector3{f, 1.0f, 2.0f}, Vector3{0.0f, f, -1.0f}, Color32{b, 10, 20, 255},
            Vector2{f, 0.5f},       Vector2{0.25f, f},       Vector4{f, 0.0f, 0.0f, -1.0f}};
}

class CanvasVertexStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be done before a test body runs, because VertexStreamLists creates runtime lists
        // as soon as it is constructed.
        scriptrt::Initialize();
        RegisterAllInternalCalls();
    }
};

TEST_F(CanvasVertexStreamTest, NoVerticesSplitIntoSixEmptyListsAndNoIndices)
{
    VertexStreamLists lists;
    lists.Split();
    for (int which = 0; which < 6; ++which)
        EXPECT_EQ(0, lists.Stream(which)->size) << which;
    EXPECT_EQ(0, lists.indices->size);
}

TEST_F(CanvasVertexStreamTest, SplitVerticesFillEveryListInOrderIntoStorageItKeeps)
{
    VertexStreamLists lists;
    // Ten old entries against five new vertices: the split has to bring each size down to 5 as
    // well as overwrite what was there.
    for (int i = 0; i < 10; ++i) // grows each list's array to room for 10 or more
    {
        lists.positions->Add({});
        lists.colors->Add({});
        lists.uv0->Add({});
        lists.uv1->Add({});
        lists.normals->Add({});
        lists.tangents->Add({});
        // 99 is no index a split of five vertices produces, so an entry left over from before
        // would be noticed.
        lists.indices->Add(99);
    }
    // Taken before the split: finding the same array pointers afterwards shows that the storage
    // was reused, not replaced.
    const scriptrt::Array* arrays[7];
    for (int which = 0; which < 6; ++which)
        arrays[which] = lists.Stream(which)->items;
    arrays[6] = lists.indices->items;
    for (int i = 0; i < 5; ++i)
        lists.verts->Add(NumberedVertex(i));
    lists.Split();
    for (int which = 0; which < 6; ++which)
    {
        EXPECT_EQ(5, lists.Stream(which)->size) << which;
        EXPECT_EQ(arrays[which], lists.Stream(which)->items) << which;
    }
    EXPECT_EQ(arrays[6], lists.indices->items);
    ASSERT_EQ(5, lists.indices->size);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        // A split makes one index per vertex, counting up from 0; it does not build triangles.
        EXPECT_EQ(i, (*lists.indices)[i]);
        EXPECT_EQ(float(i), (*lists.positions)[i].x);
        EXPECT_EQ(uint8_t(i), (*lists.colors)[i].r);
        EXPECT_EQ(float(i), (*lists.uv0)[i].x);
        EXPECT_EQ(float(i), (*lists.uv1)[i].y);
        EXPECT_EQ(float(i), (*lists.normals)[i].y);
        EXPECT_EQ(float(i), (*lists.tangents)[i].x);
    }
}

TEST_F(CanvasVertexStreamTest, FourEntriesAndSixIndicesMakeSixVerticesThatSplitBack)
{
    VertexStreamLists source;
    for (int i = 0; i < 4; ++i)
        source.verts->Add(NumberedVertex(i));
    source.Split();
    // The split left 0, 1, 2, 3 here. Two triangles sharing the corners 0 and 2 take their place,
    // so that four entries must expand to six vertices.
    source.indices->Clear();
    for (int32_t index : {0, 1, 2, 2, 3, 0})
        source.indices->Add(index);
    // `verts` still holds the four source vertices: a size of 6 and not 10 shows that Create
    // replaces the content instead of appending.
    source.Create();
    ASSERT_EQ(6, source.verts->size);
    const int expected[] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const UIVertex made = (*source.verts)[i];
        // Made vertex i is the stream entry named by index i, so vertex 4 comes from entry 3 and
        // vertex 5 from entry 0 again.
        const UIVertex want = NumberedVertex(expected[i]);
        EXPECT_EQ(want.position.x, made.position.x);
        EXPECT_EQ(want.normal.y, made.normal.y);
        EXPECT_EQ(want.color.r, made.color.r);
        EXPECT_EQ(want.uv0.x, made.uv0.x);
        EXPECT_EQ(want.uv1.y, made.uv1.y);
        EXPECT_EQ(want.tangent.x, made.tangent.x);
    }
}

TEST_F(CanvasVertexStreamTest, AnIndexOutsideAnyStreamRaisesAndLeavesTheVertexListAlone)
{
    const char* const names[] = {"positions", "colors", "uv0", "uv1", "normals", "tangents"};
    // Each stream takes its turn as the short one, so a bounds test that looked only at the
    // positions would fail here for index 3.
    for (int shortStream = 0; shortStream < 6; ++shortStream)
        for (const int32_t bad : {3, -1})
        {
            SCOPED_TRACE(std::string(names[shortStream]) + " index " + std::to_string(bad));
            VertexStreamLists lists;
            for (int i = 0; i < 4; ++i)
                lists.verts->Add(NumberedVertex(i));
            lists.Split();
            // One stream a vertex short: index 3 lies past its end only.
            scriptrt::GenericList* shortened = lists.Stream(shortStream);
            // Only the size drops; the array behind it still has the fourth entry, so the test
            // must be against the size and not the storage.
            shortened->size = 3;
            lists.indices->Clear();
            // The bad index comes last: code that checked each index just before writing its
            // vertex would already have written two.
            for (int32_t index : {0, 1, bad})
                lists.indices->Add(index);
            lists.verts->Clear();
            // A marker that appears in no stream, which hold 0 to 3. Finding it alone afterwards
            // shows that Create neither cleared the list nor added to it before raising.
            lists.verts->Add(NumberedVertex(7));
            EXPECT_EQ("System.ArgumentOutOfRangeException: Index " + std::to_string(bad) +
                          " names no vertex of the streams",
                      scriptingapitests::Raised([&] { lists.Create(); }));
            ASSERT_EQ(1, lists.verts->size);
            EXPECT_EQ(7.0f, (*lists.verts)[0].position.x);
        }
}

TEST_F(CanvasVertexStreamTest, SplittingIntoAMissingListRaisesAndFillsNoOtherList)
{
    for (int missing = 0; missing < 7; ++missing)
    {
        SCOPED_TRACE(missing);
        VertexStreamLists lists;
        for (int i = 0; i < 3; ++i)
            lists.verts->Add(NumberedVertex(i));
        scriptrt::GenericList* given[7];
        for (int which = 0; which < 6; ++which)
            given[which] = lists.Stream(which);
        given[6] = lists.indices;
        // Only the argument becomes null. `lists` keeps its own pointer, so the list left out can
        // be checked with the others below.
        given[missing] = nullptr;
        const std::string raised = scriptingapitests::Raised(
            [&]
            {
                CanvasRenderer::SplitUIVertexStreams(
                    lists.verts, static_cast<List<Vector3>*>(given[0]), static_cast<List<Color32>*>(given[1]),
                    static_cast<List<Vector2>*>(given[2]), static_cast<List<Vector2>*>(given[3]),
                    static_cast<List<Vector3>*>(given[4]), static_cast<List<Vector4>*>(given[5]),
                    static_cast<List<int32_t>*>(given[6]));
            });
        // Position 0 means the text starts with this type name; the rest of the message is left
        // open.
        EXPECT_EQ(0u, raised.find("System.ArgumentNullException: ")) << raised;
        for (int which = 0; which < 6; ++which)
            EXPECT_EQ(0, lists.Stream(which)->size) << which;
        EXPECT_EQ(0, lists.indices->size);
    }
}
} // namespace canvasvertexstreamtests
