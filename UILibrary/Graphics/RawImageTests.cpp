// The raw image: its quad and uvs from the uv rectangle, the texture it falls back to, the setters that
// dirty only on a change, and its native size.

#include <gtest/gtest.h>

#include <vector>

#include "UILibrary/Graphics/GraphicMeshTestSupport.h"
#include "UILibrary/Graphics/RawImage.h"

namespace rawimagetests
{
using VantoEngine::Rect;
using VantoEngine::RectTransform;
using VantoEngine::Texture2D;
using VantoEngine::Vector2;
using VantoEngine::UI::RawImage;

// The tests fill m_Helper directly through OnPopulateMesh and read positions, uvs and indices
// back, so no canvas rebuild is needed.
class RawImageTest : public uilibrarytests::UIGraphicMeshTest
{
protected:
    RawImageTest() : UIGraphicMeshTest("RawImageTests.dll") {}
    // The corner object puts the rectangle's origin at its own bottom-left, so a 40 x 20 image
    // spans x 0 to 40 and y 0 to 20.
    RawImage* MakeRawImage(Vector2 size) { return AddBehaviour<RawImage>(MakeCornerObject("Raw", size)); }
    // Resets both flags by hand, so that a later check sees just what the call under test dirtied
    // and nothing left from making the image.
    static void ClearDirty(RawImage* image)
    {
        image->m_VerticesDirty = false;
        image->m_MaterialDirty = false;
    }
};

TEST_F(RawImageTest, TheUvRectanglePicksThePartOfTheTextureShown)
{
    RawImage* image = MakeRawImage({40, 20});
    image->set_texture(MakeTexture(8, 4));
    // The rectangle is an origin and a size, so u and v each run from 0.25 to 0.25 + 0.5 = 0.75.
    image->set_uvRect(Rect::New(0.25f, 0.25f, 0.5f, 0.5f));
    image->OnPopulateMesh(m_Helper);
    ASSERT_EQ(4, m_Helper->get_vertexCount());
    ASSERT_EQ(6, m_Helper->get_indexCount());
    const struct
    {
        // Corners in the order bottom-left, top-left, top-right, bottom-right; the order matters
        // because the indices refer to it.
        float x, y, u, v;
    } expected[] = {{0, 0, 0.25f, 0.25f}, {0, 20, 0.25f, 0.75f}, {40, 20, 0.75f, 0.75f}, {40, 0, 0.75f, 0.25f}};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i].x, (*m_Helper->m_Positions)[i].x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, (*m_Helper->m_Positions)[i].y) << i;
        EXPECT_FLOAT_EQ(expected[i].u, (*m_Helper->m_Uv0S)[i].x) << i;
        EXPECT_FLOAT_EQ(expected[i].v, (*m_Helper->m_Uv0S)[i].y) << i;
    }
}

// What it draws with the white texture is in the pixel tests; here the white texture is taken away, so
// that nothing is left to draw.
TEST_F(RawImageTest, ADestroyedTextureCountsAsNone)
{
    RawImage* image = MakeRawImage({10, 10});
    // The white texture is a static shared between graphics, so it is kept here and put back at
    // the end for the tests that follow.
    VantoEngine::Texture2D* const white = RawImage::s_WhiteTexture;
    RawImage::s_WhiteTexture = nullptr;
    image->OnPopulateMesh(m_Helper);
    EXPECT_EQ(0, m_Helper->get_vertexCount()) << "no texture at all: an empty mesh";
    Texture2D* own = MakeTexture(2, 2);
    image->set_texture(own);
    image->OnPopulateMesh(m_Helper);
    EXPECT_EQ(4, m_Helper->get_vertexCount());
    VantoEngine::Object::DestroyImmediate(own);
    // The image still holds the wrapper of the destroyed texture, so the getter has to test
    // whether it is alive, not whether the pointer is null.
    EXPECT_EQ(nullptr, image->get_mainTexture());
    ClearDirty(image);
    image->set_texture(nullptr);
    EXPECT_FALSE(image->m_VerticesDirty) << "none equals the destroyed texture";
    image->OnPopulateMesh(m_Helper);
    EXPECT_EQ(0, m_Helper->get_vertexCount());
    RawImage::s_WhiteTexture = white;
}

TEST_F(RawImageTest, SettersDirtyOnlyOnAChange)
{
    RawImage* image = MakeRawImage({10, 10});
    Texture2D* texture = MakeTexture(2, 2);
    ClearDirty(image);
    image->set_texture(texture);
    EXPECT_TRUE(image->m_VerticesDirty);
    EXPECT_TRUE(image->m_MaterialDirty);
    ClearDirty(image);
    image->set_texture(texture);
    // This equals the rectangle a new image starts with, so the setter has nothing to store.
    image->set_uvRect(Rect::New(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(image->m_VerticesDirty);
    EXPECT_FALSE(image->m_MaterialDirty);
    // One differing component, here the height, is enough to count as a change.
    image->set_uvRect(Rect::New(0.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_TRUE(image->m_VerticesDirty);
    EXPECT_FALSE(image->m_MaterialDirty) << "the uv rectangle leaves the material";
}

TEST_F(RawImageTest, NativeSizeIsTheShownPartOfTheTextureWithPointAnchors)
{
    RawImage* image = MakeRawImage({10, 10});
    auto* rect = static_cast<RectTransform*>(image->get_transform());
    // The anchors start stretched, so that their collapse to a single point can be seen
    // afterwards.
    rect->set_anchorMin(Vector2{0.0f, 0.0f});
    rect->set_anchorMax(Vector2{1.0f, 1.0f});
    image->SnapToNativeSize();
    EXPECT_EQ((Vector2{1.0f, 1.0f}), rect->get_anchorMax()) << "nothing to measure: nothing happens";

    // 101 x 0.5 = 50.5 and 30 x 0.25 = 7.5: one half goes down and the other up, which tells
    // rounding to even from rounding always one way.
    image->set_texture(MakeTexture(101, 30));
    image->set_uvRect(Rect::New(0.0f, 0.0f, 0.5f, 0.25f));
    image->SnapToNativeSize();
    EXPECT_EQ(rect->get_anchorMin(), rect->get_anchorMax());
    EXPECT_FLOAT_EQ(50.0f, rect->get_sizeDelta().x) << "50.5 rounds to even";
    EXPECT_FLOAT_EQ(8.0f, rect->get_sizeDelta().y) << "7.5 rounds to even";
    // With both anchors on one point the parent's size adds nothing, so the rectangle is as wide
    // as its size delta.
    EXPECT_FLOAT_EQ(50.0f, rect->get_rect().m_Width);
}
} // namespace rawimagetests
