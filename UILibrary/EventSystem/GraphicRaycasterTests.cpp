// The graphic raycaster on a screen-overlay canvas of the 800 by 600 headless screen: hits front first
// at distance 0, graphics facing away, the viewport's edge, another display, and graphics that are no
// raycast targets.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics2D/Collider2D.h"
#include "Testing/LogCapture.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/PhysicsQueryCache.h"

namespace graphicraycastertests
{
// The blocking casts answer from these: a 3D hit at a distance, a 2D hit at a fraction of the cast.
float s_GraphicRaycasterBlock3D = 0.0f;
// Set as a distance. The 2D fake divides it by the cast length and BlockingDistance multiplies it
// back, so 150 comes out as about 150 whatever the camera's clip planes are.
float s_GraphicRaycasterBlock2D = 0.0f;
// While this is null the 2D fake reports no hit, since BlockingDistance judges a 2D hit by its
// collider.
VantoEngine::Collider2D* s_GraphicRaycasterBlocker = nullptr;

// Ignores the ray, the length and the mask. A distance of 0 means that nothing was hit.
bool GraphicRaycasterFake3D(VantoEngine::Ray, VantoEngine::RaycastHit* hit, float, int32_t)
{
    hit->m_Distance = s_GraphicRaycasterBlock3D;
    return s_GraphicRaycasterBlock3D > 0.0f;
}
VantoEngine::RaycastHit2D GraphicRaycasterFake2D(VantoEngine::Vector2, VantoEngine::Vector2, float distance, int32_t)
{
    VantoEngine::RaycastHit2D hit{};
    hit.m_Collider = s_GraphicRaycasterBlocker;
    hit.m_Fraction = s_GraphicRaycasterBlock2D / distance;
    return hit;
}

using eventsystemtests::CountingGraphic;
using VantoEngine::Vector2;
using VantoEngine::UI::GraphicRaycaster;
using VantoEngine::UI::PointerEventData;
using VantoEngine::UI::RaycastResultList;

// Puts the raycaster on the canvas's own object, where its lookup finds the canvas, and calls it
// directly with a made-up pointer position.
class GraphicRaycasterTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    void SetUp() override
    {
        EventSystemEngineTest::SetUp();
        m_Canvas = MakeCanvas("Canvas");
        m_Raycaster = AddBehaviour<GraphicRaycaster>(m_Canvas->get_gameObject());
        m_Results = RaycastResultList::New();
    }
    // The canvas's hits at the screen point (the canvas fills the screen, centred on it).
    RaycastResultList* HitsAt(Vector2 point)
    {
        PointerEventData* data = PointerEventData::New(m_EventSystem);
        data->set_position(point);
        // Raycast only appends, so the list is emptied first. The same list is returned every
        // time: a later call overwrites what an earlier returned pointer shows, and NameOf reads
        // the latest hits.
        m_Results->Clear();
        m_Raycaster->Raycast(data, m_Results);
        return m_Results;
    }
    std::string NameOf(int32_t index) { return scriptrt::StringToUTF8((*m_Results)[index].m_GameObject->get_name()); }

    VantoEngine::Canvas* m_Canvas = nullptr;
    GraphicRaycaster* m_Raycaster = nullptr;
    RaycastResultList* m_Results = nullptr;
};

TEST_F(GraphicRaycasterTest, OverlappingGraphicsComeFrontFirstAtDistanceZeroWithIndicesZeroAndOne)
{
    VantoEngine::GameObject* canvasObject = m_Canvas->get_gameObject();
    // The canvas is centred on (400, 300), so Back covers x from 350 to 450 and Front, shifted by
    // 20, from 370 to 470.
    CountingGraphic* back = Drawn("Back", canvasObject, {0, 0}, {100, 100});
    CountingGraphic* front = Drawn("Front", canvasObject, {20, 0}, {100, 100});
    // Drawing gives the renderers their depth. Until then the raycaster would pass over graphics
    // whose depth is -1.
    DrawCanvases();
    ASSERT_LT(back->get_depth(), front->get_depth());

    // x 410 lies in both ranges, so both graphics are hit and their order is decided by depth
    // alone.
    RaycastResultList* hits = HitsAt({410, 300});
    ASSERT_EQ(2, hits->Count());
    EXPECT_EQ("Front", NameOf(0));
    EXPECT_EQ("Back", NameOf(1));
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(0.0f, (*hits)[i].distance);
        EXPECT_EQ(static_cast<float>(i), (*hits)[i].index);
        EXPECT_EQ(m_Raycaster, (*hits)[i].raycaster);
        EXPECT_EQ(410.0f, (*hits)[i].screenPosition.x);
    }
    // Has to come before the next HitsAt call, which refills the list that hits points to.
    EXPECT_EQ(front->get_depth(), (*hits)[0].depth);
    // x 460 is past Back's edge at 450 but short of Front's at 470.
    EXPECT_EQ(1, HitsAt({460, 300})->Count()) << "only the front one reaches that far";
    EXPECT_EQ(0, HitsAt({100, 100})->Count());

    // Blocking is for canvases that are not overlays: asking for it changes nothing here.
    m_Raycaster->set_blockingObjects(VantoEngine::UI::BlockingObjectKind::BlockingAll);
    EXPECT_EQ(2, HitsAt({410, 300})->Count());
}

