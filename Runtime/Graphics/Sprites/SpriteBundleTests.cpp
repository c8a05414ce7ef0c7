// Sprites a bundle description asks for, written by the data tool's writer and loaded back from the scene's
// assets as the player loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Sprites/SpriteTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"

namespace
{
// A 32 x 32 texture (tight meshes need 32 texels each way), opaque in the left half of rows 8..23, with a full
// rectangle over its bottom half and a tight sprite over all of it.
std::string SpriteBundleDescription()
{
    // Builds the nested pixel array as JSON text, one inner array per row. Each separator goes in
    // front of an element and is left out before the first, because JSON allows no trailing comma.
    std::string rows;
    for (int row = 0; row < 32; ++row)
    {
        rows += row == 0 ? "[" : ", [";
        for (int column = 0; column < 32; ++column)
        {
            // The opaque band sits symmetrically: counted from the other end, row r becomes 31 -
            // r, so 8..23 maps onto itself. The checks therefore hold whichever end the rows are
            // counted from.
            const bool opaque = column < 16 && row >= 8 && row < 24;
            rows += std::string(column == 0 ? "" : ", ") + (opaque ? "\"ff0000ff\"" : "\"00000000\"");
        }
        rows += "]";
    }
    // "Quad" spells out its settings, while "Tight" gives only a name and a texture. The second
    // sprite thus also tests the defaults: the whole texture as rectangle and a tight mesh.
    return R"({ "textures": [ { "name": "Half", "filterMode": "point", "pixels": [)" + rows + R"(] } ],
      "sprites": [
        { "name": "Quad", "texture": "Half", "rect": [0, 0, 32, 16], "pivot": [0, 0], "pixelsPerUnit": 16,
          "border": [1, 2, 1, 0], "meshType": "fullRect" },
        { "name": "Tight", "texture": "Half" } ] })";
}

// Remembers what a test loaded, so that TearDown can undo it even when an ASSERT ends the test
// body early.
class SpriteBundleTest : public SpriteTestBase
{
protected:
    void TearDown() override
    {
        // The objects go first, then the stream they were read from, and the base fixture's own
        // cleanup comes last.
        for (Object* object : m_Loaded)
            DestroyAndFreeObject(object);
        // The path stays empty in a test that never calls LoadSprites, and then there is no stream
        // to unload.
        if (!m_Assets.empty())
            GetPersistentManager().UnloadStream(m_Assets, true);
        SpriteTestBase::TearDown();
    }

    // Every sprite stored in the written scene assets, loaded and awoken.
    std::vector<Sprite*> LoadSprites(const std::string& bundle)
    {
        // Stored before anything is loaded, so that TearDown knows the stream whatever happens
        // further down.
        m_Assets = bundle + "/Data/sharedassets0.assets";
        PersistentManager& manager = GetPersistentManager();
        dynamic_array<int64_t> identifiers(kMemTest);
        manager.GetLoadableLocalIDsOfFile(m_Assets, identifiers, nullptr);
        std::vector<Sprite*> sprites;
        for (int64_t identifier : identifiers)
        {
            // Turns the identifier within the file into an instance ID and resolves that as a
            // reference would be. An object that does not resolve is skipped, so a missing sprite
            // shows up in the caller's count.
            Object* object = ResolvePPtr(manager.GetInstanceIDFromPathAndFileID(m_Assets, identifier));
            if (object == nullptr)
                continue;
            // Recorded before the type check, since the file's other objects, such as textures,
            // need destroying as well.
            m_Loaded.push_back(object);
            // An exact type match, which is what makes the static_cast below valid. The sprites
            // keep the order of the file's identifiers, and the tests index them by it.
            if (object->GetType() == &TypeOf::Sprite)
                sprites.push_back(static_cast<Sprite*>(object));
        }
        return sprites;
    }

private:
    std::string m_Assets;
    std::vector<Object*> m_Loaded;
};

