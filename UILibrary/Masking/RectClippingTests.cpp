// Rectangular clipping against the engine: the clip rectangle a graphic's renderer gets under one and
// under nested rect masks, culling outside them (with its event and rebuild), a rect mask without a
// canvas, switching a mask off, and who never joins a mask.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/ClipRegionRegistry.h"
#include "UILibrary/Masking/ClipMath.h"
#include "UILibrary/Masking/ClippableGraphic.h"
#include "UILibrary/Masking/RectMask2D.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace rectclippingtests
{
using VantoEngine::GameObject;
using VantoEngine::Rect;
using VantoEngine::RectTransform;
using VantoEngine::Vector2;
using VantoEngine::UI::ClipMath;
using VantoEngine::UI::ClippableGraphic;
using VantoEngine::UI::RectMask2D;

// Shared by the ClipProbe registration and the fixture's constructor, so that both name the same
// assembly.
constexpr const char* kRectClippingTestAssembly = "RectClippingTests.dll";

// A clippable graphic that remembers the clip rectangle it was given last.
class ClipProbe final : public ClippableGraphic
{
    SCRIPTRT_MANAGED_CLASS(ClipProbe)
public:
    // Runs the real clipping first, so the renderer behaves as it would for an ordinary graphic,
    // and then records the arguments for the tests.
    void SetClipRect(Rect clipRect, bool validRect) override
    {
        ClippableGraphic::SetClipRect(clipRect, validRect);
        lastClip = clipRect;
        clipping = validRect;
        ++clipCalls;
    }
    Rect lastClip{};
    // The validRect of the last call. It is false before the first call as well as after clipping
    // was switched off or the region became empty.
    bool clipping = false;
    int clipCalls = 0;
};
// The body is empty because the probe adds no managed members; SetClipRect is overridden as a C++
// virtual.
SCRIPTRT_CLASS(ClipProbe, kRectClippingTestAssembly, "UITests", "ClipProbe", ClippableGraphic) {}

// Globals, because the listener is a plain function without an object. The count covers all probes
// of a test and starts at zero in SetUp; s_LastCull means something only once an event has been
// counted.
int s_CullEvents = 0;
bool s_LastCull = false;
void CountCullEvent(bool cull)
{
    ++s_CullEvents;
    s_LastCull = cull;
}

class RectClippingTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    RectClippingTest() : UICanvasEngineTest(kRectClippingTestAssembly) {}
    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        s_CullEvents = 0;
        m_Canvas = MakeCanvas("Canvas");
    }

    // A rectangle from `min` to `min + size` in the parent's space (pivot and anchors at the parent's middle).
    GameObject* Place(GameObject* object, Vector2 min, Vector2 size)
    {
        auto* rect = static_cast<RectTransform*>(object->get_transform());
        // With the pivot in the lower left corner, the anchored position is that corner, measured
        // from the parent's middle. Under a mask from (0, 0) to (100, 100), min {10, 10} therefore
        // lands at (60, 60) in canvas space.
        rect->set_pivot(Vector2{0.0f, 0.0f});
        rect->set_sizeDelta(size);
        rect->set_anchoredPosition(min);
        return object;
    }
    RectMask2D* MakeMask(const char* name, GameObject* parent, Vector2 min, Vector2 size)
    {
        return AddBehaviour<RectMask2D>(Place(MakeRectObject(name, parent), min, size));
    }
    ClipProbe* MakeProbe(const char* name, GameObject* parent, Vector2 min, Vector2 size)
    {
        ClipProbe* probe = AddBehaviour<ClipProbe>(Place(MakeRectObject(name, parent), min, size));
        // Attached before any frame runs, so a test also counts the culls of its first frames.
        probe->get_onCullStateChanged()->AddListener(VantoEngine::EventAction<bool>::FromFunction<&CountCullEvent>());
        return probe;
    }
    static void ExpectRect(Rect expected, Rect actual, const std::string& what)
    {
        EXPECT_FLOAT_EQ(expected.m_XMin, actual.m_XMin) << what;
        EXPECT_FLOAT_EQ(expected.m_YMin, actual.m_YMin) << what;
        EXPECT_FLOAT_EQ(expected.m_Width, actual.m_Width) << what;
        EXPECT_FLOAT_EQ(expected.m_Height, actual.m_Height) << what;
    }
    // Culling looks only at renderers that moved since they were drawn: the first frame gives the new
    // graphics their meshes, the second clips and culls them.
    static void ClipAndRebuild()
    {
        RunCanvasRebuild();
        RunCanvasRebuild();
    }
    static bool Culled(ClippableGraphic* graphic) { return graphic->get_canvasRenderer()->get_cull(); }

    VantoEngine::Canvas* m_Canvas = nullptr;
};

