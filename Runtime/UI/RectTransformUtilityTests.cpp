/*
 * Checks hit tests, pixel snapping and the default canvas materials against numbers worked out by
 * hand. The fixture builds free-standing rectangles for the hit tests, and canvases with elements
 * under them for the snapping tests. Hit tests run down tables of points, with and without a
 * camera; snapping tests compare a point or rectangle before and after adjustment. The material
 * test swaps its own shader mapper into the global manager table and has to put the old one back
 * before that mapper goes out of scope.
 */
#include "Runtime/UI/RectTransformUtility.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/CanvasGeometryTestSupport.h"
#include "Runtime/UI/CanvasMaterials.h"

namespace
{
using UI::Canvas;

// Adds rectangle builders to the canvas fixture. The position a rectangle is given is that of its
// pivot, so the pivot decides which way the rectangle extends from there.
class RectTransformUtilityTest : public CanvasGeometryTest
{
protected:
    // A rect transform on an object of its own, at `position`, `size` around `pivot`.
    RectTransform& MakeRect(const Vector3f& position, const Vector2f& size, const Vector2f& pivot)
    {
        GameObject& gameObject = Track(CreateGameObject("Rect", {"RectTransform"}));
        // The cast holds because the object was created with a RectTransform as its transform
        // component.
        auto& rect = *static_cast<RectTransform*>(gameObject.QueryTransform());
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetPosition(position);
        return rect;
    }
    // An element under `parent` at its origin, with an anchored rectangle (0, 0, size) there.
    RectTransform& MakeElement(Transform& parent, const Vector2f& size, const Vector3f& localPosition = {0, 0, 0})
    {
        GameObject& gameObject = MakeNode("Element", parent);
        auto& rect = *static_cast<RectTransform*>(gameObject.QueryTransform());
        // With both anchors on one point the parent's size adds nothing, so the size delta is the
        // element's whole size. The zero pivot then makes the rectangle start at (0, 0) in its own
        // space.
        rect.SetAnchorMin(Vector2f(0.5f, 0.5f));
        rect.SetAnchorMax(Vector2f(0.5f, 0.5f));
        rect.SetPivot(Vector2f(0.0f, 0.0f));
        rect.SetSizeDelta(size);
        rect.SetLocalPosition(localPosition);
        return rect;
    }
    // An 800 x 600 overlay root, pixel perfect at scale factor 2: its rectangle is (-200, -150, 400, 300).
    Canvas& MakePixelPerfectRoot()
    {
        Canvas& root = MakeCanvas("Root");
        // The flag alone is not enough for the numbers used below: scale factor 2 makes one screen
        // pixel half a canvas unit, and shrinks the 800 x 600 screen to 400 x 300 units around the
        // centre.
        root.SetStoredPixelPerfect(true);
        root.SetScaleFactor(2.0f);
        return root;
    }
};

TEST_F(RectTransformUtilityTest, WithoutACameraTheCornersAreScreenPointsAndTheEdgesCountAsInside)
{
    // Corners (150, 75) to (250, 125).
    RectTransform& rect = MakeRect(Vector3f(200, 100, 0), Vector2f(100, 50), Vector2f(0.5f, 0.5f));
    // The centre, the four edge midpoints and two opposite corners are inside. The last four
    // points miss a single side by half a unit or one unit, so a test that rounds to whole pixels
    // or widens the rectangle would fail here.
    const struct
    {
        Vector2f point;
        bool inside;
    } cases[] = {
        {{200, 100}, true},  {{150, 100}, true},     {{250, 100}, true},    {{200, 75}, true},
        {{200, 125}, true},  {{250, 125}, true},     {{150, 75}, true},     {{149.5f, 100}, false},
        {{251, 100}, false}, {{200, 125.5f}, false}, {{200, 74.5f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, UI::RectangleContainsScreenPoint(&rect, c.point, nullptr))
            << c.point.x << ", " << c.point.y;
    // A null rectangle contains nothing, not even the point that was the centre of the one above.
    EXPECT_FALSE(UI::RectangleContainsScreenPoint(nullptr, Vector2f(200, 100), nullptr));
}

// Turned 45 degrees, a 100 x 100 square centred at (200, 100) reaches 70.7 from its centre along the axes
// and 50 along the diagonals: its bounding box holds points the square does not.
TEST_F(RectTransformUtilityTest, WithoutACameraATurnedRectangleHoldsItsOwnPointsButNotAllOfItsBoundingBox)
{
    RectTransform& rect = MakeRect(Vector3f(200, 100, 0), Vector2f(100, 100), Vector2f(0.5f, 0.5f));
    // The angle is in radians: a quarter of pi is 45 degrees, about the z axis, so the rectangle
    // stays in the screen plane.
    rect.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.25f * 3.14159265f));
    // Along the x axis, 69 from the centre is inside and 72 is outside. On the diagonal, (235,
    // 135) is 35 * 1.414 = 49.5 away and inside the 50 limit, while (255, 155) is 77.8 away and
    // outside, although the bounding box reaches to about (270.7, 170.7).
    const struct
    {
        Vector2f point;
        bool inside;
    } cases[] = {
        {{200, 100}, true},  {{269, 100}, true}, {{200, 169}, true}, {{272, 100}, false},
        {{255, 155}, false}, {{145, 45}, false}, {{235, 135}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, UI::RectangleContainsScreenPoint(&rect, c.point, nullptr))
            << c.point.x << ", " << c.point.y;
}

// The rectangle's left edge lies on the camera's axis, 10 units ahead: the centre pixel's ray grazes it.
TEST_F(RectTransformUtilityTest, WithAPerspectiveCameraTheRayDecidesAndGrazingAnEdgeCounts)
{
    GameObject& eye = Track(CreateGameObject("Eye", {"Transform", "Camera"}));
    const Camera& camera = *static_cast<Camera*>(eye.QueryComponentByType(&TypeOf::Camera));
    // An orthographic camera sends parallel rays, which would leave the perspective case untested.
    ASSERT_FALSE(camera.GetOrthographic());
    // A pivot x of 0 puts the left edge at the position itself: the rectangle spans x from 0 to 4
    // and y from -1 to 1, in the plane z = 10.
    RectTransform& rect = MakeRect(Vector3f(0, 0, 10), Vector2f(4, 2), Vector2f(0.0f, 0.5f));
    const Ray centre = camera.ScreenPointToRay(Vector2f(400, 300));
    // Compared exactly, not within a tolerance: with the slightest sideways drift, rounding would
    // decide the first case instead of the rule for edges.
    ASSERT_EQ(0.0f, centre.m_Direction.x) << "the test needs a ray exactly on the edge";
    // Ten pixels right of the axis hits and ten pixels left misses, which pins the left edge. The
    // last two points leave the rectangle past its right edge and past its top.
    const struct
    {
        Vector2f point;
        bool inside;
    } cases[] = {
        {{400, 300}, true}, {{410, 300}, true}, {{390, 300}, false}, {{700, 300}, false}, {{410, 390}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, UI::RectangleContainsScreenPoint(&rect, c.point, &camera))
            << c.point.x << ", " << c.point.y;
}

TEST_F(RectTransformUtilityTest, PixelAdjustmentPassesWorldAndNonPixelPerfectCanvasesUnchanged)
{
    const Vector2f point(10.3f, -4.7f);
    Canvas& world = MakeCanvas("World", UI::kWorldSpace);
    // The flag is set here on purpose: world space alone must be enough to switch snapping off.
    world.SetStoredPixelPerfect(true);
    RectTransform& inWorld = MakeElement(*world.GetRectTransform(), Vector2f(10.3f, 4.1f));
    EXPECT_EQ(point, UI::PixelAdjustPoint(point, &inWorld, &world));
    // The opposite case: a screen canvas whose pixel-perfect flag was not set.
    Canvas& plain = MakeCanvas("Plain");
    RectTransform& inPlain = MakeElement(*plain.GetRectTransform(), Vector2f(10.3f, 4.1f));
    EXPECT_EQ(point, UI::PixelAdjustPoint(point, &inPlain, &plain));
    // Without a transform or without a canvas there is no grid to snap to, and the point comes
    // back as it went in.
    EXPECT_EQ(point, UI::PixelAdjustPoint(point, nullptr, &plain));
    EXPECT_EQ(point, UI::PixelAdjustPoint(point, &inPlain, nullptr));
    const Rectf unchanged = UI::PixelAdjustRect(&inPlain, &plain);
    EXPECT_FLOAT_EQ(10.3f, unchanged.width);
    EXPECT_FLOAT_EQ(4.1f, unchanged.height);
    // A null rectangle has no size to hand back, so the result is the zero rectangle.
    const Rectf none = UI::PixelAdjustRect(nullptr, &plain);
    EXPECT_EQ(0.0f, none.x + none.y + none.width + none.height);
}

TEST_F(RectTransformUtilityTest, AtScaleTwoPointsSnapToHalvesOfTheOutermostPixelPerfectCanvas)
{
    Canvas& root = MakePixelPerfectRoot();
    RectTransform& element = MakeElement(*root.GetRectTransform(), Vector2f(10.3f, 4.1f));
    // rx = -200, ry = -150: 10.3 and 20.1 past them become 10.5 and 20.
    const Vector2f snapped = UI::PixelAdjustPoint(Vector2f(-200.0f + 10.3f, -150.0f + 20.1f), &element, &root);
    EXPECT_FLOAT_EQ(-189.5f, snapped.x);
    EXPECT_FLOAT_EQ(-130.0f, snapped.y);
    // Edge midpoints snapped: left 0, bottom 0, right 10.3 to 10.5, top 4.1 to 4.
    const Rectf rect = UI::PixelAdjustRect(&element, &root);
    EXPECT_FLOAT_EQ(0.0f, rect.x);
    EXPECT_FLOAT_EQ(0.0f, rect.y);
    EXPECT_FLOAT_EQ(10.5f, rect.width);
    EXPECT_FLOAT_EQ(4.0f, rect.height);

    // A nested canvas inherits the flag; the grid stays the root's, so its offset of 3.25 shows.
    Canvas& nested = MakeCanvas("Nested", UI::kScreenSpaceOverlay, root.GetRectTransform());
    nested.GetRectTransform()->SetLocalPosition(Vector3f(3.25f, 0.0f, 0.0f));
    RectTransform& inNested = MakeElement(*nested.GetRectTransform(), Vector2f(1, 1));
    // If the nested canvas were not linked to its parent it would count as a root itself, and the
    // shift expected below would prove nothing.
    ASSERT_EQ(&root, nested.GetParentCanvas());
    // The element's origin lies at 3.25 in the root. Doubled that is 6.5, which rounds to 7 and so
    // to 3.5; taking the offset off again leaves 0.25. A grid starting at the nested canvas would
    // have left the point at 0.
    const Vector2f shifted = UI::PixelAdjustPoint(Vector2f(0.0f, 0.0f), &inNested, &nested);
    EXPECT_FLOAT_EQ(0.25f, shifted.x);
    EXPECT_FLOAT_EQ(0.0f, shifted.y);
}

TEST_F(RectTransformUtilityTest, TheDefaultMaterialsAreMadeOnceFromTheirShadersHiddenAndNamed)
{
    ScriptMapper mapper(kMemTest);
    Shader& uiDefault = TrackAsset(VANTO_NEW(Shader, kMemTest)(kMemTest));
    Shader& uiETC1 = TrackAsset(VANTO_NEW(Shader, kMemTest)(kMemTest));
    mapper.GetShaders().Insert(uiDefault.GetInstanceID(), "UI/Default");
    mapper.GetShaders().Insert(uiETC1.GetInstanceID(), "UI/DefaultETC1");
    // Rebuilt after both inserts, so that the index covers both names when the materials look up
    // their shaders.
    mapper.GetShaders().RebuildNameIndex();
    Object* previous = GetManagerByIndex(ManagerContext::kScriptMapper);
    SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);

    Material* material = UI::GetDefaultCanvasMaterial();
    ASSERT_NE(nullptr, material);
    // The same pointer a second time shows that the material is cached and not created per call.
    EXPECT_EQ(material, UI::GetDefaultCanvasMaterial());
    EXPECT_STREQ("Default UI Material", material->GetName());
    EXPECT_EQ(61u, material->GetHideFlags());
    EXPECT_EQ(uiDefault.GetInstanceID(), material->GetShaderID());
    Material* etc1 = UI::GetETC1SupportedCanvasMaterial();
    ASSERT_NE(nullptr, etc1);
    EXPECT_NE(material, etc1);
    EXPECT_EQ(etc1, UI::GetETC1SupportedCanvasMaterial());
    EXPECT_STREQ("ETC1 Supported UI Material", etc1->GetName());
    EXPECT_EQ(uiETC1.GetInstanceID(), etc1->GetShaderID());

    // Destroyed by someone else, it is made again rather than handed out dangling.
    const int32_t first = material->GetInstanceID();
    DestroyAndFreeObject(material);
    Material* again = UI::GetDefaultCanvasMaterial();
    ASSERT_NE(nullptr, again);
    EXPECT_NE(first, again->GetInstanceID());
    DestroyAndFreeObject(again);
    DestroyAndFreeObject(etc1);
    // The mapper is a local variable, so leaving it in the table would hand later tests a dangling
    // manager.
    SetManagerByIndex(ManagerContext::kScriptMapper, previous);
}
} // namespace
