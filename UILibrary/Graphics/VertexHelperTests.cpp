// The vertex helper against the engine's meshes and vertex-stream natives: what each operation adds,
// the triangle-stream round trip, the vertex limit, a mesh written and read back through its channels,
// and a disposed helper.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace vertexhelpertests
{
using uilibrarytests::Raised;
using VantoEngine::Color32;
using VantoEngine::Mesh;
using VantoEngine::UIVertex;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using VantoEngine::Vector4;
using VantoEngine::UI::VertexHelper;

// Compares the raw bytes, so a match is bit-exact: 0.0f and -0.0f count as different. Corner 0 has
// uv1 (0, -0.0f), so even the sign of a zero must survive a round trip.
template <class T> bool VertexHelperSame(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Vertex i of a small quad with every attribute distinct.
UIVertex VertexHelperCorner(int32_t i)
{
    // Corner 2, for example, is at (2, 4, 6) with uv0 (0.5, 0.5) and uv1 (2, -2). Two different
    // indices differ in every attribute, so one channel taken from the wrong vertex shows up.
    const float f = static_cast<float>(i);
    UIVertex vertex;
    vertex.position = {f, f * 2.0f, f * 3.0f};
    vertex.normal = {0.0f, f, 1.0f};
    // The colour bytes stay distinct only for small indices: 10 * i fits a byte up to i = 25, and
    // 26 would wrap to 4.
    vertex.color = {static_cast<uint8_t>(10 * i), static_cast<uint8_t>(20 + i), 30, 255};
    vertex.uv0 = {f / 4.0f, 1.0f - f / 4.0f};
    vertex.uv1 = {f, -f};
    vertex.tangent = {1.0f, f, 0.0f, -1.0f};
    return vertex;
}

// Copies the index list into a standard vector, so that a test compares the whole sequence at once
// and a failure prints both.
std::vector<int32_t> VertexHelperIndices(VertexHelper* helper)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < helper->m_Indices->Count(); ++i)
        indices.push_back((*helper->m_Indices)[i]);
    return indices;
}

class VertexHelperTest : public uilibrarytests::UIEngineTest
{
protected:
    VertexHelperTest() : UIEngineTest("VertexHelperTests.dll") {}
    // Runs even when an ASSERT has ended the test early, so meshes are destroyed on that path too,
    // and before the base fixture's own teardown.
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            VantoEngine::Object::DestroyImmediate(mesh);
        UIEngineTest::TearDown();
    }
    // Tests take their meshes from here rather than from Mesh::New, because only meshes recorded
    // in m_Meshes are destroyed at teardown.
    Mesh* MakeMesh()
    {
        Mesh* mesh = Mesh::New();
        m_Meshes.push_back(mesh);
        return mesh;
    }
    // The quad (0, 1, 2), (2, 3, 0) over four distinct corners.
    static VertexHelper* Quad()
    {
        VertexHelper* helper = VertexHelper::New();
        for (int32_t i = 0; i < 4; ++i)
            helper->AddVertex(VertexHelperCorner(i));
        helper->AddTriangle(0, 1, 2);
        helper->AddTriangle(2, 3, 0);
        return helper;
    }
    // Starts from a zeroed record, so an attribute that ReadVertex failed to fill would compare as
    // zeros and not as leftover stack contents.
    static UIVertex Read(VertexHelper* helper, int32_t i)
    {
        UIVertex vertex{};
        helper->ReadVertex(vertex, i);
        return vertex;
    }

    std::vector<Mesh*> m_Meshes;
};

TEST_F(VertexHelperTest, ANewHelperIsEmptyAndFillsAMeshWithNothing)
{
    VertexHelper* helper = VertexHelper::New();
    EXPECT_EQ(0, helper->get_vertexCount());
    EXPECT_EQ(0, helper->get_indexCount());
    Mesh* mesh = MakeMesh();
    // The mesh is given four vertices first. Without them the zero counts below would also hold if
    // an empty helper left the mesh untouched.
    Quad()->FillMesh(mesh);
    ASSERT_EQ(4, mesh->get_vertexCount());
    helper->FillMesh(mesh);
    EXPECT_EQ(0, mesh->get_vertexCount());
    EXPECT_EQ(0u, mesh->GetIndices(0)->Length());
}

