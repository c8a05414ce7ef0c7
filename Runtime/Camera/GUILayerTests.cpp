/*
 * Exercises the GUI layer's element list and hit testing on a null graphics device, with GUI
 * textures as elements. The fixture installs the device, creates the element set and sets up a
 * camera with a layer. Tests place elements, render to apply the queued changes, and then check
 * HitTest and the contents of the set. Without that render a new element is not listed and cannot
 * be hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// A camera with a GUI layer over the 800 × 600 screen; elements are GUI textures on game objects of their own,
// removed with their game objects after each test.
class GUILayerTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Swap.Install(m_Device);
        // The set must exist before any element is made, otherwise the element's queued add would
        // be dropped.
        GUILayer::InitializeClass();
        m_Camera = &MakeCamera("main");
        m_Layer = static_cast<GUILayer*>(AddComponent(m_Camera->GetGameObject(), 92, nullptr, nullptr));
        ASSERT_NE(nullptr, m_Layer);
    }
    void TearDown() override
    {
        // Looks the identifier up before touching the pointer, so a game object that a test has
        // already destroyed is skipped. Counting down with `i-- > 0` visits index 0 without the
        // unsigned index wrapping inside the loop.
        for (size_t i = m_Elements.size(); i-- > 0;)
            if (FindObjectInRegistry(m_ElementIDs[i]) == m_Elements[i])
                DestroyGameObjectHierarchy(*m_Elements[i]);
        CameraTestBase::TearDown();
        GUILayer::CleanupClass();
        GUITexture::CleanupClass();
        // Undone last, so the steps above still run against the test device.
        m_Swap.Restore();
    }

    // A GUI texture centred at (x, y) of the camera, `size` of it wide and high, at local z.
    GUITexture& MakeElement(float x, float y, float size, float z, uint32_t layer = 0)
    {
        GameObject& gameObject = CreateGameObject("element", {"Transform", "GUITexture"});
        m_Elements.push_back(&gameObject);
        m_ElementIDs.push_back(gameObject.GetInstanceID());
        gameObject.SetLayer(layer);
        // Position and scale are fractions of the camera. At x 0.5 with size 0.5 on an 800-pixel
        // width, the left edge is (0.5 - 0.25) × 800 = 200 and the right edge 600.
        gameObject.QueryTransform()->SetLocalPosition(Vector3f(x, y, z));
        gameObject.QueryTransform()->SetLocalScale(Vector3f(size, size, 1.0f));
        return *static_cast<GUITexture*>(gameObject.QueryComponentByType(&TypeOf::GUITexture));
    }

    // Calls the layer directly, which applies pending changes and draws without looking at the
    // layer's enabled state.
    void RenderLayer() { m_Layer->Render(m_Camera->GetCullingMask(), m_Context, m_Camera->GetScreenViewportRect()); }

    // Looks at the applied set only; an add that is still queued does not count.
    bool Listed(const GUIElement& element) const
    {
        return GetGUIElementSet()->GetElements().count(element.GetInstanceID()) != 0;
    }

    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    ShaderPassContext m_Context;
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
    // Parallel to m_ElementIDs: the same index in both belongs to the same game object.
    std::vector<GameObject*> m_Elements;
    std::vector<int32_t> m_ElementIDs;
};
} // namespace

TEST_F(GUILayerTest, TheHighestLocalZWinsAndEqualZGoesToTheSmallerIdentifier)
{
    GUITexture* a = &MakeElement(0.5f, 0.5f, 0.5f, 0.0f);
    GUITexture* b = &MakeElement(0.5f, 0.5f, 0.5f, 0.0f);
    // The tied pair covers x 40..120 and y 30..90, clear of the larger pair, so the probe at (80,
    // 60) meets these two alone.
    GUITexture* c = &MakeElement(0.1f, 0.1f, 0.1f, 5.0f);
    GUITexture* d = &MakeElement(0.1f, 0.1f, 0.1f, 5.0f);
    // The smaller identifier gets the lower z, so only the z rule can pick the other one.
    GUITexture& low = *(a->GetInstanceID() < b->GetInstanceID() ? a : b);
    GUITexture& high = *(&low == a ? b : a);
    low.GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 1.0f));
    // Moving it by 0.05 shifts its rectangle 40 pixels right, to x 240..640, while the lower one
    // stays at 200..600. That leaves x 220 to the lower one.
    high.GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(0.55f, 0.5f, 2.0f));
    GUITexture& tiedFirst = *(c->GetInstanceID() < d->GetInstanceID() ? c : d);
    RenderLayer();

    EXPECT_EQ(&high, m_Layer->HitTest(Vector2f(400.0f, 300.0f))); // both cover the centre
    EXPECT_EQ(&low, m_Layer->HitTest(Vector2f(220.0f, 300.0f)));  // only the lower one reaches x 220
    EXPECT_EQ(&tiedFirst, m_Layer->HitTest(Vector2f(80.0f, 60.0f)));
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(790.0f, 590.0f)));
}

TEST_F(GUILayerTest, LeftAndBottomEdgesAreInsideRightAndTopEdgesOutside)
{
    // Covers x 200..600 and y 150..450 of the 800 × 600 camera.
    GUITexture& element = MakeElement(0.5f, 0.5f, 0.5f, 0.0f);
    RenderLayer();
    EXPECT_EQ(Rectf(200.0f, 150.0f, 400.0f, 300.0f), element.GetScreenRect(m_Camera->GetScreenViewportRect()));
    // The probes sit on each edge and half a pixel to either side of some, so a swapped strict and
    // inclusive comparison would show.
    const struct
    {
        Vector2f point;
        bool hit;
    } cases[] = {
        {{200.0f, 300.0f}, true},  {{600.0f, 300.0f}, false}, {{400.0f, 150.0f}, true},
        {{400.0f, 450.0f}, false}, {{599.5f, 449.5f}, true},  {{199.5f, 300.0f}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        // The layer converts the point to viewport coordinates and back, while the element takes
        // the pixels as they are. With the camera filling the screen both must agree.
        EXPECT_EQ(c.hit ? &element : nullptr, m_Layer->HitTest(c.point));
        EXPECT_EQ(c.hit, element.HitTest(c.point, m_Camera->GetScreenViewportRect()));
    }
}

TEST_F(GUILayerTest, LayerTwoIsNeverHitAndTheCullingMaskFilters)
{
    // All three cover the whole screen, with the layer 2 element on top at z 9, so it would win if
    // it took part.
    GUITexture& ignored = MakeElement(0.5f, 0.5f, 1.0f, 9.0f, 2);
    GUITexture& culled = MakeElement(0.5f, 0.5f, 1.0f, 8.0f, 5);
    GUITexture& plain = MakeElement(0.5f, 0.5f, 1.0f, 0.0f, 0);
    RenderLayer();
    // Shows that the hit test leaves the element out, not the set.
    EXPECT_TRUE(Listed(ignored));
    EXPECT_EQ(&culled, m_Layer->HitTest(Vector2f(400.0f, 300.0f)));
    // No render is needed in between: HitTest reads the camera's mask on each call.
    m_Camera->SetCullingMask(~(1u << 5));
    EXPECT_EQ(&plain, m_Layer->HitTest(Vector2f(400.0f, 300.0f)));
}

TEST_F(GUILayerTest, PointsOutsideTheViewportHitNothing)
{
    // The lower-left quarter of the screen: 400 × 300 pixels.
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    // Large enough to contain any mapped point.
    GUITexture& element = MakeElement(0.5f, 0.5f, 10.0f, 0.0f);
    RenderLayer();
    // The viewport spans x 0..400 and y 0..300 with the upper bounds excluded. (399, 299) is still
    // inside, while x 400 or y 300 maps to viewport coordinate 1.0 and misses.
    const struct
    {
        Vector2f point;
        bool hit;
    } cases[] = {
        {{200.0f, 150.0f}, true},  {{0.0f, 0.0f}, true},    {{399.0f, 299.0f}, true},  {{400.0f, 100.0f}, false},
        {{100.0f, 300.0f}, false}, {{-1.0f, 10.0f}, false}, {{500.0f, 500.0f}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(c.hit ? &element : nullptr, m_Layer->HitTest(c.point));
    }
}

TEST_F(GUILayerTest, ALayerWithoutACameraHitsNothing)
{
    MakeElement(0.5f, 0.5f, 1.0f, 0.0f);
    RenderLayer();
    // Made without a game object, so HitTest finds no camera, although the set holds an element
    // covering the whole screen.
    auto* loose = static_cast<GUILayer*>(Object::Produce(&TypeOf::GUILayer, 0, kMemTest, kCreateObjectDefault));
    ASSERT_NE(nullptr, loose);
    EXPECT_TRUE(loose->GetEnabled());
    EXPECT_EQ(nullptr, loose->HitTest(Vector2f(400.0f, 300.0f)));
    // No game object owns this layer, so the test destroys it itself.
    DestroyAndFreeObject(loose);
}

TEST_F(GUILayerTest, ChangesReachTheSetAtTheNextRenderInTheOrderTheyHappened)
{
    GUITexture& steady = MakeElement(0.5f, 0.5f, 1.0f, 0.0f);
    EXPECT_FALSE(Listed(steady)); // queued, not yet applied
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(400.0f, 300.0f)));
    RenderLayer();
    EXPECT_TRUE(Listed(steady));
    EXPECT_EQ(0u, GetGUIElementSet()->GetPendingCount());

    GUITexture& flicker = MakeElement(0.5f, 0.5f, 1.0f, 1.0f);
    flicker.SetEnabled(false); // enabled and disabled within one frame
    // A remove followed by an add, the reverse of the pair above. Applied out of order, this
    // element would vanish and the other would stay listed.
    steady.SetEnabled(false);
    steady.SetEnabled(true); // disabled and enabled again
    // Both elements have changes waiting, yet the answer still comes from the earlier set, which
    // lists only this one.
    EXPECT_EQ(&steady, m_Layer->HitTest(Vector2f(400.0f, 300.0f)));
    RenderLayer();
    EXPECT_FALSE(Listed(flicker));
    EXPECT_TRUE(Listed(steady));

    // Deactivating the game object has to queue a removal just as disabling the component does.
    steady.GetGameObject().SetActive(false);
    EXPECT_EQ(&steady, m_Layer->HitTest(Vector2f(400.0f, 300.0f))); // the set as of the last render
    RenderLayer();
    EXPECT_FALSE(Listed(steady));
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(400.0f, 300.0f)));
}

TEST_F(GUILayerTest, ACameraWithADisabledLayerDrawsNoElements)
{
    GUITexture& element = MakeElement(0.5f, 0.5f, 1.0f, 0.0f);
    m_Layer->SetEnabled(false);
    RenderCameraGUILayer(*m_Camera, m_Context);
    EXPECT_FALSE(Listed(element));
    // The one entry is the add from the element's creation. Disabling the layer queues nothing,
    // since a layer joins no manager, and no render has consumed the entry.
    EXPECT_EQ(1u, GetGUIElementSet()->GetPendingCount());
    m_Layer->SetEnabled(true);
    RenderCameraGUILayer(*m_Camera, m_Context);
    EXPECT_TRUE(Listed(element));
}

TEST_F(GUILayerTest, EmptyAndInvertedRectanglesAreListedButNeverHit)
{
    // Scale 0 leaves the inset alone: rectangles of zero or negative extent at (400, 300).
    const struct
    {
        Rectf inset;
        Vector2f point;
    } cases[] = {
        {{400.0f, 300.0f, 0.0f, 50.0f}, {400.0f, 310.0f}},   {{400.0f, 300.0f, 50.0f, 0.0f}, {410.0f, 300.0f}},
        {{400.0f, 300.0f, -50.0f, 50.0f}, {380.0f, 310.0f}}, {{400.0f, 300.0f, -50.0f, 50.0f}, {400.0f, 310.0f}},
        {{400.0f, 300.0f, 50.0f, -50.0f}, {410.0f, 280.0f}},
    };
    // With width -50 the rectangle runs from x 400 back to 350: x 380 fails the left edge test and
    // x 400 fails the right one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.inset.width << "x" << c.inset.height << " at " << c.point.x << "," << c.point.y);
        GUITexture& element = MakeElement(0.0f, 0.0f, 0.0f, 0.0f);
        element.SetPixelInset(c.inset);
        // Borders play no part in GetScreenRect, so even oversized ones must not make an empty
        // rectangle hittable.
        element.SetBorders(1000, 1000, 1000, 1000);
        RenderCameraGUILayer(*m_Camera, m_Context);
        EXPECT_TRUE(Listed(element));
        EXPECT_FALSE(element.HitTest(c.point, m_Camera->GetScreenViewportRect()));
        EXPECT_EQ(nullptr, m_Layer->HitTest(c.point));
        // Queues the removal that the next iteration's render applies, so each case is tested with
        // its own element only.
        element.SetEnabled(false);
    }
}