TEST_F(GraphicRaycasterTest, AGraphicTurnedAroundIsDroppedOnlyWhileReversedGraphicsAreIgnored)
{
    CountingGraphic* turned = Drawn("Turned", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    // Half a turn about the y axis makes the graphic's forward direction the opposite of the one
    // it is compared with, so their product is -1.
    turned->get_transform()->set_localRotation(VantoEngine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    DrawCanvases();
    EXPECT_EQ(0, HitsAt({400, 300})->Count());
    // The facing check comes after the candidates are collected, so the graphic's own hit test has
    // already run once by then.
    EXPECT_EQ(1, turned->hitTests) << "it was hit and then dropped as facing away";
    m_Raycaster->set_ignoreReversedGraphics(false);
    EXPECT_EQ(1, HitsAt({400, 300})->Count());
}

TEST_F(GraphicRaycasterTest, APointerOnTheViewportsRightEdgeIsTestedAndJustPastItIsNot)
{
    // The graphic reaches far beyond the screen on every side, so a miss below can come only from
    // the viewport check and not from its rectangle.
    CountingGraphic* wide = Drawn("Wide", m_Canvas->get_gameObject(), {0, 0}, {2000, 2000});
    DrawCanvases();
    EXPECT_EQ(1, HitsAt({800.0f, 300.0f})->Count()) << "viewport x exactly 1";
    // 800.5 / 800 is just over 1. On the next line, -0.5 / 600 is just under 0.
    EXPECT_EQ(0, HitsAt({800.5f, 300.0f})->Count());
    EXPECT_EQ(0, HitsAt({400.0f, -0.5f})->Count());
    EXPECT_EQ(1, wide->hitTests) << "a point outside the viewport reaches no graphic";
}

TEST_F(GraphicRaycasterTest, ACanvasOnAnotherDisplayAndAGraphicThatIsNoTargetAreNeverHit)
{
    CountingGraphic* ignored = Drawn("Ignored", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    ignored->set_raycastTarget(false);
    DrawCanvases();
    EXPECT_EQ(0, HitsAt({400, 300})->Count());
    // The target flag is checked before the hit test, so the graphic is not even asked.
    EXPECT_EQ(0, ignored->hitTests);

    ignored->set_raycastTarget(true);
    // Shows first that the graphic can be hit, so that the miss after the display change has only
    // that change as its cause.
    ASSERT_EQ(1, HitsAt({400, 300})->Count());
    NativeOf(m_Canvas).SetStoredTargetDisplay(1);
    EXPECT_EQ(0, HitsAt({400, 300})->Count()) << "the pointer is on display 0";
}

TEST_F(GraphicRaycasterTest, OnACameraCanvasPhysicsInFrontBlocksAndTheTwoDHitReplacesTheThreeDOne)
{
    ::GameObject& eye = CreateGameObject("Eye", {"Transform", "Camera"});
    Track(eye);
    auto* camera =
        static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&eye))->GetComponent<VantoEngine::Camera>();
    // Both the mode and a live camera are needed: without the camera, this mode would give the
    // raycaster none and distances would stay 0.
    NativeOf(m_Canvas).SetStoredRenderMode(::UI::kScreenSpaceCamera);
    m_Canvas->set_worldCamera(camera);
    NativeOf(m_Canvas).SetPlaneDistance(100.0f);
    Drawn("Graphic", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    DrawCanvases();
    ASSERT_EQ(camera, m_Raycaster->get_raycastCamera());
    EXPECT_EQ(VantoEngine::UI::RaycasterBase::kNoPriority, m_Raycaster->get_sortOrderPriority());
    ASSERT_EQ(1, HitsAt({400, 300})->Count());
    EXPECT_NEAR(100.0f - camera->get_nearClipPlane(), (*m_Results)[0].distance, 0.01f)
        << "the canvas plane's distance along the ray, which starts at the near plane";

    // The query table is shared, so it is copied here and put back at the end. The checks from
    // here on are EXPECTs, which do not leave the test on failure, so the restore is reached.
    const VantoEngine::UI::PhysicsQueryCache saved = VantoEngine::UI::PhysicsQueryCache::instance();
    VantoEngine::UI::PhysicsQueryCache::instance().raycast3D = &GraphicRaycasterFake3D;
    VantoEngine::UI::PhysicsQueryCache::instance().raycast2D = &GraphicRaycasterFake2D;
    ::GameObject& blocker = CreateGameObject("Blocker", {"Transform", "BoxCollider"});
    Track(blocker);
    s_GraphicRaycasterBlocker =
        StandInCollider2D(static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&blocker))
                              ->GetComponent(scriptrt::StringNew("BoxCollider")));
    // The graphic lies just under 100 along the ray, so a 3D hit at 50 is nearer and blocks it.
    s_GraphicRaycasterBlock3D = 50.0f;
    m_Raycaster->set_blockingObjects(VantoEngine::UI::BlockingObjectKind::Blocking3D);
    EXPECT_EQ(0, HitsAt({400, 300})->Count()) << "a 3D object in front blocks";
    // The 3D hit at 50 is still reported, but the 2D distance of 150 is assigned after it. The
    // graphic at nearly 100 is below that limit and is hit again.
    s_GraphicRaycasterBlock2D = 150.0f;
    m_Raycaster->set_blockingObjects(VantoEngine::UI::BlockingObjectKind::BlockingAll);
    EXPECT_EQ(1, HitsAt({400, 300})->Count()) << "the farther 2D hit replaces the 3D one";
    m_Raycaster->set_blockingObjects(VantoEngine::UI::BlockingObjectKind::NoBlocking);
    // With no kind chosen the casts are not made, although both fakes are still installed.
    EXPECT_EQ(1, HitsAt({400, 300})->Count());
    VantoEngine::UI::PhysicsQueryCache::instance() = saved;
    s_GraphicRaycasterBlocker = nullptr;
    s_GraphicRaycasterBlock3D = s_GraphicRaycasterBlock2D = 0.0f;
}

