// The GUI clip stack: the base clip, pushes cut to their parents with the scroll correction, the mouse in
// local coordinates and the inside test, the balance and error messages, the GUI matrix, and what a repaint
// loads into the device.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Testing/LogCapture.h"

namespace
{
// End logs this when clips besides the base clip are left on the stack. The tests look for the
// text as written here, so a change to the message has to be made in both places.
constexpr const char* kGUIClipPushingMore =
    "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)";
// End logs this when it finds no clip at all, not even the base clip.
constexpr const char* kGUIClipPoppingMore =
    "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)";

// The checks are non-fatal, so one call reports all the sides that differ. A failure is located in
// this helper, which is why looping callers add a SCOPED_TRACE.
void ExpectGUIClipRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

InputEvent GUIClipEvent(int32_t type, Vector2f mouse, Vector2f delta = Vector2f())
{
    InputEvent event(0);
    event.type = type;
    event.mousePosition = mouse;
    event.delta = delta;
    return event;
}

// A z of 0 gives a matrix without inverse even when x and y are usable, which the refusal test
// relies on.
Matrix4x4f GUIClipScaleMatrix(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(x, y, z));
    return matrix;
}

// Fresh display states for one test (the current display's pixels per point reach the projection), made
// again afterwards as the process's start-up left them.
struct ScopedGUIClipStates
{
    // Destroying first drops display settings left by earlier code, so the test starts from the
    // defaults.
    ScopedGUIClipStates()
    {
        DestroyGUIStates();
        CreateGUIStates();
    }
    // A pixelsPerPoint written during the test must not reach later tests, so the states are
    // replaced rather than reset field by field.
    ~ScopedGUIClipStates()
    {
        DestroyGUIStates();
        CreateGUIStates();
    }
    // A copy would run the destructor a second time and replace the states while the other
    // instance is still in use.
    ScopedGUIClipStates(const ScopedGUIClipStates&) = delete;
    ScopedGUIClipStates& operator=(const ScopedGUIClipStates&) = delete;
};

// A null device and a 128 x 128 screen for the repaint's device state.
class GUIClipStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Screen.SetScreenSize(128, 128);
        // The current manager is remembered before it is replaced. TearDown must put it back,
        // because m_Screen dies with the fixture and the global pointer would then dangle.
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
    }
    void TearDown() override { SetScreenManager(m_PreviousScreen); }

    // The target pixel (y down from the top) a point of the innermost clip's local coordinates is drawn at.
    Vector2f DrawnPixel(const Vector2f& local) const
    {
        // Dividing by w gives -1 to 1 on both axes. x = 0 becomes pixel 64, and y = 1 becomes
        // pixel 0 because y is turned to run down from the top. The factor 128 has to match the
        // screen size set in SetUp.
        const Matrix4x4f transform = m_Device.GetProjectionMatrix();
        const Vector4f clip = transform.MultiplyVector4(Vector4f(local.x, local.y, 0.0f, 1.0f));
        return Vector2f((clip.x / clip.w + 1.0f) * 0.5f * 128.0f, (1.0f - clip.y / clip.w) * 0.5f * 128.0f);
    }

    // The device is declared before the swap that refers to it. Members are destroyed in reverse
    // order, so the swap ends while the device still exists.
    NullGfxDevice m_Device;
    ScopedGfxDeviceTestSwap m_Swap{m_Device};
    ShellScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    GUIClipStack m_Stack;
};
} // namespace

TEST_F(GUIClipStackTest, BeginLeavesTheBaseClipWhereLocalCoordinatesAreAbsolute)
{
    InputEvent event = GUIClipEvent(kGUIEventMouseMove, Vector2f(37.0f, -12.5f), Vector2f(2.0f, 1.0f));
    m_Stack.Begin(event);
    EXPECT_EQ(1u, m_Stack.GetClipCount());
    ExpectGUIClipRect(Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f), m_Stack.GetVisibleRect());
    EXPECT_EQ(Matrix4x4f::identity.GetPtr()[0], m_Stack.GetMatrix().GetPtr()[0]);
    // The last point lies one unit inside the base clip's left edge at -10000 and its bottom edge
    // at -10000 + 40000 = 30000.
    for (const Vector2f point : {Vector2f(0.0f, 0.0f), Vector2f(640.5f, -3.0f), Vector2f(-9999.0f, 29999.0f)})
    {
        EXPECT_FLOAT_EQ(point.x, m_Stack.ToLocal(point).x);
        EXPECT_FLOAT_EQ(point.y, m_Stack.ToLocal(point).y);
    }
    EXPECT_FLOAT_EQ(37.0f, event.mousePosition.x);
    EXPECT_FLOAT_EQ(-12.5f, event.mousePosition.y);
    EXPECT_FLOAT_EQ(2.0f, event.delta.x);
    EXPECT_TRUE(m_Stack.IsMouseInsideTopClip());
}

