// The image's filled meshes (one table over the fill methods, amounts, directions and origins) and its
// alpha hit test against a texture of known alphas, through the graphic's raycast.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/GraphicMeshTestSupport.h"
#include "UILibrary/Graphics/Image.h"

namespace imagefilltests
{
using VantoEngine::Rect;
using VantoEngine::Sprite;
using VantoEngine::Texture2D;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using VantoEngine::Vector4;
using VantoEngine::UI::FillMethod;
using VantoEngine::UI::Image;
using VantoEngine::UI::ImageType;

// A vertex's position and uv, as the fill tests compare them.
struct FillVertex
{
    // The expected tables list these in this order, so reordering the fields would change what
    // each row means.
    float x, y, u, v;
};

// Builds images of a given size and reads their meshes back through the base fixture's m_Helper.
// That helper is reused from image to image, so the comparisons rely on each mesh build starting
// from a cleared one.
class ImageFillTest : public uilibrarytests::UIGraphicMeshTest
{
protected:
    ImageFillTest() : UIGraphicMeshTest("ImageFillsTests.dll") {}
    Image* MakeImage(Vector2 size, Sprite* sprite)
    {
        Image* image = AddBehaviour<Image>(MakeCornerObject("Image", size));
        image->set_sprite(sprite);
        return image;
    }
    Image* MakeFilled(Vector2 size, FillMethod method, int32_t origin, bool clockwise, float amount)
    {
        // The expected uvs run from 0 to 1, as the sprite covers its whole texture.
        Image* image = MakeImage(size, MakeSprite(MakeTexture(8, 8)));
        image->set_type(ImageType::Filled);
        // The method must be set before the origin, because a new method puts the origin back to 0
        // and would wipe the value under test.
        image->set_fillMethod(method);
        image->set_fillOrigin(origin); // stored unchecked: out-of-range origins reach the mesh
        image->set_fillClockwise(clockwise);
        image->set_fillAmount(amount);
        return image;
    }
    std::vector<FillVertex> Mesh(Image* image)
    {
        image->OnPopulateMesh(m_Helper);
        std::vector<FillVertex> vertices;
        for (int32_t i = 0; i < m_Helper->get_vertexCount(); ++i)
        {
            // Positions and uvs are parallel lists, so one index reads both halves of a vertex.
            const Vector3 p = (*m_Helper->m_Positions)[i];
            const Vector2 uv = (*m_Helper->m_Uv0S)[i];
            vertices.push_back({p.x, p.y, uv.x, uv.y});
        }
        return vertices;
    }
    // The screen point over a point of the image's rectangle (measured from its bottom-left corner).
    Vector2 ScreenPointOf(Image* image, Vector2 local)
    {
        // The point goes in unshifted, so the object's pivot has to sit on the rectangle's
        // bottom-left corner, where the expected meshes also start.
        const Vector3 world = image->get_transform()->TransformPoint(Vector3{local.x, local.y, 0.0f});
        // No camera is used here, and the hit tests pass none either, so the conversion to the
        // screen and the one back agree.
        return VantoEngine::RectTransformUtility::WorldToScreenPoint(nullptr, world);
    }
};

void ExpectFillMesh(const std::vector<FillVertex>& expected, const std::vector<FillVertex>& actual,
                    const std::string& name)
{
    // Stops this comparison before the loop could index past the shorter list; the caller's
    // remaining cases still run.
    ASSERT_EQ(expected.size(), actual.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // On a 100-unit image, 0.01 of a unit is the same fraction as the uv tolerance of 1e-4.
        EXPECT_NEAR(expected[i].x, actual[i].x, 0.01f) << name << ", vertex " << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 0.01f) << name << ", vertex " << i;
        EXPECT_NEAR(expected[i].u, actual[i].u, 1e-4f) << name << ", vertex " << i;
        EXPECT_NEAR(expected[i].v, actual[i].v, 1e-4f) << name << ", vertex " << i;
    }
}