TEST_F(GraphicRaycasterTest, AGraphicRaycastStartedInsideAnotherFindsNothingAndSaysWhy)
{
    // These are static so that the lambda below can use them without a capture.
    static VantoEngine::Canvas* s_Canvas = nullptr;
    // Starts at -1, so the 0 expected later also proves that the nested raycast was reached.
    static int32_t s_NestedHits = -1;
    s_Canvas = m_Canvas;
    Drawn("Graphic", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    DrawCanvases();
    CountingGraphic::s_OnHitTest = []
    {
        // The hook removes itself first, so it starts a single nested raycast and the last one in
        // this test runs without it.
        CountingGraphic::s_OnHitTest = nullptr;
        scriptrt::List<VantoEngine::UI::Graphic*>* inner = scriptrt::List<VantoEngine::UI::Graphic*>::New();
        GraphicRaycaster::RaycastGraphics(s_Canvas, nullptr, {400, 300}, inner);
        s_NestedHits = inner->Count();
    };
    LogCapture log;
    // The nested call is turned away before it touches the shared list, so the graphic found by
    // the outer one is still added.
    EXPECT_EQ(1, HitsAt({400, 300})->Count()) << "the outer raycast is not disturbed";
    EXPECT_EQ(0, s_NestedHits);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(LogType::Error, LogTypeFromMode(log.Messages()[0].mode)) << "a programmer error, logged as one";
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("while another one runs")) << log.Messages()[0].text;
    // Shows that the running flag was released when the outer raycast ended; if it were still set,
    // this call would find nothing.
    EXPECT_EQ(1, HitsAt({400, 300})->Count()) << "and the next raycast runs again";
    // Removes the hook again for the case that no hit test ran, so it cannot fire in a later test.
    CountingGraphic::s_OnHitTest = nullptr;
    s_Canvas = nullptr;
}
} // namespace graphicraycastertests
