/*
 * Checks how platform touches become the touch records that a frame reads. Events go in through
 * ProcessTouches, which takes the touches the event is about and then the full set the event
 * holds. GetTouchCount and GetTouchRecord show none of it until EndTouchFrame publishes a
 * snapshot, so the expected values depend on where those calls stand between the events. The touch
 * fixture owns its table, while the acceleration and shutdown tests work on process-wide state and
 * reset it themselves.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Platform/SensorInput.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Platform/TouchTable.h"
#include "Shims/OS/Device.h"
#include "Testing/LogCapture.h"

namespace
{
// A 320x480-point view on a 640x960-pixel screen.
class TouchTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // 640 pixels over 320 points gives two pixels per point, the factor behind the expected
        // positions and deltas.
        screen.SetScreenSize(640, 960);
        SetScreenManager(&screen);
        view.size = Vector2f(320.0f, 480.0f);
        table.Reset();
    }
    // The screen manager is a member of the fixture, so the global pointer is cleared before that
    // member is destroyed.
    void TearDown() override { SetScreenManager(nullptr); }

    // Builds a single-tap touch in the fixture's view. Type and force keep their defaults, so a
    // test that needs another view or a stylus changes the result before sending it.
    PlatformTouch Touch(uint64_t id, int32_t phase, Vector2f location, Vector2f previous, double time = 0.0)
    {
        PlatformTouch touch;
        touch.id = id;
        touch.view = &view;
        touch.phase = phase;
        touch.location = location;
        touch.previousLocation = previous;
        touch.timestamp = time;
        touch.tapCount = 1;
        return touch;
    }
    // An event about one touch, which is also the only touch down.
    void Send(const PlatformTouch& touch) { table.ProcessTouches({touch}, {touch}); }

    // Uses EXPECT because the ASSERT macros only work in functions that return void. After a
    // failed lookup the test goes on with a record the table did not fill.
    TouchRecord Record(uint32_t index)
    {
        TouchRecord record;
        EXPECT_TRUE(table.GetTouchRecord(index, record));
        return record;
    }

    ShellScreenManager screen;
    TouchView view;
    TouchTable table;
};

// The fields sit back to back, so a size change moves all that follow: position starts at 4 and
// takes 8 bytes, which puts rawPosition at 12. Code that reads records by fixed offsets depends on
// these numbers.
TEST_F(TouchTableTest, RecordLayoutMatchesTheManagedTouch)
{
    struct Field
    {
        size_t offset;
        size_t expected;
    };
    const Field fields[] = {
        {offsetof(TouchRecord, fingerId), 0},       {offsetof(TouchRecord, position), 4},
        {offsetof(TouchRecord, rawPosition), 12},   {offsetof(TouchRecord, positionDelta), 20},
        {offsetof(TouchRecord, timeDelta), 28},     {offsetof(TouchRecord, tapCount), 32},
        {offsetof(TouchRecord, phase), 36},         {offsetof(TouchRecord, type), 40},
        {offsetof(TouchRecord, pressure), 44},      {offsetof(TouchRecord, maximumPossiblePressure), 48},
        {offsetof(TouchRecord, radius), 52},        {offsetof(TouchRecord, radiusVariance), 56},
        {offsetof(TouchRecord, altitudeAngle), 60}, {offsetof(TouchRecord, azimuthAngle), 64},
    };
    for (const Field& field : fields)
        EXPECT_EQ(field.offset, field.expected);
}

// Position is in pixels from the bottom, rawPosition stays in points from the top. Here x is 80 *
// 2 = 160, and y is 960 * (1 - 120 / 480) = 720.
TEST_F(TouchTableTest, PositionIsFlippedToTheBottomLeftAndScaledToPixels)
{
    Send(Touch(7, kTouchBegan, {80.0f, 120.0f}, {80.0f, 120.0f}));
    table.EndTouchFrame();
    ASSERT_EQ(table.GetTouchCount(), 1u);
    const TouchRecord record = Record(0);
    EXPECT_EQ(record.fingerId, 0);
    EXPECT_FLOAT_EQ(record.position.x, 160.0f);
    EXPECT_FLOAT_EQ(record.position.y, 960.0f * (1.0f - 120.0f / 480.0f));
    EXPECT_FLOAT_EQ(record.rawPosition.x, 80.0f);
    EXPECT_FLOAT_EQ(record.rawPosition.y, 120.0f);
    EXPECT_EQ(record.phase, kTouchBegan);
    EXPECT_FLOAT_EQ(record.pressure, 1.0f);
}

// A touch that starts and ends between two frames must not lose either phase. The first snapshot
// says began, the end is held back for the second, and the slot is released by the third.
TEST_F(TouchTableTest, BeganMovedEndedInOneFrameReportsBeganThenEnded)
{
    Send(Touch(7, kTouchBegan, {10.0f, 10.0f}, {10.0f, 10.0f}, 1.0));
    Send(Touch(7, kTouchMoved, {20.0f, 10.0f}, {10.0f, 10.0f}, 1.01));
    // The second list is empty because no touch is down any more once this one has lifted.
    table.ProcessTouches({Touch(7, kTouchEnded, {20.0f, 10.0f}, {20.0f, 10.0f}, 1.02)}, {});
    table.EndTouchFrame();
    ASSERT_EQ(table.GetTouchCount(), 1u);
    EXPECT_EQ(Record(0).phase, kTouchBegan);
    // The finger is already up, but the touch counts as active until its ended phase has been
    // published.
    EXPECT_EQ(table.GetActiveTouchCount(), 1u);

    table.EndTouchFrame();
    ASSERT_EQ(table.GetTouchCount(), 1u);
    const TouchRecord ended = Record(0);
    EXPECT_EQ(ended.phase, kTouchEnded);
    EXPECT_EQ(ended.fingerId, 0);
    EXPECT_EQ(table.GetActiveTouchCount(), 0u);

    table.EndTouchFrame();
    EXPECT_EQ(table.GetTouchCount(), 0u);
    EXPECT_EQ(table.GetWorkingCount(), 0u);
}

TEST_F(TouchTableTest, DeltasAndTimesAreSummedOverTheFrame)
{
    Send(Touch(3, kTouchBegan, {0.0f, 0.0f}, {0.0f, 0.0f}, 1.0));
    table.EndTouchFrame();
    Send(Touch(3, kTouchMoved, {10.0f, 0.0f}, {0.0f, 0.0f}, 1.25));
    Send(Touch(3, kTouchMoved, {30.0f, 0.0f}, {10.0f, 0.0f}, 1.5));
    table.EndTouchFrame();
    const TouchRecord moved = Record(0);
    EXPECT_EQ(moved.phase, kTouchMoved);
    EXPECT_FLOAT_EQ(moved.positionDelta.x, 60.0f); // 30 points at 2 pixels per point
    EXPECT_FLOAT_EQ(moved.positionDelta.y, 0.0f);
    EXPECT_FLOAT_EQ(moved.timeDelta, 0.5f);

    // A frame without events: stationary, no movement, time delta kept.
    table.EndTouchFrame();
    const TouchRecord still = Record(0);
    EXPECT_EQ(still.phase, kTouchStationary);
    EXPECT_FLOAT_EQ(still.positionDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(still.timeDelta, 0.5f);
}

// A move outranks stationary whichever comes first, and an end outranks a move. An order-dependent
// rule of "last event wins" would fail the first case.
TEST_F(TouchTableTest, PhaseRulesWithinOneFrame)
{
    struct Case
    {
        int32_t first;
        int32_t second;
        int32_t reported;
    };
    const Case cases[] = {
        {kTouchMoved, kTouchStationary, kTouchMoved},
        {kTouchStationary, kTouchMoved, kTouchMoved},
        {kTouchStationary, kTouchStationary, kTouchStationary},
        {kTouchMoved, kTouchEnded, kTouchEnded},
    };
    for (const Case& c : cases)
    {
        // The same touch id is used for each case, so the table is emptied to make its began event
        // start a new touch.
        table.Reset();
        Send(Touch(5, kTouchBegan, {0.0f, 0.0f}, {0.0f, 0.0f}));
        // Publishes the began phase first; otherwise it would still be pending and hide the two
        // phases under test.
        table.EndTouchFrame();
        Send(Touch(5, c.first, {1.0f, 0.0f}, {0.0f, 0.0f}));
        Send(Touch(5, c.second, {1.0f, 0.0f}, {1.0f, 0.0f}));
        table.EndTouchFrame();
        EXPECT_EQ(Record(0).phase, c.reported) << c.first << " then " << c.second;
    }
}

// The move is stamped 1.0 after a start at 2.0, which would give -1 second. The record reads 0
// instead.
TEST_F(TouchTableTest, NegativeTimesReadAsZero)
{
    Send(Touch(5, kTouchBegan, {0.0f, 0.0f}, {0.0f, 0.0f}, 2.0));
    table.EndTouchFrame();
    Send(Touch(5, kTouchMoved, {1.0f, 0.0f}, {0.0f, 0.0f}, 1.0));
    table.EndTouchFrame();
    EXPECT_FLOAT_EQ(Record(0).timeDelta, 0.0f);
}

// The finger id is the slot index and not the platform's id. Touches 1, 2 and 3 take slots 0, 1
// and 2; when touch 2 ends, slot 1 is free and touch 9 gets it.
TEST_F(TouchTableTest, NewTouchTakesTheLowestFreeSlot)
{
    std::vector<PlatformTouch> all = {Touch(1, kTouchBegan, {}, {}), Touch(2, kTouchBegan, {}, {}),
                                      Touch(3, kTouchBegan, {}, {})};
    table.ProcessTouches(all, all);
    table.EndTouchFrame();
    all[1].phase = kTouchEnded;
    table.ProcessTouches({all[1]}, all);
    // The first call publishes the ended phase and the second retires the touch. Its slot can be
    // reused only after both.
    table.EndTouchFrame();
    table.EndTouchFrame();
    all.erase(all.begin() + 1);
    all.push_back(Touch(9, kTouchBegan, {}, {}));
    table.ProcessTouches({all.back()}, all);
    table.EndTouchFrame();
    ASSERT_EQ(table.GetTouchCount(), 3u);
    EXPECT_EQ(Record(1).fingerId, 1);
    EXPECT_EQ(Record(1).phase, kTouchBegan);
}

// The table holds 128 touches. The 129th is dropped with one log line and does not disturb those
// already stored.
TEST_F(TouchTableTest, OneHundredTwentyNinthTouchIsRefusedAndTheCountFallsBack)
{
    std::vector<PlatformTouch> all;
    for (uint64_t id = 1; id <= 129; ++id)
        all.push_back(Touch(id, kTouchBegan, {}, {}));
    LogCapture log;
    table.ProcessTouches(all, all);
    EXPECT_EQ(log.CountOf("Out of free touches!"), 1u);
    table.EndTouchFrame();
    EXPECT_EQ(table.GetTouchCount(), 128u);
    EXPECT_EQ(table.GetWorkingCount(), 128u);

    // Every touch but the first ends: the count falls back past every trailing free slot.
    std::vector<PlatformTouch> ended(all.begin() + 1, all.begin() + 128);
    // These are touches 2 to 128, so slots 1 to 127 become free and only slot 0 stays in use. The
    // working count drops at once, while the snapshot still carries the 127 ended records for one
    // frame.
    for (PlatformTouch& touch : ended)
        touch.phase = kTouchEnded;
    table.ProcessTouches(ended, all);
    table.EndTouchFrame();
    EXPECT_EQ(table.GetWorkingCount(), 1u);
    EXPECT_EQ(table.GetTouchCount(), 128u); // the ended ones are reported once
    table.EndTouchFrame();
    EXPECT_EQ(table.GetTouchCount(), 1u);
}

// A touch can vanish without an ended event. The table notices when a later event's full set lacks
// it, logs that once, and reports it as cancelled, so a reader still sees it finish.
TEST_F(TouchTableTest, TouchMissingFromTheEventBecomesStale)
{
    const PlatformTouch first = Touch(1, kTouchBegan, {}, {});
    Send(first);
    table.EndTouchFrame();
    LogCapture log;
    Send(Touch(2, kTouchBegan, {}, {})); // the event's touches no longer hold touch 1
    EXPECT_EQ(log.CountOf("Stale touch detected!"), 1u);
    table.EndTouchFrame();
    EXPECT_EQ(Record(0).phase, kTouchCancelled);
}

// Events that arrive after EndTouchFrame change the working state only. The byte comparison is
// meaningful because the record's fields leave no gaps between them, as the layout test shows.
TEST_F(TouchTableTest, SnapshotIsStableDuringTheFrame)
{
    Send(Touch(1, kTouchBegan, {10.0f, 10.0f}, {10.0f, 10.0f}));
    table.EndTouchFrame();
    const TouchRecord before = Record(0);
    Send(Touch(1, kTouchMoved, {50.0f, 50.0f}, {10.0f, 10.0f}));
    Send(Touch(2, kTouchBegan, {}, {}));
    EXPECT_EQ(table.GetTouchCount(), 1u);
    const TouchRecord during = Record(0);
    EXPECT_EQ(std::memcmp(&before, &during, sizeof(TouchRecord)), 0);
}

// With one touch in the snapshot, index 1 is the first one out of range. The call must return
// false and leave the caller's record alone, which the marker 77 shows.
TEST_F(TouchTableTest, RecordOutsideTheSnapshotIsRefusedUntouched)
{
    Send(Touch(1, kTouchBegan, {}, {}));
    table.EndTouchFrame();
    TouchRecord out;
    out.fingerId = 77;
    EXPECT_FALSE(table.GetTouchRecord(1, out));
    EXPECT_EQ(out.fingerId, 77);
}

// Mode 0 drops the view's touches, mode 1 measures them in the engine view and mode 2 in the
// touched view. The toolbar starts at y = 400, so a touch at 440 reads 40 in mode 2 and 440 in
// mode 1.
TEST_F(TouchTableTest, ViewModes)
{
    TouchView toolbar;
    toolbar.origin = Vector2f(0.0f, 400.0f);
    toolbar.size = Vector2f(320.0f, 80.0f);
    table.SetEngineView(&view);
    PlatformTouch touch = Touch(1, kTouchBegan, {160.0f, 440.0f}, {160.0f, 440.0f});
    touch.view = &toolbar;

    table.SetViewTouchMode(&toolbar, 0);
    Send(touch);
    table.EndTouchFrame();
    EXPECT_EQ(table.GetTouchCount(), 0u);

    // Default handling measures in the toolbar's own coordinates.
    table.SetViewTouchMode(&toolbar, 2);
    Send(touch);
    table.EndTouchFrame();
    ASSERT_EQ(table.GetTouchCount(), 1u);
    EXPECT_FLOAT_EQ(Record(0).rawPosition.y, 40.0f);

    // The touch from the mode 2 step is still in the table, so it is cleared to let the same began
    // event start afresh.
    table.Reset();
    table.SetViewTouchMode(&toolbar, 1);
    Send(touch);
    table.EndTouchFrame();
    EXPECT_FLOAT_EQ(Record(0).rawPosition.y, 440.0f);
    EXPECT_FLOAT_EQ(Record(0).position.y, 960.0f * (1.0f - 440.0f / 480.0f));
}

// The stylus force is passed on as it is, 0.5 out of 4.0. A touch whose type was left alone reads
// a pressure of 1.0 in the position test.
TEST_F(TouchTableTest, StylusReportsForce)
{
    PlatformTouch pen = Touch(1, kTouchBegan, {}, {});
    pen.type = kTouchStylus;
    pen.force = 0.5f;
    pen.maximumPossibleForce = 4.0f;
    Send(pen);
    table.EndTouchFrame();
    EXPECT_FLOAT_EQ(Record(0).pressure, 0.5f);
    EXPECT_FLOAT_EQ(Record(0).maximumPossiblePressure, 4.0f);
}

class AccelerationTest : public testing::Test
{
protected:
    // Both stores are process-wide, so samples or times left by an earlier test would change the
    // first time delta and the list size.
    void SetUp() override
    {
        ResetSensorInput();
        ResetTouchTable();
    }
};

// Samples 0 to 120 come half a second apart, and the list keeps the first 120, so its last x is
// 119. The dropped sample still counts as the latest value and time: it was taken at 10 + 60 = 70
// seconds, so the next one at 71 has a delta of 1.
TEST_F(AccelerationTest, ListIsCappedPerFrameAndRestartsNextFrame)
{
    for (int i = 0; i < 121; ++i)
        AddAccelerationSample(static_cast<float>(i), 0.0f, 0.0f, 10.0 + i * 0.5);
    const std::vector<AccelerationEvent> events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), kMaxAccelerationEvents);
    EXPECT_FLOAT_EQ(events[0].timeDelta, 0.0f);
    EXPECT_FLOAT_EQ(events[1].timeDelta, 0.5f);
    EXPECT_FLOAT_EQ(events.back().x, 119.0f);
    EXPECT_FLOAT_EQ(GetAccelerometerValue().x, 120.0f);

    EndTouchFrame();
    AddAccelerationSample(1.0f, 2.0f, 3.0f, 71.0);
    const std::vector<AccelerationEvent> next = GetAccelerationEvents();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_FLOAT_EQ(next[0].timeDelta, 1.0f);
}

// No frame ends here, so the list only grows until it reaches the cap. Reads made meanwhile may
// see any size up to that cap.
TEST_F(AccelerationTest, SamplesFromAnotherThreadWhileTheFrameReads)
{
    std::thread sensor(
        []
        {
            for (int i = 0; i < 1000; ++i)
                AddAccelerationSample(1.0f, 0.0f, 0.0f, 1.0 + i);
        });
    size_t largest = 0;
    for (int i = 0; i < 1000; ++i)
        largest = std::max(largest, GetAccelerationEvents().size());
    // The final size is exact only after the join, when all 1000 samples have been added.
    sensor.join();
    EXPECT_LE(largest, kMaxAccelerationEvents);
    EXPECT_EQ(GetAccelerationEvents().size(), kMaxAccelerationEvents);
}
} // namespace

TEST(TouchTableShutdown, ShutdownInputStopsOrientationNotificationsAndTheAliasSetsViewModes)
{
    // Ends requests left over from elsewhere, so that the single Begin below is the one
    // ShutdownInput has to stop.
    while (osshim::IsGeneratingDeviceOrientationNotifications())
        osshim::EndGeneratingDeviceOrientationNotifications();
    osshim::BeginGeneratingDeviceOrientationNotifications();
    TouchView toolbar;
    toolbar.size = Vector2f(320.0f, 40.0f);
    SetViewTouchModeEntry(&toolbar, 0);
    PlatformTouch touch;
    touch.id = 1;
    touch.view = &toolbar;
    OnTouchesBegan({touch}, {touch});
    EndTouchFrame();
    EXPECT_EQ(GetTouchCount(), 0u);
    // Puts the local view back to default handling before its address goes out of use.
    SetViewTouchModeEntry(&toolbar, 2);

    ShutdownInput();
    EXPECT_FALSE(osshim::IsGeneratingDeviceOrientationNotifications());
    ShutdownInput(); // nothing left to stop
    EXPECT_FALSE(osshim::IsGeneratingDeviceOrientationNotifications());
    ResetTouchTable();
}
