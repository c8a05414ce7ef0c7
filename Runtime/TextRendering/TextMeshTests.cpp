// The TextMesh component: defaults and stored form, rebuilds only on change, the anchored and scaled
// mesh, the mesh renderer it sets up, and the rebuild after a font texture rebuild.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "Runtime/TextRendering/TextMesh.h"

namespace TextRendering
{
namespace
{
// Tests the mesh a TextMesh component builds, often by its vertex count: a text of n characters
// gives 4 * (n + 1). The setters rebuild the mesh at once, so a test sets a property and reads the
// positions straight after; to learn whether a rebuild took place, it clears the mesh and looks
// whether it fills again. The fixture supplies the initialized classes, a font of fixed metrics
// with a pixel scale of 1, and lists of the game objects made, which TearDown destroys before the
// base goes. This helper returns a mesh's positions, or an empty vector for a mesh without
// vertices.
std::vector<Vector3f> TextMeshPositions(const Mesh& mesh)
{
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    if (!positions.empty())
        mesh.GetVertices(positions.data());
    return positions;
}

class TextMeshTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        EnsureGameObjectClassesInitialized();
        MessageHandler& handler = GetMessageHandler();
        // The order counts: the handler gets the types first, then the classes add their
        // callbacks, and ResolveCallbacks runs over the complete set.
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        Renderer::InitializeClass();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        TextMesh::InitializeClass();
        handler.ResolveCallbacks();
        m_Fixed = MakeFixedMetricsFont(kMemTest);
        m_Fixed->GetImpl().m_PixelScale = 1.0f; // one unit a layout unit
        m_Objects.push_back(m_Fixed);
        Material& material = Make<Material>();
        m_Fixed->m_DefaultMaterial = PPtr<Material>(material.GetInstanceID());
    }
    void TearDown() override
    {
        // Newest first. A test may already have destroyed its object, so the stored ID is looked
        // up and compared with the pointer before anything is dereferenced.
        for (size_t i = m_Made.size(); i-- > 0;)
            if (FindObjectInRegistry(m_MadeIDs[i]) == m_Made[i])
                DestroyGameObjectHierarchy(*m_Made[i]);
        Renderer::ProcessPendingRenderers(true);
        FontTest::TearDown();
        // The classes' message callbacks go again: other tests expect a handler without them.
        MessageHandler& handler = GetMessageHandler();
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.ResolveCallbacks();
    }

    GameObject& Track(GameObject& gameObject)
    {
        // The two lists run in parallel. The ID is read now, while the object lives, because
        // TearDown cannot ask a destroyed object for it.
        m_Made.push_back(&gameObject);
        m_MadeIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    // A text mesh with its mesh renderer (the component rules add one), over the fixed font.
    TextMesh& MakeTextMesh(const char* text)
    {
        GameObject& gameObject = Track(CreateGameObject("text", {"Transform", "TextMesh"}));
        auto& textMesh = *static_cast<TextMesh*>(gameObject.QueryComponentByType(&TypeOf::TextMesh));
        // With the font set first, SetText can build the mesh straight away, so the caller gets a
        // component whose mesh already holds the text.
        textMesh.SetFont(m_Fixed->GetInstanceID());
        textMesh.SetText(text, std::char_traits<char>::length(text));
        return textMesh;
    }
    static MeshRenderer* RendererOf(const TextMesh& textMesh)
    {
        return static_cast<MeshRenderer*>(textMesh.GetGameObject().QueryComponentByType(&TypeOf::MeshRenderer));
    }

    Font* m_Fixed = nullptr;
    std::vector<GameObject*> m_Made;
    std::vector<int32_t> m_MadeIDs;
};
} // namespace

