// The mesh effects on an image's quad: the shadow's and outline's vertex order, offsets and colours, the
// alpha product, the clamped distance and which setters dirty, a disabled effect and an empty mesh,
// position as uv1, and the legacy mesh path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Effects/Outline.h"
#include "UILibrary/Effects/PositionAsUV1.h"
#include "UILibrary/Effects/Shadow.h"
#include "UILibrary/Graphics/GraphicMeshTestSupport.h"
#include "UILibrary/Graphics/Image.h"

namespace mesheffecttests
{
using VantoEngine::Color;
using VantoEngine::Color32;
using VantoEngine::RectTransform;
using VantoEngine::UIVertex;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using VantoEngine::UI::Image;
using VantoEngine::UI::Outline;
using VantoEngine::UI::PositionAsUV1;
using VantoEngine::UI::Shadow;

// Gives each test an image of 100 by 100 units on the fixture's canvas. Tests build its quad into
// the shared vertex helper, run an effect on that helper directly and read the vertices back.
class MeshEffectTest : public uilibrarytests::UIGraphicMeshTest
{
protected:
    MeshEffectTest() : UIGraphicMeshTest("MeshEffectTests.dll") {}
    void SetUp() override
    {
        UIGraphicMeshTest::SetUp();
        VantoEngine::GameObject* object = MakeRectObject("Quad", m_Canvas->get_gameObject());
        static_cast<RectTransform*>(object->get_transform())->set_sizeDelta(Vector2{100.0f, 100.0f});
        m_Image = AddBehaviour<Image>(object); // no sprite: the plain rectangle, (-50, -50) to (50, 50)
        // Alpha is written as 128 over 255 so that it becomes the byte 128, the vertex alpha the
        // shadow test calculates with.
        m_Image->set_color(Color{1.0f, 1.0f, 1.0f, 128.0f / 255.0f});
    }
    // The image's quad, rebuilt into the helper.
    void Populate() { m_Image->OnPopulateMesh(m_Helper); }
    // Copies whatever the helper holds at the moment: four corners after Populate, or the longer
    // triangle list after a shadow or outline has run.
    std::vector<UIVertex> Vertices()
    {
        std::vector<UIVertex> out(static_cast<size_t>(m_Helper->get_vertexCount()));
        for (int32_t i = 0; i < m_Helper->get_vertexCount(); ++i)
            m_Helper->ReadVertex(out[static_cast<size_t>(i)], i);
        return out;
    }
    // The quad as a triangle list: corners 0, 1, 2, 2, 3, 0.
    std::vector<UIVertex> QuadStream()
    {
        // Populating again leaves the helper with the fresh quad, so a test can take the expected
        // source here and then run the effect on the same geometry. It has to be called before the
        // effect, whose output would otherwise be overwritten.
        Populate();
        const std::vector<UIVertex> corners = Vertices();
        return {corners[0], corners[1], corners[2], corners[2], corners[3], corners[0]};
    }