// The mask covers 0 to 100 on both axes. Inside spans 60 to 80 and stays visible; Outside starts
// at x = 50 + 150 = 200, past the mask's edge, so it is culled.
TEST_F(RectClippingTest, AGraphicGetsItsMasksRectangleAndIsCulledWhollyOutsideIt)
{
    RectMask2D* mask = MakeMask("Mask", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    ClipProbe* inside = MakeProbe("Inside", mask->get_gameObject(), {10, 10}, {20, 20});
    ClipProbe* outside = MakeProbe("Outside", mask->get_gameObject(), {150, 0}, {20, 20});
    ClipAndRebuild();
    ExpectRect(Rect::New(0, 0, 100, 100), mask->get_canvasRect(), "the mask in canvas space");
    EXPECT_TRUE(inside->clipping);
    ExpectRect(Rect::New(0, 0, 100, 100), inside->lastClip, "inside");
    EXPECT_FALSE(Culled(inside));
    EXPECT_TRUE(outside->clipping);
    EXPECT_TRUE(Culled(outside));
    // Only Outside changes its state. Inside starts unculled and stays so, which raises nothing.
    EXPECT_EQ(1, s_CullEvents);
    EXPECT_TRUE(s_LastCull);
    EXPECT_TRUE(outside->m_VerticesDirty) << "a culled graphic is not rebuilt: its vertices wait";
}

// The probe is placed from the inner mask's middle at (100, 100), so it spans 60 to 70 and lies
// within the common area of 50 to 100.
TEST_F(RectClippingTest, NestedMasksClipToTheirIntersectionAndDisjointOnesCull)
{
    RectMask2D* outer = MakeMask("Outer", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    RectMask2D* inner = MakeMask("Inner", outer->get_gameObject(), {0, 0}, {100, 100}); // (50, 50) to (150, 150)
    ClipProbe* probe = MakeProbe("Probe", inner->get_gameObject(), {-40, -40}, {10, 10});
    ClipAndRebuild();
    ExpectRect(Rect::New(50, 50, 50, 50), probe->lastClip, "the intersection");
    EXPECT_FALSE(Culled(probe));

    // Moves the inner mask to 250 up to 350, clear of the outer one, which ends at 100.
    static_cast<RectTransform*>(inner->get_transform())->set_anchoredPosition(Vector2{200, 200});
    ClipAndRebuild();
    EXPECT_FALSE(probe->clipping) << "no common area: an invalid region";
    EXPECT_TRUE(Culled(probe));
}

TEST_F(RectClippingTest, ACullFlipRaisesTheEventOnceAndQueuesOneRebuild)
{
    RectMask2D* mask = MakeMask("Mask", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    ClipProbe* probe = MakeProbe("Probe", mask->get_gameObject(), {10, 10}, {20, 20});
    // Processes the rebuilds queued while the objects were made, so the single queue entry counted
    // below comes from the cull change.
    RunCanvasRebuild();
    ASSERT_FALSE(Culled(probe));
    ASSERT_EQ(0, s_CullEvents);

    probe->UpdateCull(true);
    // The second call passes the state the graphic already has, and must neither raise the event
    // nor queue another rebuild.
    probe->UpdateCull(true);
    EXPECT_EQ(1, s_CullEvents) << "only a change raises it";
    EXPECT_EQ(1, VantoEngine::UI::CanvasRebuildRegistry::get_instance()->m_GraphicQueue->get_Count());
    EXPECT_TRUE(probe->m_VerticesDirty);
}

// Without a canvas the mask has no rectangle in canvas space and reports an empty one. Its region
// is then not valid, and the probe is culled although it lies inside the mask's own rectangle.
TEST_F(RectClippingTest, ARectMaskWithoutACanvasCullsWhatItClips)
{
    GameObject* loose = MakeRectObject("Loose");
    RectMask2D* mask = AddBehaviour<RectMask2D>(Place(loose, {0, 0}, {100, 100}));
    ClipProbe* probe = MakeProbe("Probe", loose, {10, 10}, {20, 20});
    ClipAndRebuild();
    ExpectRect(Rect{}, mask->get_canvasRect(), "no canvas");
    EXPECT_FALSE(probe->clipping);
    EXPECT_TRUE(Culled(probe));
}

TEST_F(RectClippingTest, DisablingAMaskSwitchesClippingOffAndUncullsAtOnce)
{
    RectMask2D* mask = MakeMask("Mask", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    ClipProbe* outside = MakeProbe("Outside", mask->get_gameObject(), {150, 0}, {20, 20});
    ClipAndRebuild();
    ASSERT_TRUE(Culled(outside));
    // No frame runs between this and the checks, so leaving the mask, ending the clip and
    // unculling must all happen within the call.
    mask->set_enabled(false);
    EXPECT_FALSE(Culled(outside)) << "in the mask's own notification, before any frame";
    EXPECT_FALSE(outside->clipping);
    EXPECT_EQ(nullptr, outside->m_ParentMask);
    EXPECT_EQ(0, mask->m_ClipTargets->get_Count());

    mask->set_enabled(true);
    // Again without a frame: the graphic must find its mask while the mask is being enabled.
    EXPECT_EQ(mask, outside->m_ParentMask) << "enabling it again lets the graphics below find it";
}

// Three ways of not being clipped: sitting on the mask's own object, having maskable off, and
// lying below a canvas that overrides sorting.
TEST_F(RectClippingTest, UnmaskableGraphicsTheMasksOwnAndThoseBeyondASortingCanvasAreNotClipped)
{
    RectMask2D* mask = MakeMask("Mask", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    ClipProbe* own = AddBehaviour<ClipProbe>(mask->get_gameObject());
    ClipProbe* unmaskable = MakeProbe("Unmaskable", mask->get_gameObject(), {150, 0}, {20, 20});
    unmaskable->set_maskable(false);
    // The probe was created maskable, under an active mask; this makes it choose its clip parent
    // again with the flag off.
    unmaskable->RecalculateClipping();
    VantoEngine::Canvas* sorting = MakeCanvas("Sorting", mask->get_gameObject());
    // Set before the probe below is created, so the border already exists when that probe first
    // looks for a mask.
    sorting->set_overrideSorting(true);
    ClipProbe* beyond = MakeProbe("Beyond", sorting->get_gameObject(), {150, 0}, {20, 20});
    beyond->RecalculateClipping();
    RunCanvasRebuild();
    for (ClipProbe* probe : {own, unmaskable, beyond})
    {
        EXPECT_EQ(nullptr, probe->m_ParentMask);
        EXPECT_FALSE(probe->clipping);
        EXPECT_FALSE(Culled(probe));
    }
}

VantoEngine::GameObject* s_HiddenOnCull = nullptr;
void HideOnCull(bool cull)
{
    // Acts only on the change to culled, and only while a test has set the pointer.
    if (cull && s_HiddenOnCull != nullptr)
        s_HiddenOnCull->SetActive(false);
}

// The first probe deactivates its object from inside its cull event, which takes it out of the
// mask's targets while the mask is still working through them. The other two must be handled all
// the same.
TEST_F(RectClippingTest, AGraphicSwitchedOffByItsCullEventLeavesTheOthersCulledInTheSameFrame)
{
    RectMask2D* mask = MakeMask("Mask", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    std::vector<ClipProbe*> outside;
    for (const char* name : {"First", "Second", "Third"})
        outside.push_back(MakeProbe(name, mask->get_gameObject(), {150, 0}, {20, 20}));
    s_HiddenOnCull = outside[0]->get_gameObject();
    outside[0]->get_onCullStateChanged()->AddListener(VantoEngine::EventAction<bool>::FromFunction<&HideOnCull>());
    ClipAndRebuild();
    // Cleared before the checks and the teardown, so that no later cull event can reach the object
    // through this pointer.
    s_HiddenOnCull = nullptr;
    // Three probes joined and the deactivated one has left.
    EXPECT_EQ(2, mask->m_ClipTargets->get_Count());
    for (ClipProbe* probe : {outside[1], outside[2]})
        EXPECT_TRUE(Culled(probe)) << scriptrt::StringToUTF8(probe->get_gameObject()->get_name());
}

RectMask2D* s_DisabledOnCull = nullptr;
void DisableMaskOnCull(bool cull)
{
    // Disabling the mask unculls its graphics at once, which raises the event again with false.
    // Testing cull keeps that second event from doing anything.
    if (cull && s_DisabledOnCull != nullptr)
        s_DisabledOnCull->set_enabled(false);
}

// The same situation one level up: a mask is disabled while the masks are being processed, and the
// second mask must still get its turn.
TEST_F(RectClippingTest, AMaskSwitchedOffByACullEventLeavesTheOtherMasksClippingInTheSameFrame)
{
    RectMask2D* first = MakeMask("First", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    ClipProbe* trigger = MakeProbe("Trigger", first->get_gameObject(), {150, 0}, {20, 20});
    s_DisabledOnCull = first;
    trigger->get_onCullStateChanged()->AddListener(VantoEngine::EventAction<bool>::FromFunction<&DisableMaskOnCull>());
    RectMask2D* second = MakeMask("Second", m_Canvas->get_gameObject(), {0, 0}, {100, 100});
    ClipProbe* other = MakeProbe("Other", second->get_gameObject(), {150, 0}, {20, 20});
    ClipAndRebuild();
    s_DisabledOnCull = nullptr;
    EXPECT_FALSE(first->get_enabled());
    EXPECT_TRUE(other->clipping) << "the second mask clipped in the frame the first was switched off";
    EXPECT_TRUE(Culled(other));
}

// Needs no engine fixture, since the function works on plain rectangles. Besides an overlap (0 to
// 100 with 50 to 150 gives 50 to 100) and a contained rectangle, the cases tell two edges apart:
// disjoint rectangles give the default Rect, while touching ones keep their position and height
// with a width of zero.
TEST(ClipMathTest, IntersectionsOfRectangles)
{
    const struct
    {
        Rect a, b, expected;
    } cases[] = {
        {Rect::New(0, 0, 100, 100), Rect::New(50, 50, 100, 100), Rect::New(50, 50, 50, 50)},
        {Rect::New(0, 0, 10, 10), Rect::New(20, 0, 10, 10), Rect{}},
        {Rect::New(0, 0, 10, 10), Rect::New(10, 0, 10, 10), Rect::New(10, 0, 0, 10)}, // touching: no area
        {Rect::New(-5, -5, 10, 10), Rect::New(-1, -2, 2, 4), Rect::New(-1, -2, 2, 4)},
    };
    for (const auto& c : cases)
    {
        const Rect r = ClipMath::IntersectRects(c.a, c.b);
        // Compared exactly, because these small whole numbers and their differences have exact
        // float values.
        EXPECT_EQ(c.expected.m_XMin, r.m_XMin);
        EXPECT_EQ(c.expected.m_YMin, r.m_YMin);
        EXPECT_EQ(c.expected.m_Width, r.m_Width);
        EXPECT_EQ(c.expected.m_Height, r.m_Height);
    }
}
} // namespace rectclippingtests