TEST_F(TextMeshTest, ANewComponentHasTheResetDefaults)
{
    // This component has no game object and is in none of the fixture's lists, so the test frees
    // it itself at the end.
    auto* textMesh = static_cast<TextMesh*>(Object::Produce(&TypeOf::TextMesh, 0, kMemTest, kCreateObjectDefault));
    textMesh->Reset();
    EXPECT_EQ(1.0f, textMesh->GetCharacterSize());
    EXPECT_EQ(1.0f, textMesh->GetLineSpacing());
    EXPECT_EQ(4.0f, textMesh->GetTabSize());
    EXPECT_EQ(0.0f, textMesh->GetOffsetZ());
    EXPECT_EQ(0, textMesh->GetAnchor());
    EXPECT_EQ(0, textMesh->GetAlignment());
    EXPECT_EQ(0, textMesh->GetFontSize());
    EXPECT_EQ(0, textMesh->GetFontStyle());
    EXPECT_TRUE(textMesh->GetRichText());
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), textMesh->GetColor());
    EXPECT_TRUE(textMesh->GetText().Empty());
    EXPECT_EQ(0, textMesh->GetFontInstanceID());
    DestroyAndFreeObject(textMesh);
}

TEST_F(TextMeshTest, FieldsRoundTripThroughStreamAndTypeTreeInTheirStoredOrder)
{
    TextMesh& written = MakeTextMesh("<b>stored</b>");
    // Each value set from here on differs from its default, so a field lost or swapped on the way
    // would show in the checks below.
    written.SetOffsetZ(2.5f);
    written.SetCharacterSize(3.0f);
    written.SetLineSpacing(1.5f);
    written.SetAnchor(7);
    written.SetAlignment(2);
    written.SetTabSize(8.0f);
    written.SetFontSize(24);
    written.SetFontStyle(kStyleItalic);
    written.SetRichText(false);
    written.SetColor(ColorRGBA32(1, 2, 3, 4));

    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.Next())
        fields.push_back(std::string(field.GetName()) + " " + field.GetType());
    EXPECT_EQ((std::vector<std::string>{"m_GameObject PPtr<GameObject>", "m_Text string", "m_OffsetZ float",
                                        "m_CharacterSize float", "m_LineSpacing float", "m_Anchor SInt16",
                                        "m_Alignment SInt16", "m_TabSize float", "m_FontSize int", "m_FontStyle int",
                                        "m_RichText bool", "m_Font PPtr<Font>", "m_Color ColorRGBA"}),
              fields);

    TextMesh& streamed = MakeTextMesh("");
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    TextMesh& checked = MakeTextMesh("");
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (const TextMesh* read : {&streamed, &checked})
    {
        // The tags come back as they were written: what is stored is the source string, not the
        // laid out text.
        EXPECT_STREQ("<b>stored</b>", read->GetText().CStr());
        EXPECT_EQ(2.5f, read->GetOffsetZ());
        EXPECT_EQ(3.0f, read->GetCharacterSize());
        EXPECT_EQ(1.5f, read->GetLineSpacing());
        EXPECT_EQ(7, read->GetAnchor());
        EXPECT_EQ(2, read->GetAlignment());
        EXPECT_EQ(8.0f, read->GetTabSize());
        EXPECT_EQ(24, read->GetFontSize());
        EXPECT_EQ(kStyleItalic, read->GetFontStyle());
        EXPECT_FALSE(read->GetRichText());
        EXPECT_EQ(m_Fixed->GetInstanceID(), read->GetFontInstanceID());
        EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), read->GetColor());
    }
}