TEST_F(GUIClipStackTest, PushedClipsAreCutToTheirParentAndCorrectTheScroll)
{
    InputEvent event = GUIClipEvent(kGUIEventMouseMove, Vector2f(15.0f, 25.0f));
    m_Stack.Begin(event);
    Vector2f scroll;
    m_Stack.Push(event, Rectf(10.0f, 20.0f, 100.0f, 50.0f), scroll, Vector2f(), false);
    ExpectGUIClipRect(Rectf(10.0f, 20.0f, 100.0f, 50.0f), m_Stack.GetTopClip().screenRect);
    // The clip starts at (10, 20), so the absolute mouse (15, 25) becomes (5, 5).
    EXPECT_FLOAT_EQ(5.0f, event.mousePosition.x);
    EXPECT_FLOAT_EQ(5.0f, event.mousePosition.y);

    // Starting left of its parent: moved to the parent's edge, the content scrolled by what was cut.
    Vector2f childScroll;
    // In absolute terms the child spans x from 10 - 5 = 5 to 35. The parent begins at 10, which
    // leaves 25 of the 30 units of width and puts the 5 lost units into the scroll as -5.
    m_Stack.Push(event, Rectf(-5.0f, 0.0f, 30.0f, 30.0f), childScroll, Vector2f(), false);
    ExpectGUIClipRect(Rectf(10.0f, 20.0f, 25.0f, 30.0f), m_Stack.GetTopClip().screenRect);
    EXPECT_FLOAT_EQ(-5.0f, childScroll.x);
    EXPECT_FLOAT_EQ(0.0f, childScroll.y);
    EXPECT_FLOAT_EQ(-5.0f, m_Stack.GetTopClip().globalScrollOffset.x);
    // Local coordinates still count from the uncut rectangle, so the visible part begins at 5 and
    // ends at 30.
    ExpectGUIClipRect(Rectf(5.0f, 0.0f, 25.0f, 30.0f), m_Stack.GetVisibleRect());
    // The child's local origin is where its unclipped rectangle would start.
    EXPECT_FLOAT_EQ(10.0f, event.mousePosition.x);
    // Vertically nothing was cut, so y stays 25 - 20 = 5. Horizontally the mouse is at 15 - 10 + 5
    // = 10.
    EXPECT_FLOAT_EQ(5.0f, event.mousePosition.y);

    m_Stack.Pop(event);
    // Removing the child makes the parent's coordinates current again: 15 - 10 = 5. The next Pop
    // returns to the base clip and the absolute 15.
    EXPECT_FLOAT_EQ(5.0f, event.mousePosition.x);
    m_Stack.Pop(event);
    EXPECT_FLOAT_EQ(15.0f, event.mousePosition.x);
    m_Stack.End(event);
}

TEST_F(GUIClipStackTest, ChildrenLargerThanTheParentOrBesideItAreCut)
{
    // The parent covers x from 10 to 110 and y from 20 to 70. The first child starts at (60, 30)
    // in absolute terms and so keeps 50 x 40. For children wholly outside, the lost side is held
    // at 0 and never turns negative; the one below keeps its own top, 20 + 60 = 80.
    const struct
    {
        Rectf child;
        Rectf expected;
    } cases[] = {
        {{50.0f, 10.0f, 500.0f, 500.0f}, {60.0f, 30.0f, 50.0f, 40.0f}},    // cut at the right and bottom edges
        {{-200.0f, 5.0f, 20.0f, 10.0f}, {10.0f, 25.0f, 0.0f, 10.0f}},      // entirely to the left: no width
        {{0.0f, 60.0f, 20.0f, 20.0f}, {10.0f, 80.0f, 20.0f, 0.0f}},        // entirely below: no height
        {{-10.0f, -10.0f, 200.0f, 200.0f}, {10.0f, 20.0f, 100.0f, 50.0f}}, // covers it: the parent's rectangle
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.child.x << "," << c.child.y);
        InputEvent event = GUIClipEvent(kGUIEventMouseMove, Vector2f());
        m_Stack.Begin(event);
        Vector2f scroll;
        m_Stack.Push(event, Rectf(10.0f, 20.0f, 100.0f, 50.0f), scroll, Vector2f(), false);
        Vector2f childScroll;
        m_Stack.Push(event, c.child, childScroll, Vector2f(), false);
        ExpectGUIClipRect(c.expected, m_Stack.GetTopClip().screenRect);
        // The rectangle is also kept uncut, in the parent's coordinates, whatever the cut did to
        // screenRect.
        ExpectGUIClipRect(c.child, m_Stack.GetTopClip().pushedRect);
        // Two pushed clips are still on the stack here. Abandon drops them without the balance
        // message that End would log.
        m_Stack.Abandon(event);
    }
}