TEST_F(ImageFillTest, FilledMeshes)
{
    const float t = std::tan(3.14159265f / 8.0f); // 22.5 degrees: 0.414
    // A radial 90 amount of 0.25 is 22.5 degrees, so the ray leaves the 100-unit square about 41.4
    // along its far side.
    const float w = 100.0f * t;
    // Bottom-left, top-left, top-right, bottom-right: the order in which the image writes an uncut
    // quad, so a change of order there fails every row that uses this.
    const std::vector<FillVertex> whole = {{0, 0, 0, 0}, {0, 100, 0, 1}, {100, 100, 1, 1}, {100, 0, 1, 0}};
    // Rows list four vertices per drawn quad. A wedge that reaches just one far side is a
    // triangle, so its row names one vertex twice. Parts with no share add nothing: radial 180 at
    // 0.5 gives its halves 1 and 0, hence one quad, while radial 360 at 0.5 gives its quadrants 1,
    // 1, 0 and 0, hence two.
    const struct
    {
        const char* name;
        Vector2 size;
        FillMethod method;
        int32_t origin;
        bool clockwise;
        float amount;
        std::vector<FillVertex> expected;
    } cases[] = {
        {"horizontal from the right keeps the right quarter",
         {100, 20},
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         {{75, 0, 0.75f, 0}, {75, 20, 0.75f, 1}, {100, 20, 1, 1}, {100, 0, 1, 0}}},
        {"vertical from the bottom keeps the bottom half",
         {100, 20},
         FillMethod::Vertical,
         0,
         true,
         0.5f,
         {{0, 0, 0, 0}, {0, 10, 0, 0.5f}, {100, 10, 1, 0.5f}, {100, 0, 1, 0}}},
        {"radial 90 clockwise: the wedge along the left edge",
         {100, 100},
         FillMethod::Radial90,
         0,
         true,
         0.25f,
         {{0, 0, 0, 0}, {0, 100, 0, 1}, {w, 100, t, 1}, {w, 100, t, 1}}},
        {"radial 90 counter-clockwise: the wedge along the bottom edge",
         {100, 100},
         FillMethod::Radial90,
         0,
         false,
         0.25f,
         {{0, 0, 0, 0}, {100, w, 1, t}, {100, w, 1, t}, {100, 0, 1, 0}}},
        {"radial 90 counter-clockwise at 0.9995 is whole", {100, 100}, FillMethod::Radial90, 0, false, 0.9995f, whole},
        {"radial 180 at 0.5: the left half whole, the right none",
         {100, 100},
         FillMethod::Radial180,
         0,
         true,
         0.5f,
         {{0, 0, 0, 0}, {0, 100, 0, 1}, {50, 100, 0.5f, 1}, {50, 0, 0.5f, 0}}},
        {"radial 360 at 0.5: the two left quadrants whole",
         {100, 100},
         FillMethod::Radial360,
         0,
         true,
         0.5f,
         {{0, 0, 0, 0},
          {0, 50, 0, 0.5f},
          {50, 50, 0.5f, 0.5f},
          {50, 0, 0.5f, 0},
          {0, 50, 0, 0.5f},
          {0, 100, 0, 1},
          {50, 100, 0.5f, 1},
          {50, 50, 0.5f, 0.5f}}},
        {"an amount of 0.0005 draws nothing", {100, 100}, FillMethod::Radial360, 0, true, 0.0005f, {}},
        {"any amount of 1 is the whole quad", {100, 100}, FillMethod::Radial180, 3, false, 1.0f, whole},
    };
    // A fresh image for each row keeps settings from leaking into the next; the row's name labels
    // the failures.
    for (const auto& c : cases)
        ExpectFillMesh(c.expected, Mesh(MakeFilled(c.size, c.method, c.origin, c.clockwise, c.amount)), c.name);
}