TEST_F(VertexHelperTest, TheShortAddVertexTakesTheDefaults)
{
    VertexHelper* helper = VertexHelper::New();
    helper->AddVertex(Vector3{1.0f, 2.0f, 3.0f}, Color32{1, 2, 3, 4}, Vector2{0.5f, 0.25f});
    // The defaults are spelled out as numbers here rather than taken from defaultNormal and
    // defaultTangent, so a change to those statics fails the test.
    const UIVertex read = Read(helper, 0);
    EXPECT_TRUE(VertexHelperSame(Vector2{0.0f, 0.0f}, read.uv1));
    EXPECT_TRUE(VertexHelperSame(Vector3{0.0f, 0.0f, -1.0f}, read.normal));
    EXPECT_TRUE(VertexHelperSame(Vector4{1.0f, 0.0f, 0.0f, -1.0f}, read.tangent));
    EXPECT_TRUE(VertexHelperSame(Vector2{0.5f, 0.25f}, read.uv0));
}

TEST_F(VertexHelperTest, AQuadAfterFourVerticesIndexesItsOwnFour)
{
    VertexHelper* helper = Quad();
    auto* corners = scriptrt::NewArray<UIVertex>(4);
    // The array holds corners 4 to 7, so that vertex i of the helper is corner i throughout and
    // differs from the first quad's vertices.
    for (int32_t i = 0; i < 4; ++i)
        (*corners)[static_cast<size_t>(i)] = VertexHelperCorner(i + 4);
    helper->AddQuad(corners);
    EXPECT_EQ(8, helper->get_vertexCount());
    // The second quad's indices are the first's shifted by the four vertices already there: with s
    // = 4 they are (4, 5, 6) and (6, 7, 4).
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}), VertexHelperIndices(helper));
    EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(7), Read(helper, 7)));

    // A short array: the vertices before the missing one stay, no triangle is added.
    auto* two = scriptrt::NewArray<UIVertex>(2);
    // Two vertices go in before the missing third raises the error, so the count moves from 8 to
    // 10. The triangles come after the vertices, so the index count stays at 12.
    const std::string raised = Raised([&] { helper->AddQuad(two); });
    EXPECT_EQ(0u, raised.find("System.IndexOutOfRangeException: ")) << raised;
    EXPECT_EQ(10, helper->get_vertexCount());
    EXPECT_EQ(12, helper->get_indexCount());
}

TEST_F(VertexHelperTest, ATriangleStreamExpandsAndComesBackAsItsOwnVertices)
{
    VertexHelper* helper = Quad();
    auto* stream = scriptrt::List<UIVertex>::New();
    stream->Add(VertexHelperCorner(9)); // replaced, not appended to
    helper->GetTriangleStream(stream);
    // Four vertices become six records, because corners 0 and 2 are shared by both triangles and
    // are written out once for each use.
    ASSERT_EQ(6, stream->Count());
    const int32_t order[] = {0, 1, 2, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(order[i]), (*stream)[i])) << i;

    helper->Clear();
    helper->AddTriangleStream(stream);
    EXPECT_EQ(6, helper->get_vertexCount());
    // The sharing is not recovered on the way back: each of the six records stays a vertex of its
    // own, named by exactly one index.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5}), VertexHelperIndices(helper));
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(order[i]), Read(helper, i))) << i;

    // Null lists change nothing.
    helper->AddTriangleStream(nullptr);
    helper->GetTriangleStream(nullptr);
    EXPECT_EQ(6, helper->get_vertexCount());
}

TEST_F(VertexHelperTest, AVertexStreamReplacesTheVerticesAndAppendsTheIndices)
{
    VertexHelper* helper = Quad();
    auto* verts = scriptrt::List<UIVertex>::New();
    verts->Add(VertexHelperCorner(5));
    verts->Add(VertexHelperCorner(6));
    auto* indices = scriptrt::List<int32_t>::New();
    indices->Add(1);
    indices->Add(0);
    // The two lists are treated differently. The quad's four vertices give way to the two new
    // ones, but its six indices stay in front of the new 1 and 0, unshifted. A caller who wants
    // only the new triangles clears the helper first.
    helper->AddVertexStream(verts, indices);
    EXPECT_EQ(2, helper->get_vertexCount());
    EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(6), Read(helper, 1)));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 3, 0, 1, 0}), VertexHelperIndices(helper));
    // With no records given the two vertices stay, and the indices are appended a second time: 8 +
    // 2 = 10.
    helper->AddVertexStream(nullptr, indices);
    EXPECT_EQ(2, helper->get_vertexCount());
    EXPECT_EQ(10, helper->get_indexCount());
}