TEST_F(GUIClipStackTest, TheLeftAndTopEdgesAreInsideTheRightAndBottomEdgesOutside)
{
    // The clip ends at x = 10 + 100 = 110 and y = 20 + 50 = 70. With half-open edges, two clips
    // that share a border cannot both contain the mouse.
    const struct
    {
        Vector2f mouse;
        bool inside;
    } cases[] = {
        {{10.0f, 20.0f}, true},  {{109.99f, 69.99f}, true}, {{110.0f, 40.0f}, false},
        {{50.0f, 70.0f}, false}, {{9.99f, 40.0f}, false},   {{50.0f, 19.99f}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.mouse.x << "," << c.mouse.y);
        InputEvent event = GUIClipEvent(kGUIEventMouseMove, c.mouse);
        m_Stack.Begin(event);
        Vector2f scroll;
        m_Stack.Push(event, Rectf(10.0f, 20.0f, 100.0f, 50.0f), scroll, Vector2f(), false);
        EXPECT_EQ(c.inside, m_Stack.IsMouseInsideTopClip());
        m_Stack.Pop(event);
        m_Stack.End(event);
    }
}

TEST_F(GUIClipStackTest, AnUnbalancedPassIsReportedAndEndRemovesOneClip)
{
    InputEvent event = GUIClipEvent(kGUIEventMouseDown, Vector2f(40.0f, 50.0f), Vector2f(1.0f, 2.0f));
    m_Stack.Begin(event);
    Vector2f scroll;
    m_Stack.Push(event, Rectf(10.0f, 20.0f, 100.0f, 50.0f), scroll, Vector2f(), false);
    // The same scroll variable can serve both pushes: each rectangle starts inside its parent and
    // no reset is asked for, so Push leaves it at zero.
    m_Stack.Push(event, Rectf(5.0f, 5.0f, 50.0f, 20.0f), scroll, Vector2f(), false);
    m_Stack.Pop(event);
    {
        // Capturing starts just before End, so the total count below covers End's messages alone.
        LogCapture log;
        m_Stack.End(event);
        EXPECT_EQ(1u, log.CountOf(kGUIClipPushingMore));
        EXPECT_EQ(1u, log.Count());
    }
    // Two pushes and one Pop left the base clip and one more. End removes a single clip and does
    // not empty the stack.
    EXPECT_EQ(1u, m_Stack.GetClipCount());
    // The event is absolute again.
    EXPECT_FLOAT_EQ(40.0f, event.mousePosition.x);
    EXPECT_FLOAT_EQ(50.0f, event.mousePosition.y);
    EXPECT_FLOAT_EQ(1.0f, event.delta.x);
    EXPECT_FLOAT_EQ(2.0f, event.delta.y);

    // Ignored and used events skip the check.
    for (const int32_t type : {kGUIEventIgnore, kGUIEventUsed})
    {
        m_Stack.Begin(event);
        m_Stack.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), scroll, Vector2f(), false);
        // The type changes after the push, as when a control uses the event in the middle of a
        // pass. End goes by the type the event has when it is called.
        event.type = type;
        LogCapture log;
        m_Stack.End(event);
        EXPECT_EQ(0u, log.Count());
        EXPECT_EQ(1u, m_Stack.GetClipCount());
        m_Stack.Abandon(event);
    }
}