TEST_F(ImageFillTest, TheSmallestDrawnAmountAndTheLastCutOfAClockwiseSweep)
{
    // The lower limit is exclusive: 0.001 itself is drawn, and the first quadrant's share of it is
    // 0.004.
    EXPECT_FALSE(Mesh(MakeFilled({100, 100}, FillMethod::Radial360, 0, true, 0.001f)).empty());
    // For corner 0 clockwise means inverted, which has no shortcut near 1, so 0.9995 goes through
    // the cut with its ray 0.0005 of a quarter turn above the bottom edge.
    const std::vector<FillVertex> cut = Mesh(MakeFilled({100, 100}, FillMethod::Radial90, 0, true, 0.9995f));
    ASSERT_EQ(4u, cut.size());
    // Clockwise still cuts, by 0.0005 of a quarter turn: the bottom-right corner rises by tan of that.
    EXPECT_NEAR(100.0f * std::tan(0.0005f * 1.5707964f), cut[3].y, 1e-3f);
    EXPECT_GT(cut[3].y, 0.0f);
    // The odd origins swap the roles of the two directions.
    const std::vector<FillVertex> odd = Mesh(MakeFilled({100, 100}, FillMethod::Radial90, 1, true, 0.9995f));
    // Corner 1 turns clockwise into the direction without invert, where 0.9995 is above 0.999 and
    // the quad is returned uncut.
    ExpectFillMesh({{0, 0, 0, 0}, {0, 100, 0, 1}, {100, 100, 1, 1}, {100, 0, 1, 0}}, odd, "origin 1 clockwise");
}

TEST_F(ImageFillTest, RadialOriginsOutsideTheCornersFillAsOriginZero)
{
    // At 0.3 each radial method leaves a part cut, and the sides differ in length, so a wrong
    // corner would show in the vertices.
    for (const FillMethod method : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360})
        for (const bool clockwise : {true, false})
        {
            const std::vector<FillVertex> zero = Mesh(MakeFilled({100, 60}, method, 0, clockwise, 0.3f));
            // Without this, two empty meshes would compare as equal and the test would prove
            // nothing.
            ASSERT_FALSE(zero.empty());
            // One origin lies below the range and one above. 7 would become 3 if it were wrapped
            // by the number of corners, so this pins the fallback to 0.
            for (const int32_t origin : {-1, 7})
                ExpectFillMesh(zero, Mesh(MakeFilled({100, 60}, method, origin, clockwise, 0.3f)),
                               "method " + std::to_string(static_cast<int>(method)) + ", origin " +
                                   std::to_string(origin));
        }
}

TEST_F(ImageFillTest, AMethodBeyondTheKnownOnesDrawsNothingBelowAWholeAmount)
{
    // 5 matches none of the fill branches, so after the clear no quad is added. A whole amount
    // would still draw, since that case is handled before the method is looked at.
    EXPECT_TRUE(Mesh(MakeFilled({100, 100}, static_cast<FillMethod>(5), 0, true, 0.5f)).empty());
}

TEST_F(ImageFillTest, AlphaHitTestThresholds)
{
    // Column x of the 4 x 4 texture has alpha (x + 1) / 4; the 40 x 40 image shows it at 10 units a pixel.
    // The bilinear sample is exact at u = x / 4, so the points lie on x = 10 × column (column 0 just inside
    // the rectangle's edge, 0.05 of a pixel towards column 1).
    Texture2D* texture = MakeTexture(4, 4);
    // Alpha changes by column only, so the height of a test point has no effect on the result.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            texture->SetPixel(x, y, VantoEngine::Color{1.0f, 1.0f, 1.0f, static_cast<float>(x + 1) / 4.0f});
    texture->Apply();
    Image* image = MakeImage({40, 40}, MakeSprite(texture));
    // The column alphas are 0.25, 0.5, 0.75 and 1. The 0.5 row accepts column 1 because an alpha
    // equal to the threshold passes, as does column 3 at 1.0. Above 1 every point is refused, and
    // at 0 every point is let through, both without a texture read.
    const struct
    {
        float threshold;
        bool accepted[4]; // columns 0 to 3
    } cases[] = {
        {0.0f, {true, true, true, true}},    {0.5f, {false, true, true, true}},     {0.7f, {false, false, true, true}},
        {1.0f, {false, false, false, true}}, {1.01f, {false, false, false, false}},
    };
    for (const auto& c : cases)
    {
        image->set_alphaHitTestMinimumThreshold(c.threshold);
        for (int32_t column = 0; column < 4; ++column)
        {
            const Vector2 point = ScreenPointOf(image, Vector2{column == 0 ? 0.5f : column * 10.0f, 25.0f});
            // Goes through the graphic's Raycast, so it also covers the call that reaches the
            // image's filter.
            EXPECT_EQ(c.accepted[column], image->Raycast(point, nullptr))
                << "threshold " << c.threshold << ", column " << column;
        }
    }
    // The older property counts the other way: 0.3 is stored as 1 - 0.3 = 0.7, which refuses
    // column 1 with its 0.5 and accepts column 3 with its 1.
    image->set_eventAlphaThreshold(0.3f);
    EXPECT_NEAR(0.7f, image->get_alphaHitTestMinimumThreshold(), 1e-6f);
    EXPECT_FALSE(image->Raycast(ScreenPointOf(image, Vector2{10.0f, 5.0f}), nullptr));
    EXPECT_TRUE(image->Raycast(ScreenPointOf(image, Vector2{30.0f, 5.0f}), nullptr));
}