TEST_F(VertexHelperTest, AMeshTakesFewerThan65000VerticesAndIsLeftEmptyAtTheLimit)
{
    Mesh* mesh = MakeMesh();
    VertexHelper* helper = VertexHelper::New();
    // Stops one short of the limit, at 64999 vertices, the largest count that a mesh accepts. They
    // lie on a grid 100 wide, so no two share a position.
    for (int32_t i = 0; i < VantoEngine::UI::kVertexHelperMaxVertices - 1; ++i)
        helper->AddVertex(Vector3{static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f}, Color32{},
                          Vector2{});
    helper->AddTriangle(0, 1, 2);
    helper->FillMesh(mesh);
    EXPECT_EQ(64999, mesh->get_vertexCount());

    // One more vertex makes exactly 65000, which is already refused: the limit itself is outside
    // the accepted range.
    helper->AddVertex(Vector3{}, Color32{}, Vector2{});
    const std::string raised = Raised([&] { helper->FillMesh(mesh); });
    EXPECT_EQ(std::string("System.ArgumentException: ") + VantoEngine::UI::kVertexHelperTooManyVertices, raised);
    // The mesh still held 64999 vertices from the fill before, so a count of 0 shows that the
    // refused fill emptied it rather than leaving the old contents.
    EXPECT_EQ(0, mesh->get_vertexCount());
    EXPECT_EQ(0u, mesh->GetIndices(0)->Length());
}

TEST_F(VertexHelperTest, AWrittenVertexReadsBackAndOneOutsideWritesNothing)
{
    VertexHelper* helper = Quad();
    helper->WriteVertex(VertexHelperCorner(8), 2);
    EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(8), Read(helper, 2)));
    // The neighbour is read as well, to show that the write touched vertex 2 alone.
    EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(3), Read(helper, 3)));

    helper->m_Tangents->RemoveAt(3); // one list shorter than the others: vertex 3 is half there
    // Position 3 still exists, so writing list by list would change it before reaching the short
    // tangent list. The check below therefore needs all six lists tested before the first write.
    const std::string raised = Raised([&] { helper->WriteVertex(VertexHelperCorner(8), 3); });
    EXPECT_EQ(0u, raised.find("System.ArgumentOutOfRangeException: ")) << raised;
    EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(3).position, (*helper->m_Positions)[3]));
    UIVertex untouched = VertexHelperCorner(1);
    // The same rule holds for reading: the caller's record keeps its old contents in full when any
    // attribute is missing.
    EXPECT_NE(std::string("nothing raised"), Raised([&] { helper->ReadVertex(untouched, 3); }));
    EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(1), untouched));
}