TEST_F(GUIClipStackTest, MisuseIsReportedAndChangesNothing)
{
    InputEvent event = GUIClipEvent(kGUIEventMouseMove, Vector2f(40.0f, 50.0f), Vector2f(3.0f, 3.0f));
    // Non-zero values make it visible if the refused Push writes to the caller's scroll.
    Vector2f scroll(1.0f, 2.0f);
    {
        LogCapture log;
        m_Stack.Push(event, Rectf(0.0f, 0.0f, 10.0f, 10.0f), scroll, Vector2f(), false);
        EXPECT_EQ(1u, log.CountOf("GUIClip pushing empty stack not allowed."));
        EXPECT_EQ(0u, m_Stack.GetClipCount());
        EXPECT_FLOAT_EQ(1.0f, scroll.x);
    }
    {
        // Ends without a clip: reported, and the event keeps the position it has.
        event.mousePosition = Vector2f(7.0f, 8.0f);
        LogCapture log;
        // No pass is open, so there is no absolute position to give back, and the 7 set above must
        // survive.
        m_Stack.End(event);
        EXPECT_EQ(1u, log.CountOf(kGUIClipPoppingMore));
        EXPECT_FLOAT_EQ(7.0f, event.mousePosition.x);
    }
    m_Stack.Begin(event);
    {
        LogCapture log;
        // Only the base clip is on the stack, so Pop reports and leaves the count at 1.
        m_Stack.Pop(event);
        EXPECT_EQ(1u, log.CountOf("Invalid GUIClip stack popping"));
        EXPECT_EQ(1u, m_Stack.GetClipCount());
    }
}

TEST_F(GUIClipStackTest, AMatrixWithoutInverseIsRefusedAndAnInvertibleOneScalesTheMouse)
{
    InputEvent event = GUIClipEvent(kGUIEventMouseMove, Vector2f(40.0f, 60.0f));
    m_Stack.Begin(event);
    {
        LogCapture log;
        // The x and y scales are fine, but the z scale of 0 makes the determinant 2 * 2 * 0 = 0.
        m_Stack.SetMatrix(event, GUIClipScaleMatrix(2.0f, 2.0f, 0.0f));
        EXPECT_EQ(1u, log.CountOf("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be "
                                  "invertible. Did you scale by 0 on Z-axis?"));
    }
    EXPECT_FLOAT_EQ(1.0f, m_Stack.GetMatrix().Get(0, 0));
    // The refusal comes before any state changes: the matrix is still the identity, and the mouse
    // and ToLocal still give absolute values.
    EXPECT_FLOAT_EQ(40.0f, event.mousePosition.x);
    EXPECT_FLOAT_EQ(40.0f, m_Stack.ToLocal(Vector2f(40.0f, 60.0f)).x);

    // The mouse goes through the inverse matrix: 40 / 2 = 20 and 60 / 4 = 15. The event is
    // rewritten at once, without a push.
    m_Stack.SetMatrix(event, GUIClipScaleMatrix(2.0f, 4.0f, 1.0f));
    EXPECT_FLOAT_EQ(20.0f, event.mousePosition.x);
    EXPECT_FLOAT_EQ(15.0f, event.mousePosition.y);
    EXPECT_FLOAT_EQ(0.25f, m_Stack.GetInverseMatrix().Get(1, 1));
}

TEST_F(GUIClipStackTest, TheScrollWheelKeepsItsDeltaWhileOtherEventsGetItInLocalUnits)
{
    for (const int32_t type : {kGUIEventScrollWheel, kGUIEventMouseDrag})
    {
        SCOPED_TRACE(type);
        InputEvent event = GUIClipEvent(type, Vector2f(40.0f, 60.0f), Vector2f(0.0f, 3.0f));
        m_Stack.Begin(event);
        m_Stack.SetMatrix(event, GUIClipScaleMatrix(2.0f, 2.0f, 1.0f));
        Vector2f scroll;
        m_Stack.Push(event, Rectf(5.0f, 5.0f, 50.0f, 50.0f), scroll, Vector2f(), false);
        // The inverse of the scale by 2 halves a drag's delta from 3 to 1.5. A wheel delta is an
        // amount of scrolling rather than a distance on the screen, so it stays 3.
        EXPECT_FLOAT_EQ(type == kGUIEventScrollWheel ? 3.0f : 1.5f, event.delta.y);
        // The matrix is undone before the clip's origin is subtracted: 40 / 2 - 5 = 15.
        EXPECT_FLOAT_EQ(15.0f, event.mousePosition.x);
        m_Stack.Pop(event);
        m_Stack.End(event);
        // End restores the absolute delta, so both event types leave the pass with the 3 they came
        // with.
        EXPECT_FLOAT_EQ(3.0f, event.delta.y);
    }
}