TEST_F(ImageFillTest, AnUnreadableTextureLogsAndLetsTheClickThrough)
{
    Texture2D* texture = MakeTexture(4, 4);
    // The second argument gives up the readable copy of the pixels, so a later read throws.
    texture->Apply(false, true);
    Image* image = MakeImage({40, 40}, MakeSprite(texture));
    LogCapture log;
    // The zero threshold comes first, while the log is still empty, to show that no read is
    // attempted; the same point is then tried with a read.
    image->set_alphaHitTestMinimumThreshold(0.0f);
    EXPECT_TRUE(image->AcceptsRaycastAt(ScreenPointOf(image, Vector2{5.0f, 5.0f}), nullptr));
    EXPECT_EQ(0u, log.Count()) << "a threshold of 0 reads nothing";
    image->set_alphaHitTestMinimumThreshold(0.5f);
    // The read throws, and the filter catches it, logs once and accepts the point.
    EXPECT_TRUE(image->AcceptsRaycastAt(ScreenPointOf(image, Vector2{5.0f, 5.0f}), nullptr));
    ASSERT_EQ(1u, log.Count());
    const std::string text = log.Messages()[0].text;
    // Found at position 0, the lead-in opens the message; the engine's own text and the closing
    // advice have to follow in it.
    EXPECT_EQ(0u, text.find(VantoEngine::UI::kImageAlphaHitTestLead)) << text;
    EXPECT_NE(std::string::npos, text.find("is not readable")) << text;
    EXPECT_NE(std::string::npos, text.find(VantoEngine::UI::kImageAlphaHitTestEnd)) << text;
}

TEST_F(ImageFillTest, SlicedAndTiledPointsMapOntoTheSprite)
{
    // A 40-pixel sprite with 10-pixel borders on a 100-unit image, one sprite pixel per unit.
    Image* image = MakeImage({100, 100}, MakeSprite(MakeTexture(40, 40), Vector4{10.0f, 10.0f, 10.0f, 10.0f}));
    // Mapping takes the rectangle that the hit test itself uses, here 100 by 100.
    const Rect rect = image->GetPixelAlignedRect();
    // Sliced, 5 lies in the low border and stays, 10 is that border's inclusive edge, 50 is the
    // middle of the stretched centre, and 95 is 5 from the far end and so maps to 35. Tiled, 35
    // and 55 are one 20-pixel centre apart, so both give 15. Simple scales by 40 / 100.
    const struct
    {
        ImageType type;
        float local;
        float mapped;
    } cases[] = {
        {ImageType::Sliced, 5.0f, 5.0f},   {ImageType::Sliced, 10.0f, 10.0f}, {ImageType::Sliced, 50.0f, 20.0f},
        {ImageType::Sliced, 95.0f, 35.0f}, {ImageType::Tiled, 35.0f, 15.0f},  {ImageType::Tiled, 55.0f, 15.0f},
        {ImageType::Simple, 50.0f, 20.0f},
    };
    for (const auto& c : cases)
    {
        image->set_type(c.type);
        // The same value on both axes lets one row check the horizontal and the vertical mapping.
        const Vector2 mapped = image->MapToSpriteSpace(Vector2{c.local, c.local}, rect);
        EXPECT_NEAR(c.mapped, mapped.x, 1e-4f) << static_cast<int>(c.type) << " at " << c.local;
        EXPECT_NEAR(c.mapped, mapped.y, 1e-4f) << static_cast<int>(c.type) << " at " << c.local;
    }
}
} // namespace imagefilltests