TEST_F(TextMeshTest, SettingAValueItAlreadyHasDoesNotRebuild)
{
    TextMesh& textMesh = MakeTextMesh("Hi");
    Mesh& mesh = *textMesh.GetMesh();
    ASSERT_EQ(12u, mesh.GetVertexCount());
    mesh.Clear(false); // a rebuild would fill it again
    // Each call up to the count check repeats the present value; size 0, anchor 0 and white are
    // the defaults. A single rebuild would bring the 12 vertices back.
    textMesh.SetText("Hi", 2);
    textMesh.SetFont(m_Fixed->GetInstanceID());
    textMesh.SetFontSize(0);
    textMesh.SetAnchor(0x10000); // the same anchor as a 16-bit value
    textMesh.SetColor(ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(0u, mesh.GetVertexCount());
    textMesh.SetText("Ho!", 3);
    EXPECT_EQ(16u, mesh.GetVertexCount());
}

TEST_F(TextMeshTest, MiddleCentreCentresTheBlockOnTheLocalOriginWithItsLinesFromTheLeftEdge)
{
    TextMesh& textMesh = MakeTextMesh("ab\ncde"); // 18 wide, 28 high
    textMesh.SetAnchor(4);
    const Mesh& mesh = *textMesh.GetMesh();
    const std::vector<Vector3f> positions = TextMeshPositions(mesh);
    // Six characters and the end slot make 4 * 7 = 28 vertices; that the block is also 28 high (13
    // + 15) is chance.
    ASSERT_EQ(28u, positions.size());
    // Layout y downwards becomes local y upwards about the block's middle (14).
    EXPECT_EQ(Vector3f(kFixedFontBearing - 9.0f, 14.0f - 10.0f, 0.0f), positions[3]);         // "a", bottom left
    // "c" is slot 3, as the line break takes slot 2. Its bottom lies at 25, one line of 15 below
    // the 10 of "a", so y is 14 - 25 = -11.
    EXPECT_EQ(Vector3f(kFixedFontBearing - 9.0f, 14.0f - 25.0f, 0.0f), positions[3 * 4 + 3]); // "c"
    // "e" is slot 5 and starts 12 from the left edge, after two characters of 6. Its top lies at
    // 15 + 2 = 17, so y is 14 - 17 = -3.
    EXPECT_EQ(Vector3f(12.0f + kFixedFontBearing + kFixedFontGlyphWidth - 9.0f, 14.0f - 17.0f, 0.0f),
              positions[5 * 4 + 1]); // "e", top right
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), mesh.GetBounds().m_Center);
    // The bounds cover the whole block and not just the glyph quads: 18 by 28 gives half sizes of
    // 9 and 14.
    EXPECT_EQ(Vector3f(9.0f, 14.0f, 0.0f), mesh.GetBounds().m_Extent);
}

TEST_F(TextMeshTest, CentredAndRightAlignedLinesKeepTheBlocksLeftEdgeAtAnUpperLeftAnchor)
{
    // "cde" is the widest line, so neither alignment has any room to shift it. Its "c" is slot 3
    // and starts at vertex 12.
    for (const int16_t alignment : {int16_t(1), int16_t(2)})
    {
        TextMesh& textMesh = MakeTextMesh("");
        textMesh.SetAlignment(alignment);
        textMesh.SetText("ab\ncde", 6);
        const std::vector<Vector3f> positions = TextMeshPositions(*textMesh.GetMesh());
        ASSERT_EQ(28u, positions.size());
        // The 18-wide "cde" line starts at the block's left edge, the anchor.
        EXPECT_EQ(kFixedFontBearing, positions[3 * 4].x) << alignment;
    }
}

TEST_F(TextMeshTest, LocalSizeIsTheLayoutsTimesTheCharacterSizeAndTheFontsPixelScaleAtItsOffset)
{
    TextMesh& textMesh = MakeTextMesh("");
    // This writes the font's field directly, which rebuilds no text mesh; the setters that follow
    // lay the text out with the new scale.
    m_Fixed->GetImpl().m_PixelScale = 0.5f;
    textMesh.SetCharacterSize(4.0f);
    textMesh.SetOffsetZ(-3.0f);
    textMesh.SetText("a", 1);
    const std::vector<Vector3f> positions = TextMeshPositions(*textMesh.GetMesh());
    ASSERT_EQ(8u, positions.size());
    // The factor is 4 * 0.5 = 2. The glyph's top, 2 down in the layout, lands at -4 and its
    // bottom, 10 down, at -20. The offset is not scaled, so z stays -3.
    EXPECT_EQ(Vector3f(2.0f * kFixedFontBearing, -2.0f * 2.0f, -3.0f), positions[0]);
    EXPECT_EQ(Vector3f(2.0f * (kFixedFontBearing + kFixedFontGlyphWidth), -2.0f * 10.0f, -3.0f), positions[2]);
}

TEST_F(TextMeshTest, AMeshRendererAddedLaterShowsTheTextMeshesMesh)
{
    GameObject& gameObject = Track(CreateGameObject("bare", {"Transform"}));
    auto* textMesh = static_cast<TextMesh*>(AddComponentInternal(gameObject, TypeOf::TextMesh.persistentTypeID));
    ASSERT_NE(nullptr, textMesh);
    textMesh->SetFont(m_Fixed->GetInstanceID());
    textMesh->SetText("late", 4);
    auto* renderer =
        static_cast<MeshRenderer*>(AddComponent(gameObject, TypeOf::MeshRenderer.persistentTypeID, nullptr, nullptr));
    ASSERT_NE(nullptr, renderer);
    // Nothing is set on the text mesh after the renderer arrives, so the link has to come from
    // adding the renderer.
    EXPECT_EQ(textMesh->GetMesh()->GetInstanceID(), renderer->GetSharedMeshID());
}