TEST_F(GUIClipStackTest, AResetOffsetClipUndoesTheMatrixScaleAndTranslation)
{
    InputEvent event = GUIClipEvent(kGUIEventMouseMove, Vector2f());
    m_Stack.Begin(event);
    Matrix4x4f matrix = GUIClipScaleMatrix(2.0f, 2.0f, 1.0f);
    matrix.Get(0, 3) = 30.0f;
    matrix.Get(1, 3) = 40.0f;
    m_Stack.SetMatrix(event, matrix);
    // The starting value of 9 must have no effect, because a reset push overwrites the scroll
    // instead of correcting it.
    Vector2f scroll(9.0f, 9.0f);
    m_Stack.Push(event, Rectf(0.0f, 0.0f, 100.0f, 60.0f), scroll, Vector2f(1.0f, 2.0f), true);
    // The 1e-6 belongs to the expected result. Without it the values would differ by more than the
    // four float steps that EXPECT_FLOAT_EQ allows.
    const float s = 1.0f / (2.0f + 1e-6f);
    // With s close to 0.5, the translation (30, 40) becomes a scroll of about (15, 20).
    EXPECT_FLOAT_EQ(30.0f * s, scroll.x);
    EXPECT_FLOAT_EQ(40.0f * s, scroll.y);
    const GUIClip& clip = m_Stack.GetTopClip();
    // Pushed at the base clip's origin: only the scale correction moves it.
    const float x = 100.0f * (1.0f - s) * 0.5f;
    const float y = 60.0f * (1.0f - s) * 0.5f;
    // The 100 x 60 rectangle shrinks to about 50 x 30 around its own centre, which puts its corner
    // near (25, 15).
    ExpectGUIClipRect(Rectf(x, y, 100.0f * s, 60.0f * s), clip.screenRect);
    // The sum takes in the given offset, the scaled translation and the centring shift: about 1 +
    // 15 + 25 = 41 for x and 2 + 20 + 15 = 37 for y.
    EXPECT_FLOAT_EQ(1.0f + 30.0f * s + x, clip.renderOffset.x);
    EXPECT_FLOAT_EQ(2.0f + 40.0f * s + y, clip.renderOffset.y);
    EXPECT_FLOAT_EQ(30.0f * s, clip.globalScrollOffset.x);
}