TEST_F(SpriteBundleTest, DescribedSpritesAreStoredWithTheEnginesMeshesAndLoadOverTheirTexture)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("spritebundle"));
    BundleWriter writer;
    std::string error;
    // Parsing fills the writer and Write then produces the files, so each step must succeed before
    // the next means anything.
    ASSERT_TRUE(writer.ParseDescription(SpriteBundleDescription(), error)) << error;
    ASSERT_TRUE(writer.Write(folder.GetPath(), error)) << error;

    const std::vector<Sprite*> sprites = LoadSprites(folder.GetPath());
    ASSERT_EQ(2u, sprites.size());
    Sprite& quad = *sprites[0];
    Sprite& tight = *sprites[1];
    EXPECT_STREQ("Quad", quad.GetName());
    EXPECT_STREQ("Tight", tight.GetName());

    // The full rectangle: pivot at its bottom left, 2 x 1 units, its texture coordinates from the awake.
    ASSERT_NE(nullptr, quad.GetRenderData().GetTexture());
    EXPECT_EQ(32, quad.GetRenderData().GetTexture()->GetDataWidth());
    EXPECT_EQ(Vector4f(1, 2, 1, 0), quad.GetBorder());
    const auto& corners = SpriteMesh(quad).vertices;
    ASSERT_EQ(4u, corners.size());
    // Corner 0 is the top left and corner 3 the bottom right. At 16 pixels per unit the 32 x 16
    // rectangle measures 32 / 16 = 2 by 16 / 16 = 1.
    EXPECT_EQ(Vector3f(0, 1, 0), corners[0].pos);
    EXPECT_EQ(Vector3f(2, 0, 0), corners[3].pos);
    EXPECT_FALSE(quad.GetRenderData().IsUVDirty());
    // The bottom right corner lies at pixel (32, 0) of the 32 x 32 texture, which gives (1, 0).
    EXPECT_EQ(Vector2f(1.0f, 0.0f), corners[3].uv);

    // The tight one follows the opaque half: a mesh of its own, a texture rectangle inside the texture.
    EXPECT_NE(0u, tight.GetRenderData().settingsRaw & SpriteRenderData::kMeshTypeBit);
    EXPECT_FALSE(SpriteMesh(tight).indices.empty());
    // The opaque part is 16 x 16 texels. The traced rectangle may add a margin around it but has
    // to stay smaller than the texture, so the test gives limits instead of exact sizes.
    const Rectf& traced = tight.GetRenderData().textureRect;
    EXPECT_LT(traced.width, 32.0f);
    EXPECT_GE(traced.width, 16.0f);
    EXPECT_LT(traced.height, 32.0f);
    EXPECT_FALSE(tight.GetRenderData().IsUVDirty());
    // Comparing pointers shows that both sprites refer to one loaded texture, not to a copy each.
    EXPECT_EQ(tight.GetRenderData().GetTexture(), quad.GetRenderData().GetTexture());
}