// The mesh's channels, read back through the engine, are the helper's lists; a helper made from the
// mesh holds them again.
TEST_F(VertexHelperTest, AFilledMeshReadsBackAsTheHelpersStreams)
{
    VertexHelper* helper = Quad();
    Mesh* mesh = MakeMesh();
    helper->FillMesh(mesh);
    auto* positions = mesh->get_vertices();
    auto* colors = mesh->get_colors();
    auto* uv0 = mesh->get_uv();
    auto* uv1 = mesh->get_uv2();
    auto* normals = mesh->get_normals();
    auto* tangents = mesh->get_tangents();
    // The lengths are asserted, not just expected, because the loop below indexes all six arrays
    // and must not run on a short one.
    ASSERT_EQ(4u, positions->Length());
    for (const size_t length : {colors->Length(), uv0->Length(), uv1->Length(), normals->Length(), tangents->Length()})
        ASSERT_EQ(4u, length);
    for (int32_t i = 0; i < 4; ++i)
    {
        const UIVertex corner = VertexHelperCorner(i);
        const auto at = static_cast<size_t>(i);
        EXPECT_TRUE(VertexHelperSame(corner.position, (*positions)[at])) << i;
        EXPECT_TRUE(VertexHelperSame(corner.color, (*colors)[at])) << i;
        EXPECT_TRUE(VertexHelperSame(corner.uv0, (*uv0)[at])) << i;
        EXPECT_TRUE(VertexHelperSame(corner.uv1, (*uv1)[at])) << i;
        EXPECT_TRUE(VertexHelperSame(corner.normal, (*normals)[at])) << i;
        EXPECT_TRUE(VertexHelperSame(corner.tangent, (*tangents)[at])) << i;
    }
    auto* indices = mesh->GetIndices(0);
    ASSERT_EQ(6u, indices->Length());
    // Taking the address of element 0 needs an array that is not empty, which the assertion on the
    // length guarantees.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 3, 0}),
              std::vector<int32_t>(&(*indices)[0], &(*indices)[0] + indices->Length()));
    // Centre plus extent is the greatest x. The corners lie at x = 0 to 3, so that is 1.5 + 1.5 =
    // 3.
    const VantoEngine::Bounds bounds = mesh->get_bounds();
    EXPECT_FLOAT_EQ(3.0f, bounds.m_Center.x + bounds.m_Extents.x) << "bounds recalculated over the positions";

    VertexHelper* read = VertexHelper::New(mesh);
    EXPECT_EQ(4, read->get_vertexCount());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 3, 0}), VertexHelperIndices(read));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(VertexHelperSame(VertexHelperCorner(i), Read(read, i))) << i;
}

TEST_F(VertexHelperTest, ADisposedHelperGaveItsListsBackAndRefusesEverything)
{
    using VantoEngine::UI::ListRecycler;
    VertexHelper* helper = Quad();
    // The idle counts are taken while the helper still holds its lists, and compared as
    // differences, because the pools are shared and may already hold lists from elsewhere.
    const int32_t idleIndexLists = ListRecycler<int32_t>::Pool()->get_idleCount();
    const int32_t idleVector2Lists = ListRecycler<Vector2>::Pool()->get_idleCount();
    helper->Dispose();
    EXPECT_EQ(idleIndexLists + 1, ListRecycler<int32_t>::Pool()->get_idleCount());
    // Two lists of this type go back, one for each set of texture coordinates, against a single
    // index list.
    EXPECT_EQ(idleVector2Lists + 2, ListRecycler<Vector2>::Pool()->get_idleCount());
    Mesh* mesh = MakeMesh();
    // The lambdas capture by reference and run inside this test, while helper and mesh are in
    // scope. A second Dispose is among them: it must raise like the rest and not hand the lists to
    // the pools again, where two later users could receive the same list.
    const std::vector<std::function<void()>> operations = {
        [&] { helper->Clear(); },
        [&] { helper->get_vertexCount(); },
        [&] { helper->get_indexCount(); },
        [&] { helper->AddVertex(Vector3{}, Color32{}, Vector2{}); },
        [&] { helper->AddTriangle(0, 1, 2); },
        [&] { helper->FillMesh(mesh); },
        [&] { helper->GetTriangleStream(scriptrt::List<UIVertex>::New()); },
        [&] { helper->Dispose(); },
    };
    for (size_t i = 0; i < operations.size(); ++i)
    {
        const std::string raised = Raised(operations[i]);
        EXPECT_EQ(0u, raised.find("System.NullReferenceException: ")) << i << ": " << raised;
    }
    EXPECT_EQ(idleIndexLists + 1, ListRecycler<int32_t>::Pool()->get_idleCount()) << "nothing given back twice";
}

TEST_F(VertexHelperTest, ANullMeshIsRefusedBeforeAnythingChanges)
{
    VertexHelper* helper = Quad();
    const std::string raised = Raised([&] { helper->FillMesh(nullptr); });
    EXPECT_EQ(0u, raised.find("System.NullReferenceException: ")) << raised;
    // The refusal concerns the argument only, so the helper keeps its vertices and can still fill
    // another mesh.
    EXPECT_EQ(4, helper->get_vertexCount());
}
} // namespace vertexhelpertests