TEST_F(TextMeshTest, AnEmptyFirstMaterialSlotGetsTheFontsMaterialAndAFilledOneIsKept)
{
    ScopedBuiltinResourcesFile builtin;
    std::string error;
    ASSERT_TRUE(builtin.Open(error)) << error;
    Font* defaultFont = GetBuiltinFont();
    ASSERT_NE(nullptr, defaultFont);
    Material& own = Make<Material>();
    // ID 0 leaves the slot empty, to be filled with the built-in font's material; the other ID has
    // to survive the adding of the text mesh.
    for (const int32_t filled : {0, own.GetInstanceID()})
    {
        GameObject& gameObject = Track(CreateGameObject("slot", {"Transform", "MeshRenderer"}));
        auto* renderer = static_cast<MeshRenderer*>(gameObject.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(filled, 0);
        auto* textMesh =
            static_cast<TextMesh*>(AddComponent(gameObject, TypeOf::TextMesh.persistentTypeID, nullptr, nullptr));
        ASSERT_NE(nullptr, textMesh);
        EXPECT_EQ(defaultFont, textMesh->GetFont()); // none set: the built-in font
        EXPECT_EQ(filled != 0 ? filled : defaultFont->GetDefaultMaterial().GetInstanceID(), renderer->GetMaterial(0));
        EXPECT_EQ(textMesh->GetMesh()->GetInstanceID(), renderer->GetSharedMeshID());
    }
    // The built-in file closes when this body ends, before TearDown runs, so everything that uses
    // its font goes now: the game objects, newest first, and the cached entries. The lists are
    // emptied too, which leaves TearDown no stale pointers to look at.
    for (size_t i = m_Made.size(); i-- > 0;)
        DestroyGameObjectHierarchy(*m_Made[i]);
    m_Made.clear();
    m_MadeIDs.clear();
    TextMeshGenerator::Flush();
}

TEST_F(TextMeshTest, AFontTextureRebuildRebuildsEveryTextMesh)
{
    TextMesh& first = MakeTextMesh("one");
    TextMesh& second = MakeTextMesh("second");
    // Both meshes are emptied so that only a rebuild can bring vertices back: 4 * 4 for three
    // letters and 4 * 7 for six.
    first.GetMesh()->Clear(false);
    second.GetMesh()->Clear(false);
    RebuildAllTextMeshes();
    EXPECT_EQ(16u, first.GetMesh()->GetVertexCount());
    EXPECT_EQ(28u, second.GetMesh()->GetVertexCount());
}

TEST_F(TextMeshTest, WithoutAnyFontTheMeshStaysAsItIs)
{
    TextMesh& textMesh = MakeTextMesh("kept");
    ASSERT_EQ(20u, textMesh.GetMesh()->GetVertexCount());
    textMesh.SetFont(0); // no font and no built-in one
    EXPECT_EQ(nullptr, textMesh.GetFont());
    // The 4 * 5 vertices are those built with the earlier font: losing the font leaves the old
    // mesh in place and does not empty it.
    EXPECT_EQ(20u, textMesh.GetMesh()->GetVertexCount());
}

TEST_F(TextMeshTest, DestroyingTheComponentDestroysItsMesh)
{
    TextMesh& textMesh = MakeTextMesh("gone");
    // The ID is read before the destruction, since afterwards the component and its mesh are gone
    // and only the number may be used.
    const int32_t meshID = textMesh.GetMesh()->GetInstanceID();
    // The object stays listed in m_Made, and TearDown passes over it because its ID no longer
    // leads to it in the registry.
    DestroyGameObjectHierarchy(textMesh.GetGameObject());
    EXPECT_EQ(nullptr, FindObjectInRegistry(meshID));
}
} // namespace TextRendering
