/*
 * Writes the built-in resources file into a temporary folder, opens it through the path remaps and
 * checks that its objects load with the expected names, sizes and links. The fixture writes and
 * mounts the file afresh for each test, so a test body only looks things up: by class and resource
 * name through the resource table, or by local identifier through the persistent manager. Objects
 * read through the persistent manager are destroyed by the test that read them, while those taken
 * from the table are left to the fixture's teardown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Resources/BuiltinPathRemaps.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Runtime/TextRendering/Font.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BuiltinGUISkinWriter.h"
#include "Tools/DataTool/BuiltinResourcesWriter.h"

namespace
{
// The file vanto-data writes, opened where the player opens it (the built-in path remaps), with the
// resource table initialised over it; undone whatever way a test ends.
class BuiltinResourcesFile : public testing::Test
{
protected:
    // Each step builds on the one before: the folder, then Data inside it, then the file, then the
    // remaps that lead to it, and last the table over it. A failed ASSERT returns from here at
    // once; gtest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        TextRendering::InitializeFontEngine();
        ASSERT_TRUE(m_Folder.Create("builtinresources"));
        // create_directory makes a single level and returns false when the directory is already
        // there, so the parent has to exist and must not yet hold a Data folder.
        ASSERT_TRUE(std::filesystem::create_directory(m_Folder.GetPath() + "/Data"));
        std::string error;
        ASSERT_TRUE(WriteBuiltinResources(m_Folder.GetPath() + "/Data/vanto default resources", m_Shaders, error))
            << error;
        // The remaps are given the folder that holds Data, not Data itself.
        InstallBuiltinPathRemaps(EngineString(m_Folder.GetPath().c_str()));
        m_Resources.InitializeResources();
    }

    // The table's objects go first, while their stream is still loaded, and the stream is unloaded
    // before the members are destroyed, so m_Folder still exists at that point. The persistent
    // manager outlives the fixture, so both remaps are reset here to keep one test's temporary
    // path from reaching the next.
    void TearDown() override
    {
        m_Resources.DestroyAllResources();
        PersistentManager& persistent = GetPersistentManager();
        persistent.UnloadStream(BuiltinResourceManager::kResourceFilePath, true);
        persistent.SetPathRemap("library/vanto default resources", "");
        persistent.SetPathRemap("resources/vanto_builtin_extra", "");
    }

    // Loaded shaders make their runtime form: on the null device every variant counts as supported.
    ShaderTestDevice m_Device{kGfxRendererNull};
    TemporaryFolder m_Folder;
    // Filled by the writer in SetUp. It is how the tests get from a baked shader name to the local
    // identifier under which the shader is stored.
    std::vector<BuiltinShaderEntry> m_Shaders;
    BuiltinResourceManager m_Resources;
};

// The table's shaders and meshes by name and class, the others by their identifiers, each a Shader of the
// baked name.
TEST_F(BuiltinResourcesFile, EveryBuiltinShaderAndMeshLoadsByNameAndClass)
{
    BuiltinResourceManager& resources = m_Resources;
    const struct
    {
        const char* resource;
        const char* name;
    } table[] = {{"Internal-ErrorShader.shader", "Hidden/InternalErrorShader"},
                 {"Internal-Clear.shader", "Hidden/InternalClear"},
                 {"Internal-Colored.shader", "Hidden/Internal-Colored"}};
    for (const auto& entry : table)
    {
        Object* object = resources.GetResource(&TypeOf::Shader, entry.resource);
        // Fatal, unlike the name check, because the next line dereferences the object.
        ASSERT_NE(nullptr, object) << entry.resource;
        EXPECT_STREQ(entry.name, object->GetName()) << entry.resource;
    }
    // The primitive meshes, with the vertices and triangles of their shapes.
    const struct
    {
        const char* resource;
        const char* name;
        uint32_t vertices;
        // Three per triangle. The plane is a grid of 10 by 10 cells: 11 * 11 = 121 vertices and 10
        // * 10 * 2 * 3 = 600 indices. The cube has 6 faces with 4 corners of their own, so 24
        // vertices rather than 8, and 6 * 2 * 3 = 36 indices.
        uint32_t indices;
    } meshes[] = {{"Cube.fbx", "Cube", 24, 36},
                  {"Quad.fbx", "Quad", 4, 6},
                  {"Plane.fbx", "Plane", 121, 600},
                  {"icosahedron.fbx", "icosahedron", 12, 60},
                  {"icosphere.fbx", "icosphere", 312, 960},
                  {"pyramid.fbx", "pyramid", 5, 18}};
    for (const auto& entry : meshes)
    {
        // The cast gives null both for a resource that is not found and for an object of another
        // class, so the one assertion below covers both.
        auto* mesh = dynamic_cast<Mesh*>(resources.GetResource(&TypeOf::Mesh, entry.resource));
        ASSERT_NE(nullptr, mesh) << entry.resource;
        EXPECT_STREQ(entry.name, mesh->GetName());
        EXPECT_EQ(entry.vertices, mesh->GetVertexCount()) << entry.resource;
        std::vector<uint32_t> triangles;
        // The expected index count is that of submesh 0, while the vertex count above is that of
        // the whole mesh.
        mesh->GetSubMeshTriangles(0, triangles);
        EXPECT_EQ(entry.indices, triangles.size()) << entry.resource;
    }

    PersistentManager& persistent = GetPersistentManager();
    std::vector<std::string> named;
    for (const BuiltinShaderEntry& shader : m_Shaders)
    {
        // Entries outside the name map are not loaded by this loop, and they must not turn up in
        // the list compared at the end.
        if (!shader.inNameMap)
            continue;
        // The path and local identifier are first turned into an instance ID, which the persistent
        // manager then reads from the file. The resource table takes no part in this lookup.
        Object* object = persistent.ReadAndActivateObject(persistent.GetInstanceIDFromPathAndFileID(
            BuiltinResourceManager::kResourceFilePath, shader.localIdentifier));
        ASSERT_NE(nullptr, object) << shader.name;
        // Compares the type record's address, so a class derived from Shader would fail too.
        ASSERT_EQ(&TypeOf::Shader, object->GetType()) << shader.name;
        EXPECT_EQ(shader.name, object->GetName());
        EXPECT_GE(shader.localIdentifier, 13000);
        named.push_back(shader.name);
        // The object was read past the table, so the test destroys it itself.
        DestroyAndFreeObject(object);
    }
    // Comparing whole vectors checks content, count and order together. A shader added to, dropped
    // from or moved within the mapped entries of the writer's list fails here until this list is
    // changed to match.
    EXPECT_EQ((std::vector<std::string>{"Hidden/TerrainEngine/BillboardTree",
                                        "Hidden/BlitCopy",
                                        "Hidden/BlitCopyDepth",
                                        "Hidden/CubeBlend",
                                        "Hidden/CubeBlur",
                                        "Hidden/CubeCopy",
                                        "Legacy Shaders/Diffuse",
                                        "Standard",
                                        "Hidden/Internal-CombineDepthNormals",
                                        "Hidden/Internal-DeferredReflections",
                                        "Hidden/Internal-DeferredShading",
                                        "Hidden/Internal-DepthNormalsTexture",
                                        "Hidden/Internal-Flare",
                                        "Hidden/Internal-GUITexture",
                                        "Hidden/Internal-GUITextureBlit",
                                        "Hidden/Internal-GUITextureClip",
                                        "Hidden/Internal-GUITextureClipText",
                                        "Hidden/Internal-Halo",
                                        "Hidden/Internal-MotionVectors",
                                        "Hidden/Internal-PrePassLighting",
                                        "Hidden/Internal-ScreenSpaceShadows",
                                        "Hidden/Internal-StencilWrite",
                                        "Particles/Alpha Blended",
                                        "Projector/Texture",
                                        "Province",
                                        "Map/Scenery",
                                        "Skybox/6 Sided",
                                        "Skybox/Gradient",
                                        "Map/SpriteMesh",
                                        "Sprites/Default",
                                        "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                        "Hidden/TerrainEngine/Details/Vertexlit",
                                        "Hidden/TerrainEngine/Details/WavingDoublePass",
                                        "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass",
                                        "Nature/Terrain/Diffuse",
                                        "UI/Default",
                                        "UI/DefaultETC1",
                                        "Unlit",
                                        "Map/Water"}),
              named);
}

// A baked shader finds the shaders it names only in its own dependency list (no name map is asked): the terrain's
// first pass, read from the file, reaches its add pass and base-map shader there.
TEST_F(BuiltinResourcesFile, ABuiltinShaderFindsTheShadersItNamesInItsOwnDependencies)
{
    PersistentManager& persistent = GetPersistentManager();
    // Searches the writer's list for the baked name and reads that entry's object from the file.
    // Null means either that no entry has the name or that the object read is not a Shader, so
    // callers assert on the result before using it.
    const auto read = [&](const char* name) -> Shader*
    {
        for (const BuiltinShaderEntry& entry : m_Shaders)
            if (entry.name == name)
                return dynamic_cast<Shader*>(persistent.ReadAndActivateObject(persistent.GetInstanceIDFromPathAndFileID(
                    BuiltinResourceManager::kResourceFilePath, entry.localIdentifier)));
        return nullptr;
    };
    Shader* firstPass = read("Nature/Terrain/Diffuse");
    ASSERT_NE(nullptr, firstPass);
    // The argument is the key under which the first pass lists the shader, not the name of the
    // shader itself: AddPassShader leads to Hidden/TerrainEngine/Splatmap/Diffuse-AddPass.
    Shader* addPass = firstPass->GetDependency("AddPassShader");
    ASSERT_NE(nullptr, addPass);
    EXPECT_STREQ("Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", addPass->GetName());
    Shader* baseMap = firstPass->GetDependency("BaseMapShader");
    ASSERT_NE(nullptr, baseMap);
    EXPECT_STREQ("Legacy Shaders/Diffuse", baseMap->GetName());
    // A key that is not in the list answers null rather than some fallback shader.
    EXPECT_EQ(nullptr, firstPass->GetDependency("NoSuchDependency"));
    // A shader naming none keeps an empty list.
    EXPECT_EQ(nullptr, baseMap->GetDependency("AddPassShader"));
    // The dependencies were reached through the first pass and not through the table, so they are
    // destroyed here along with it.
    DestroyAndFreeObject(addPass);
    DestroyAndFreeObject(baseMap);
    DestroyAndFreeObject(firstPass);
}

// The default font: dynamic, over the embedded DejaVu Sans, drawing with its material's font shader into
// its own 8-bit alpha texture.
TEST_F(BuiltinResourcesFile, TheDefaultFontIsADynamicFontWithItsMaterialAndTexture)
{
    BuiltinResourceManager& resources = m_Resources;
    // Arial.ttf names three objects: the font here, and its material and texture below. The class
    // passed with the name decides which one comes back.
    auto* font = dynamic_cast<TextRendering::Font*>(resources.GetResource(&TypeOf::Font, "Arial.ttf"));
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ("Arial", font->GetName());
    TextRendering::FontImpl& impl = font->GetImpl();
    EXPECT_TRUE(impl.IsDynamic());
    // Fatal because front() on an empty vector is undefined.
    ASSERT_FALSE(impl.m_FontNames.empty());
    EXPECT_EQ("DejaVu Sans", impl.m_FontNames.front());
    EXPECT_EQ(16, font->m_FontSize);
    EXPECT_GT(font->GetAscent(), 0.0f);
    auto* material = dynamic_cast<Material*>(resources.GetResource(&TypeOf::Material, "Arial.ttf"));
    ASSERT_NE(nullptr, material);
    // Equal instance IDs show that the font's own reference leads to the very material the table
    // returns, not to a second copy. The texture is checked the same way below.
    EXPECT_EQ(material->GetInstanceID(), font->GetDefaultMaterial().GetInstanceID());
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_STREQ("Font", material->GetShader()->GetName());
    auto* texture = dynamic_cast<Texture2D*>(resources.GetResource(&TypeOf::Texture2D, "Arial.ttf"));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(texture->GetInstanceID(), font->GetTexture());
    EXPECT_EQ(1, texture->GetTextureFormat());

    const std::u16string text = u"Hello";
    // The 5 is the length of the text in UTF-16 units. The advance of 'H' is asked for only after
    // the text has been cached, with the same two zeros.
    EXPECT_TRUE(impl.CacheFontForText(text.data(), 5, 0, 0, nullptr, 1.0f));
    EXPECT_GT(impl.GetCharacterAdvance('H', 0, 0), 0.0f);
}

// The splash's engine logo: a whole-texture sprite over its own square image, pivot at the centre, with
// texture coordinates from its awake.
TEST_F(BuiltinResourcesFile, TheSplashLogoIsASpriteOverItsOwnTexture)
{
    BuiltinResourceManager& resources = m_Resources;
    auto* sprite = dynamic_cast<Sprite*>(resources.GetResource(&TypeOf::Sprite, "VantoSplash-cube.png"));
    ASSERT_NE(nullptr, sprite);
    auto* texture = dynamic_cast<Texture2D*>(resources.GetResource(&TypeOf::Texture2D, "VantoSplash-cube.png"));
    ASSERT_NE(nullptr, texture);
    // A pointer comparison: the sprite has to draw from the same texture object that the table
    // holds under this name.
    EXPECT_EQ(texture, sprite->GetRenderData().GetTexture());
    EXPECT_EQ(64.0f, sprite->GetRect().width);
    EXPECT_EQ(64.0f, sprite->GetRect().height);
    EXPECT_EQ(0.5f, sprite->GetPivot().x);
    EXPECT_EQ(64.0f, sprite->GetRenderData().textureRect.width);
    const auto& vertices = sprite->GetRenderData().GetSharedData()->vertices;
    ASSERT_EQ(4u, vertices.size());
    // The pivot lies at half of 64 pixels, so the left edge is 32 pixels away from it; -0.32
    // therefore means 100 pixels to a unit.
    EXPECT_FLOAT_EQ(-0.32f, vertices[0].pos.x);
    // Vertex 3 has texture coordinates (1, 0), the full width of the image, as expected of a
    // sprite that covers its whole texture.
    EXPECT_FLOAT_EQ(1.0f, vertices[3].uv.x);
    EXPECT_FLOAT_EQ(0.0f, vertices[3].uv.y);
    // Two triangles over the four vertices.
    EXPECT_EQ(6u, sprite->GetRenderData().GetSharedData()->indices.size());
    // The cube's middle is opaque and its corners are clear.
    const uint8_t* pixels = texture->GetImage()->GetBytes();
    // Four bytes a pixel with alpha last: row 32, column 32 is pixel 2080, whose alpha is byte
    // 2080 * 4 + 3 = 8323. Byte 3 is the alpha of the first pixel, which stands for the corners.
    EXPECT_EQ(255, pixels[(32 * 64 + 32) * 4 + 3]);
    EXPECT_EQ(0, pixels[3]);
}
} // namespace

// The GUI skin's images, each an opaque 8 by 8 texture under its own name.
TEST_F(BuiltinResourcesFile, EveryGUISkinImageLoadsAsAnOpaqueEightByEightTexture)
{
    // The count and the names both come from the skin writer, so an image added there is covered
    // without a change here.
    for (int i = 0; i < kBuiltinGUISkinImageCount; ++i)
    {
        const char* name = BuiltinGUISkinImageName(i);
        auto* texture = dynamic_cast<Texture2D*>(m_Resources.GetResource(&TypeOf::Texture2D, name));
        ASSERT_NE(nullptr, texture) << name;
        EXPECT_EQ(8, texture->GetDataWidth()) << name;
        EXPECT_EQ(8, texture->GetDataHeight()) << name;
        // The one pixel at (4, 4) stands for the whole image; its alpha has to be exactly 1.
        EXPECT_EQ(1.0f, texture->GetPixel(0, 4, 4).a) << name;
    }
}