TEST_F(SpriteBundleTest, ASizedTextureDrawsEachTexelOverTheCellsNearestIt)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("spritebundle"));
    BundleWriter writer;
    std::string error;
    // Top row red then blue, bottom row green then white, drawn at 8 x 4.
    ASSERT_TRUE(writer.ParseDescription(
        R"({"textures": [{"name": "Flag", "filterMode": "point", "size": [8, 4],
                          "pixels": [["ff0000ff", "0000ffff"], ["00ff00ff", "ffffffff"]]}],
            "sprites": [{"name": "Whole", "texture": "Flag"}]})",
        error))
        << error;
    ASSERT_TRUE(writer.Write(folder.GetPath(), error)) << error;

    const std::vector<Sprite*> sprites = LoadSprites(folder.GetPath());
    ASSERT_EQ(1u, sprites.size());
    const Texture2D* texture = sprites[0]->GetRenderData().GetTexture();
    ASSERT_NE(nullptr, texture);
    // The 2 x 2 source is spread over 8 x 4, so each source texel fills a block 4 wide and 2 high.
    ASSERT_EQ(8, texture->GetDataWidth());
    ASSERT_EQ(4, texture->GetDataHeight());
    // Rows count from the bottom.
    const struct
    {
        // Each colour is probed at two opposite corners of its block. Red fills x 0..3 and y 2..3,
        // hence (0, 3) and (3, 2); a block shifted or sized wrongly would miss one of them.
        int x, y;
        ColorRGBAf colour;
    } cells[] = {{0, 3, ColorRGBAf(1, 0, 0, 1)}, {3, 2, ColorRGBAf(1, 0, 0, 1)}, {4, 3, ColorRGBAf(0, 0, 1, 1)},
                 {7, 2, ColorRGBAf(0, 0, 1, 1)}, {0, 0, ColorRGBAf(0, 1, 0, 1)}, {3, 1, ColorRGBAf(0, 1, 0, 1)},
                 {4, 0, ColorRGBAf(1, 1, 1, 1)}, {7, 1, ColorRGBAf(1, 1, 1, 1)}};
    for (const auto& cell : cells)
        EXPECT_EQ(cell.colour, texture->GetPixel(0, cell.x, cell.y)) << cell.x << ", " << cell.y;
}

TEST_F(SpriteBundleTest, BrokenSpriteDescriptionsAreRefusedWithTheReason)
{
    struct Case
    {
        const char* json;
        // Looked up as a substring of the error, so the message may say more before or after it.
        const char* reason;
    } cases[] = {
        {R"({"sprites": [{"name": "S"}]})", "a sprite needs a \"name\" and a \"texture\""},
        {R"({"sprites": [{"name": "S", "texture": "T", "pixelsPerUnit": 0}]})",
         "sprite \"S\" needs a positive \"pixelsPerUnit\""},
        {R"({"sprites": [{"name": "S", "texture": "T", "meshType": "round"}]})",
         "\"meshType\" must be one of \"fullRect\", \"tight\""},
        {R"({"sprites": [{"name": "S", "texture": "T", "extrude": 40}]})", "\"extrude\" must be an integer from 0"},
        {R"({"sprites": [{"name": "S", "texture": "T"}, {"name": "S", "texture": "T"}]})",
         "two sprites are named \"S\""},
        {R"({"textures": [{"name": "T", "pixels": [["ffffffff"]], "size": [0, 4]}]})",
         "\"size\" must be an array of 2 integers from 1 to 256"},
    };
    for (const Case& c : cases)
    {
        // A new writer for each case, so nothing parsed earlier can influence the result.
        BundleWriter writer;
        std::string error;
        EXPECT_FALSE(writer.ParseDescription(c.json, error)) << c.json;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }
    // These descriptions parse, because their mistakes only show once a sprite is matched with its
    // texture, which happens in Write. In the second, the rectangle reaches x = 2 in a texture 1
    // pixel wide.
    const char* const unwritable[][2] = {
        {R"({"sprites": [{"name": "S", "texture": "T"}]})", "sprite \"S\" names no texture \"T\""},
        {R"({"textures": [{"name": "T", "pixels": [["ffffffff"]]}],
             "sprites": [{"name": "S", "texture": "T", "rect": [0, 0, 2, 1]}]})",
         "the \"rect\" of sprite \"S\" leaves texture \"T\" (1x1)"},
    };
    for (const auto& [json, reason] : unwritable)
    {
        TemporaryFolder folder;
        ASSERT_TRUE(folder.Create("spritebundle"));
        BundleWriter writer;
        std::string error;
        ASSERT_TRUE(writer.ParseDescription(json, error)) << error;
        EXPECT_FALSE(writer.Write(folder.GetPath(), error)) << json;
        EXPECT_NE(std::string::npos, error.find(reason)) << error;
    }
}
} // namespace