TEST_F(GUIClipStackTest, TheClipTextureMatrixMapsTheRectangleOntoTheOpaqueInterior)
{
    // 0.0625 is 1/16 and 0.9375 is 15/16, which leaves one texel of border on each side. The scale
    // here is 0.875 / 100 = 0.00875.
    const Matrix4x4f matrix = ComputeGUIClipTextureMatrix(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    const auto mapped = [&](float x, float y) { return matrix.MultiplyPoint3(Vector3f(x, y, 0.0f)); };
    EXPECT_FLOAT_EQ(0.0625f, mapped(0.0f, 0.0f).x);
    EXPECT_FLOAT_EQ(0.9375f, mapped(100.0f, 100.0f).x);
    EXPECT_FLOAT_EQ(0.9375f, mapped(100.0f, 100.0f).y);
    EXPECT_FLOAT_EQ(1.0f, mapped(50.0f, 50.0f).z);

    // This rectangle runs from (-20, 10) to (20, 90), so the result is right only if its origin is
    // taken off before scaling.
    const Matrix4x4f offset = ComputeGUIClipTextureMatrix(Rectf(-20.0f, 10.0f, 40.0f, 80.0f));
    EXPECT_FLOAT_EQ(0.0625f, offset.MultiplyPoint3(Vector3f(-20.0f, 10.0f, 0.0f)).x);
    EXPECT_FLOAT_EQ(0.9375f, offset.MultiplyPoint3(Vector3f(20.0f, 90.0f, 0.0f)).y);

    // Zero and negative widths are treated alike. The height is handled separately and keeps its
    // finite scale of 0.875 / 10 = 0.0875.
    for (const float width : {0.0f, -5.0f})
    {
        const Matrix4x4f degenerate = ComputeGUIClipTextureMatrix(Rectf(3.0f, 0.0f, width, 10.0f));
        EXPECT_EQ(std::numeric_limits<float>::infinity(), degenerate.Get(0, 0));
        EXPECT_FLOAT_EQ(0.0875f, degenerate.Get(1, 1));
    }
}

TEST_F(GUIClipStackTest, ARepaintDrawsLocalPointsAtTheirPixelsAndLoadsTheClipMatrix)
{
    // The states must exist before the reference below is taken, and must outlive it.
    const ScopedGUIClipStates states;
    GUIDisplayState& state = *GetGUIDisplayState(0);
    for (const float pixelsPerPoint : {1.0f, 2.0f})
    {
        SCOPED_TRACE(pixelsPerPoint);
        state.pixelsPerPoint = pixelsPerPoint;
        InputEvent event = GUIClipEvent(kGUIEventRepaint, Vector2f());
        m_Stack.Begin(event);
        EXPECT_FLOAT_EQ(pixelsPerPoint * 30.0f, DrawnPixel(Vector2f(30.0f, 5.0f)).x);
        Vector2f scroll(-4.0f, 6.0f);
        const Vector2f renderOffset(2.0f, 3.0f);
        // The rectangle starts inside the base clip, so Push leaves the scroll at (-4, 6).
        m_Stack.Push(event, Rectf(10.0f, 20.0f, 40.0f, 30.0f), scroll, renderOffset, false);
        // Local (0, 0) is absolute (10 - 4, 20 + 6), drawn at pixelsPerPoint × (absolute - render offset).
        for (const Vector2f local : {Vector2f(0.0f, 0.0f), Vector2f(12.0f, 7.0f)})
        {
            const Vector2f pixel = DrawnPixel(local);
            // Local (0, 0) lands at pixel (4, 23) with one pixel per point and at (8, 46) with
            // two.
            EXPECT_NEAR(pixelsPerPoint * (local.x + 6.0f - 2.0f), pixel.x, 1e-3f);
            EXPECT_NEAR(pixelsPerPoint * (local.y + 26.0f - 3.0f), pixel.y, 1e-3f);
        }
        // The viewport stays the whole screen and does not shrink to the clip; the cutting is left
        // to the clip matrix checked below.
        const RectInt viewport = m_Device.GetViewport();
        EXPECT_EQ(128, viewport.width);
        EXPECT_EQ(128, viewport.height);
        int index = -1;
        // This is fatal on failure, because the index would otherwise stay -1 and be used to read
        // the device's matrices.
        ASSERT_TRUE(FindBuiltinMatrixParam("vanto_GUIClipTextureMatrix", &index));
        // The matrix is built from the visible rectangle in local coordinates, the space in which
        // the points are drawn.
        const Matrix4x4f expected = ComputeGUIClipTextureMatrix(m_Stack.GetVisibleRect());
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(expected.GetPtr()[i], m_Device.GetBuiltinMatrix(index).GetPtr()[i]);
        m_Stack.Pop(event);
        m_Stack.End(event);
    }
}

TEST_F(GUIClipStackTest, AClipOfNoWidthOrHeightPutsEverythingBehindTheFarPlane)
{
    InputEvent event = GUIClipEvent(kGUIEventRepaint, Vector2f());
    m_Stack.Begin(event);
    // The first rectangle ends at x = -40, left of the parent; the second starts at y = 200, below
    // the parent's bottom edge at 100.
    for (const Rectf rect : {Rectf(-50.0f, 0.0f, 10.0f, 10.0f), Rectf(0.0f, 200.0f, 10.0f, 10.0f)})
    {
        Vector2f scroll;
        m_Stack.Push(event, Rectf(0.0f, 0.0f, 100.0f, 100.0f), scroll, Vector2f(), false);
        m_Stack.Push(event, rect, scroll, Vector2f(), false);
        ASSERT_TRUE(m_Stack.GetTopClip().screenRect.IsEmpty());
        for (const Vector2f local : {Vector2f(0.0f, 0.0f), Vector2f(5.0f, 5.0f)})
        {
            const Vector4f clip =
                m_Device.GetProjectionMatrix().MultiplyVector4(Vector4f(local.x, local.y, 0.0f, 1.0f));
            // A point with z greater than w lies beyond the far plane, so nothing is drawn for an
            // empty clip.
            EXPECT_GT(clip.z, clip.w) << "not clipped away";
            // The empty side must not lead to a division by zero in the projection.
            EXPECT_TRUE(std::isfinite(clip.x) && std::isfinite(clip.y));
        }
        m_Stack.Pop(event);
        m_Stack.Pop(event);
    }
}