    Image* m_Image = nullptr;
};

// `actual[at ..]` is `source` moved by (dx, dy), in the colour when given, every other attribute kept.
void ExpectMoved(const std::vector<UIVertex>& source, const std::vector<UIVertex>& actual, size_t at, float dx,
                 float dy, const Color32* color, const std::string& what)
{
    // Guards the indexing below. A failed ASSERT leaves only this function, and the calling test
    // goes on.
    ASSERT_LE(at + source.size(), actual.size()) << what;
    for (size_t i = 0; i < source.size(); ++i)
    {
        const UIVertex& s = source[i];
        const UIVertex& a = actual[at + i];
        EXPECT_FLOAT_EQ(s.position.x + dx, a.position.x) << what << ", vertex " << i;
        EXPECT_FLOAT_EQ(s.position.y + dy, a.position.y) << what << ", vertex " << i;
        EXPECT_FLOAT_EQ(s.position.z, a.position.z) << what << ", vertex " << i;
        EXPECT_EQ(s.uv0, a.uv0) << what << ", vertex " << i;
        EXPECT_EQ(s.normal, a.normal) << what << ", vertex " << i;
        // Without a colour, the vertex has to keep the one it had in the source.
        const Color32 expected = color != nullptr ? *color : s.color;
        EXPECT_EQ(expected.r, a.color.r) << what << ", vertex " << i;
        EXPECT_EQ(expected.a, a.color.a) << what << ", vertex " << i;
    }
}

TEST_F(MeshEffectTest, AShadowPutsAnOffsetRecolouredCopyUnderTheQuad)
{
    auto* shadow = AddBehaviour<Shadow>(m_Image->get_gameObject());
    const std::vector<UIVertex> quad = QuadStream();
    shadow->ModifyMesh(m_Helper);
    const std::vector<UIVertex> out = Vertices();
    // Six vertices for the shadow and six for the quad. The result is a plain triangle list
    // without shared corners, so there are as many indices as vertices.
    ASSERT_EQ(12u, out.size());
    EXPECT_EQ(12, m_Helper->get_indexCount());
    // (0, 0, 0, 0.5) is alpha 127 as bytes; times the vertex alpha 128 over 255, truncated: 63.
    const Color32 shade{0, 0, 0, static_cast<uint8_t>(127 * 128 / 255)};
    // (1, -1) is the effect's default distance. The shadow takes the first six places because
    // earlier triangles are drawn first, which puts it under the quad.
    ExpectMoved(quad, out, 0, 1.0f, -1.0f, &shade, "the shadow");
    ExpectMoved(quad, out, 6, 0.0f, 0.0f, nullptr, "the quad itself");
}

TEST_F(MeshEffectTest, AnOutlineDrawsFourShadowsInItsOrderThenTheQuad)
{
    auto* outline = AddBehaviour<Outline>(m_Image->get_gameObject());
    outline->set_effectDistance(Vector2{2.0f, 3.0f});
    // With the graphic's alpha left out, the copies keep the effect's full 255; multiplied by the
    // vertex alpha of 128 they would come out at 128.
    outline->set_useGraphicAlpha(false);
    outline->set_effectColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    const std::vector<UIVertex> quad = QuadStream();
    outline->ModifyMesh(m_Helper);
    const std::vector<UIVertex> out = Vertices();
    // Four shadows of six vertices and the quad's own six make 30, so the blocks start at 0, 6,
    // 12, 18 and 24.
    ASSERT_EQ(30u, out.size());
    const Color32 red{255, 0, 0, 255};
    ExpectMoved(quad, out, 0, 2.0f, 3.0f, &red, "(+x, +y)");
    ExpectMoved(quad, out, 6, 2.0f, -3.0f, &red, "(+x, -y)");
    ExpectMoved(quad, out, 12, -2.0f, 3.0f, &red, "(-x, +y)");
    ExpectMoved(quad, out, 18, -2.0f, -3.0f, &red, "(-x, -y)");
    ExpectMoved(quad, out, 24, 0.0f, 0.0f, nullptr, "the quad itself");
}

TEST_F(MeshEffectTest, ShadowAlphaIsTheProductOfBothWhenAsked)
{
    auto* shadow = AddBehaviour<Shadow>(m_Image->get_gameObject());
    // The product is divided by 255 and truncated: 128 * 128 / 255 is 64.25, giving 64. In the
    // last row the vertex alpha of 7 is ignored and the effect's 128 stays.
    const struct
    {
        bool useGraphicAlpha;
        uint8_t effectAlpha, vertexAlpha, expected;
    } cases[] = {{true, 128, 128, 64}, {true, 255, 255, 255}, {true, 128, 0, 0}, {false, 128, 7, 128}};
    for (const auto& c : cases)
    {
        shadow->set_useGraphicAlpha(c.useGraphicAlpha);
        auto* verts = scriptrt::List<UIVertex>::New();
        UIVertex v = UIVertex::simpleVert();
        v.color.a = c.vertexAlpha;
        verts->Add(v);
        // The range 0 to 1 covers the single vertex. A copy of it is appended and the vertex at
        // the front becomes the shadow, so index 0 has the new alpha and index 1 the original.
        shadow->AddShadowNoAlloc(verts, Color32{9, 9, 9, c.effectAlpha}, 0, 1, 0.0f, 0.0f);
        ASSERT_EQ(2, verts->Count());
        EXPECT_EQ(c.expected, (*verts)[0].color.a) << int(c.effectAlpha) << " x " << int(c.vertexAlpha);
        EXPECT_EQ(c.vertexAlpha, (*verts)[1].color.a) << "the copy keeps its own alpha";
    }
}

TEST_F(MeshEffectTest, DistanceIsClampedAndOnlyItsSetterComparesBeforeDirtying)
{
    auto* shadow = AddBehaviour<Shadow>(m_Image->get_gameObject());
    EXPECT_EQ((Vector2{1.0f, -1.0f}), shadow->get_effectDistance());
    // Each component is limited to 600 in either direction, so 700 becomes 600 and -1000 becomes
    // -600.
    shadow->set_effectDistance(Vector2{700.0f, -1000.0f});
    EXPECT_FLOAT_EQ(600.0f, shadow->get_effectDistance().x);
    EXPECT_FLOAT_EQ(-600.0f, shadow->get_effectDistance().y);

    const auto dirtiedBy = [&](auto set)
    {
        // The flag is cleared before each setter, since adding the effect or an earlier setter may
        // have left it set.
        m_Image->m_VerticesDirty = false;
        set();
        return m_Image->m_VerticesDirty;
    };
    // These are the values already stored after clamping, so the setter sees no change. The next
    // line changes x alone, and that is enough to dirty.
    EXPECT_FALSE(dirtiedBy([&] { shadow->set_effectDistance(Vector2{600.0f, -600.0f}); }));
    EXPECT_TRUE(dirtiedBy([&] { shadow->set_effectDistance(Vector2{5.0f, -600.0f}); }));
    // The colour and alpha setters are given their current values and still dirty the graphic,
    // because they do not compare first.
    EXPECT_TRUE(dirtiedBy([&] { shadow->set_effectColor(shadow->get_effectColor()); }));
    EXPECT_TRUE(dirtiedBy([&] { shadow->set_useGraphicAlpha(shadow->get_useGraphicAlpha()); }));
    EXPECT_TRUE(dirtiedBy([&] { shadow->set_enabled(false); })) << "disabling rebuilds the graphic without it";
    EXPECT_TRUE(dirtiedBy([&] { shadow->set_enabled(true); }));
}

TEST_F(MeshEffectTest, ADisabledEffectAndAnEmptyMeshChangeNothing)
{
    auto* shadow = AddBehaviour<Shadow>(m_Image->get_gameObject());
    auto* outline = AddBehaviour<Outline>(m_Image->get_gameObject());
    shadow->set_enabled(false);
    outline->set_enabled(false);
    Populate();
    // The effects are called directly here, so each has to notice for itself that it is disabled.
    // The quad keeps its four shared corners and six indices instead of being expanded into a
    // triangle list.
    shadow->ModifyMesh(m_Helper);
    outline->ModifyMesh(m_Helper);
    EXPECT_EQ(4, m_Helper->get_vertexCount()) << "the quad as the graphic built it";
    EXPECT_EQ(6, m_Helper->get_indexCount());

    shadow->set_enabled(true);
    outline->set_enabled(true);
    auto* uv1 = AddBehaviour<PositionAsUV1>(m_Image->get_gameObject());
    // The second half runs enabled effects on a helper without vertices; they must add nothing to
    // it.
    m_Helper->Clear();
    shadow->ModifyMesh(m_Helper);
    outline->ModifyMesh(m_Helper);
    uv1->ModifyMesh(m_Helper);
    EXPECT_EQ(0, m_Helper->get_vertexCount());
    EXPECT_EQ(0, m_Helper->get_indexCount());
}

TEST_F(MeshEffectTest, PositionAsUv1CopiesEachCornersPosition)
{
    auto* effect = AddBehaviour<PositionAsUV1>(m_Image->get_gameObject());
    Populate();
    effect->ModifyMesh(m_Helper);
    const std::vector<UIVertex> out = Vertices();
    // This effect writes into the existing vertices, so there are still four and not a six-vertex
    // triangle list.
    ASSERT_EQ(4u, out.size());
    // The corners run from bottom left to top left, top right and bottom right.
    const Vector2 expected[] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], out[i].uv1) << i;
    EXPECT_EQ(6, m_Helper->get_indexCount()) << "the triangles stay";
}

TEST_F(MeshEffectTest, TheLegacyMeshPathRunsTheEffectThroughATemporaryHelper)
{
    auto* shadow = AddBehaviour<Shadow>(m_Image->get_gameObject());
    VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
    Populate();
    // The mesh starts as the plain quad with four vertices, so the 12 below show that the effect's
    // result was written back to the same mesh.
    m_Helper->FillMesh(mesh);
    shadow->ModifyMesh(mesh);
    EXPECT_EQ(12, mesh->get_vertexCount());
    // The first vertex is the shadow's copy of corner 0: its x of -50 moved by 1 gives -49.
    EXPECT_FLOAT_EQ(-49.0f, mesh->get_vertices()->At<Vector3>(0).x) << "the shadow first, moved by (1, -1)";
    // The test created this mesh itself, so it also destroys it.
    VantoEngine::Object::DestroyImmediate(mesh);
}
} // namespace mesheffecttests
