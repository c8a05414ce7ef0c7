/*
 * Turns platform touch events into per-finger records that stay steady for a whole frame. Events
 * update a working table, where several events of one touch within a frame merge into one record.
 * At the end of the frame EndTouchFrame ages the touches that had no event, copies the occupied
 * slots into a snapshot and frees the finished ones. Queries read only that snapshot, so they show
 * nothing of an event until the frame has ended. The free functions pass shell and engine calls to
 * one shared table.
 */
#include "Runtime/Platform/TouchTable.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Platform/DeviceInfo.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Platform/SensorInput.h"
#include "Shims/OS/Device.h"

namespace
{
bool IsFinished(int32_t phase)
{
    return phase == kTouchEnded || phase == kTouchCancelled;
}

bool ContainsTouch(const std::vector<PlatformTouch>& touches, uint64_t id)
{
    return std::any_of(touches.begin(), touches.end(), [id](const PlatformTouch& t) { return t.id == id; });
}

// Negative and not-a-number times read as 0.
double NonNegative(double value)
{
    return value > 0.0 ? value : 0.0;
}

TouchFrameHooks s_Hooks;
// Set by a shell whose pointer hovers (a desktop mouse); a touch screen has none.
bool s_MousePresent = false;

struct TouchCapabilities
{
    bool forceTouchAvailable = false; // no display here reports force-touch capability
    bool stylusSupported = false;
};

const TouchCapabilities& GetTouchCapabilities()
{
    // Decided once, thread-safely, on first use.
    static const TouchCapabilities s_Capabilities = []
    {
        TouchCapabilities capabilities;
        const int generation = GetDeviceGeneration();
        capabilities.stylusSupported = generation == 27 || generation == 30;
        return capabilities;
    }();
    return s_Capabilities;
}
} // namespace

TouchTable::TouchTable()
{
    ClearTouchSlots();
}

void TouchTable::Reset()
{
    m_FrameNumber.store(1, std::memory_order_relaxed);
    ClearTouchSlots();
}

// Leaves the frame number and the view modes alone. The cleared update frame of 0 lies before
// frame 1, where counting starts, so the first event in a slot resets its record.
void TouchTable::ClearTouchSlots()
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        for (Slot* slot : {&m_Working[i], &m_Snapshot[i]})
        {
            *slot = Slot();
            slot->record.fingerId = i;
            slot->record.phase = kTouchCancelled;
        }
    }
    m_WorkingCount = 0;
    m_SnapshotCount = 0;
}

void TouchTable::SetCapabilities(bool forceTouchAvailable, bool stylusSupported)
{
    m_ForceTouchAvailable = forceTouchAvailable;
    m_StylusSupported = stylusSupported;
}

bool TouchTable::Contains(const std::vector<const TouchView*>& views, const TouchView* view)
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

void TouchTable::SetViewTouchMode(const TouchView* view, int mode)
{
    // Removing the view from both lists first keeps it in at most one of them, and only once,
    // however often the mode is set.
    std::erase(m_IgnoredViews, view);
    std::erase(m_EngineRelativeViews, view);
    if (mode == 0)
        m_IgnoredViews.push_back(view);
    else if (mode == 1)
        m_EngineRelativeViews.push_back(view);
}

// Tells whether further events with the same id belong to this slot. A touch that finished this
// frame, or whose end is still pending, no longer accepts any, so a reused id gets a slot of its
// own and the end is not overwritten.
bool TouchTable::IsLive(const Slot& slot) const
{
    return (slot.updateFrame < GetFrameNumber() || !IsFinished(slot.record.phase)) && !IsFinished(slot.pendingPhase);
}

int TouchTable::FindSlot(const PlatformTouch& touch)
{
    // Live slots are searched before a free one is claimed, otherwise one touch could occupy two
    // slots.
    for (uint32_t i = 0; i < m_WorkingCount; ++i)
    {
        if (m_Working[i].touch == touch.id && IsLive(m_Working[i]))
            return static_cast<int>(i);
    }
    for (int i = 0; i < kSlotCount; ++i)
    {
        if (m_Working[i].touch == 0)
        {
            m_Working[i].touch = touch.id;
            // The count is one past the highest slot in use, gaps included: claiming slot 2 in an
            // empty range makes it 3.
            m_WorkingCount = std::max(m_WorkingCount, static_cast<uint32_t>(i + 1));
            return i;
        }
    }
    // All slots are taken; the caller drops the event.
    return -1;
}

Vector2f TouchTable::ScreenPointFromView(const Vector2f& point, const TouchView* view) const
{
    const ScreenManager* screen = GetScreenManagerPtr();
    const Vector2f bounds = view != nullptr ? view->size : Vector2f();
    // Without a screen or with an empty view, points count as pixels.
    if (screen == nullptr || bounds.x <= 0.0f || bounds.y <= 0.0f)
    {
        const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : bounds.y;
        return Vector2f(point.x, height - point.y);
    }
    const float width = static_cast<float>(screen->GetWidth());
    const float height = static_cast<float>(screen->GetHeight());
    // Scales points to pixels and flips y. In a 400x800 view on an 800x1600 screen, the point
    // (100, 200) gives x = 800 * 100 / 400 = 200 and y = 1600 * (1 - 200 / 800) = 1200.
    return Vector2f(width * point.x / bounds.x, height * (1.0f - point.y / bounds.y));
}

void TouchTable::ProcessTouches(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all)
{
    for (const PlatformTouch& touch : changed)
    {
        if (touch.id == 0 || Contains(m_IgnoredViews, touch.view))
            continue;
        const int index = FindSlot(touch);
        if (index < 0)
        {
            ErrorString("Out of free touches!");
            continue;
        }
        Slot& slot = m_Working[index];
        TouchRecord& record = slot.record;
        const int32_t phase = touch.phase;
        const double timestamp = NonNegative(touch.timestamp);

        // A record starts afresh on "began" and on the touch's first event in a frame. Later
        // events in that frame add to its deltas and may only advance the phase: a move after
        // "began" leaves "began" in place.
        bool reset = false;
        if (phase == kTouchBegan)
        {
            // Starting the clock at this event makes the time delta of a new touch 0.
            slot.timestamp = timestamp;
            reset = true;
        }
        else if (slot.updateFrame < GetFrameNumber())
            reset = true;
        else if (IsFinished(phase))
        {
            // A touch that began this frame reports its end next frame, so "began" is seen.
            if (record.phase == kTouchBegan)
                slot.pendingPhase = phase;
            else
                record.phase = phase;
        }
        else if (phase == kTouchMoved && record.phase == kTouchStationary)
            record.phase = kTouchMoved;

        if (reset)
        {
            record.positionDelta = Vector2f();
            record.timeDelta = 0.0f;
            record.tapCount = 0;
            record.phase = phase;
            slot.pendingPhase = 0;
            record.pressure = 1.0f;
            record.maximumPossiblePressure = 1.0f;
            record.altitudeAngle = 0.0f;
            record.azimuthAngle = 0.0f;
        }

        // A view in mode 1 is measured in the engine view only while one is set; otherwise its own
        // frame is used.
        const TouchView* view =
            Contains(m_EngineRelativeViews, touch.view) && m_EngineView != nullptr ? m_EngineView : touch.view;
        const Vector2f origin = view != nullptr ? view->origin : Vector2f();
        record.type = touch.type;

        Vector2f location = touch.location;
        Vector2f previous = touch.previousLocation;
        // The angles are written only here, so for other touches they keep the 0 set at the reset.
        if (m_PreciseStylusInput && m_StylusSupported && record.type == kTouchStylus)
        {
            location = touch.preciseLocation;
            previous = touch.precisePreviousLocation;
            record.azimuthAngle = touch.azimuthAngle;
            record.altitudeAngle = touch.altitudeAngle;
        }
        // Window points become view points; ScreenPointFromView expects them relative to the
        // view's corner.
        location -= origin;
        previous -= origin;

        record.position = ScreenPointFromView(location, view);
        record.rawPosition = location;
        // Both ends are converted before subtracting, so the delta is in pixels with y upwards.
        // Summing keeps the whole path of the frame: moves of 3 and 4 pixels to the right give 7.
        record.positionDelta += record.position - ScreenPointFromView(previous, view);
        record.radius = touch.majorRadius;
        record.radiusVariance = touch.majorRadiusTolerance;
        record.tapCount = touch.tapCount;

        // An event stamped earlier than the previous one adds 0 instead of a negative time.
        record.timeDelta += static_cast<float>(NonNegative(timestamp - slot.timestamp));
        slot.timestamp = timestamp;
        slot.updateFrame = GetFrameNumber();
        // Without a force reading the pressure stays at the 1.0 set by the reset.
        if (record.type == kTouchStylus || m_ForceTouchAvailable)
        {
            record.pressure = touch.force;
            record.maximumPossiblePressure = touch.maximumPossibleForce;
        }
        // Written as a negation so that a not-a-number value is also replaced by 0.
        if (!(record.timeDelta >= 0.0f))
            record.timeDelta = 0.0f;
    }

    // A tracked touch missing from `all` has ended without an event reaching its slot. It is
    // cancelled here, or it would hold the slot and read as stationary for good. Touches already
    // finished, or with a pending end, may rightly be missing.
    for (uint32_t i = 0; i < m_WorkingCount; ++i)
    {
        Slot& slot = m_Working[i];
        if (slot.touch == 0 || IsFinished(slot.record.phase) || IsFinished(slot.pendingPhase))
            continue;
        if (!ContainsTouch(all, slot.touch))
        {
            slot.record.phase = kTouchCancelled;
            WarningString("Stale touch detected!");
        }
    }
}

// The order matters: ageing, snapshot, frame advance, then freeing. Freeing before the snapshot
// would hide every finished touch from the queries.
void TouchTable::EndTouchFrame()
{
    const uint32_t frame = GetFrameNumber();
    for (uint32_t i = 0; i < m_WorkingCount; ++i)
    {
        Slot& slot = m_Working[i];
        // Slots with an event this frame already hold their final phase, and a cancelled one must
        // not turn stationary.
        if (slot.updateFrame >= frame || slot.touch == 0 || IsFinished(slot.record.phase))
            continue;
        // A touch that begins and ends in frame 5 shows "began" in that snapshot, and its end,
        // taken over here, in the snapshot of frame 6.
        if (IsFinished(slot.pendingPhase))
        {
            slot.record.phase = slot.pendingPhase;
            slot.pendingPhase = 0;
        }
        else
            slot.record.phase = kTouchStationary;
        // The time delta is kept: it measures from the touch's previous event.
        slot.record.positionDelta = Vector2f();
        slot.updateFrame = frame;
    }

    // The snapshot is packed, so an index into it is not a finger id: with slots 0 and 2 occupied,
    // index 1 holds finger 2.
    m_SnapshotCount = 0;
    for (uint32_t i = 0; i < m_WorkingCount; ++i)
    {
        if (m_Working[i].touch != 0)
            m_Snapshot[m_SnapshotCount++] = m_Working[i];
    }

    // From here on each slot's update frame lies in the past, which makes the next event of its
    // touch reset the deltas.
    m_FrameNumber.store(frame + 1, std::memory_order_relaxed);
    for (uint32_t i = 0; i < m_WorkingCount; ++i)
    {
        if (IsFinished(m_Working[i].record.phase))
            m_Working[i].touch = 0;
    }
    // Only trailing free slots are trimmed. Gaps stay, because moving a slot would change the
    // finger id of a touch still in progress.
    while (m_WorkingCount > 0 && m_Working[m_WorkingCount - 1].touch == 0)
        --m_WorkingCount;
}

bool TouchTable::GetTouchRecord(uint32_t index, TouchRecord& out) const
{
    if (index >= m_SnapshotCount)
        return false;
    out = m_Snapshot[index].record;
    return true;
}

uint32_t TouchTable::GetActiveTouchCount() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_SnapshotCount; ++i)
    {
        const Slot& slot = m_Snapshot[i];
        if (slot.touch != 0 && !IsFinished(slot.record.phase) && slot.record.type != kTouchIndirect)
            ++count;
    }
    return count;
}

TouchTable& GetTouchTable()
{
    // Plain data without resources: a function-local static needs no cleanup order.
    static TouchTable s_Table;
    // Runs once, after the table is constructed, so the first caller already receives a table with
    // its capabilities set.
    static const bool s_Configured = []
    {
        const TouchCapabilities& capabilities = GetTouchCapabilities();
        s_Table.SetCapabilities(capabilities.forceTouchAvailable, capabilities.stylusSupported);
        return true;
    }();
    (void)s_Configured;
    return s_Table;
}

// The four event entry points do the same work: the phase comes from each touch, not from the
// function called.
void OnTouchesBegan(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all)
{
    GetTouchTable().ProcessTouches(changed, all);
}

void OnTouchesMoved(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all)
{
    GetTouchTable().ProcessTouches(changed, all);
}

void OnTouchesEnded(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all)
{
    GetTouchTable().ProcessTouches(changed, all);
}

void OnTouchesCancelled(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all)
{
    GetTouchTable().ProcessTouches(changed, all);
}

// The view modes, the engine view and the frame hooks survive a reset.
void ResetTouchTable()
{
    GetTouchTable().Reset();
    s_MousePresent = false;
    ClearAccelerationEvents();
}

// The hooks run last so that touch queries made from them see the frame just completed.
void EndTouchFrame()
{
    GetTouchTable().EndTouchFrame();
    if (s_Hooks.processTouches != nullptr)
        s_Hooks.processTouches();
    if (s_Hooks.pollGameControllers != nullptr)
        s_Hooks.pollGameControllers();
}

void SetTouchFrameHooks(const TouchFrameHooks& hooks)
{
    s_Hooks = hooks;
}

uint32_t GetTouchCount()
{
    return GetTouchTable().GetTouchCount();
}

bool GetTouchRecord(uint32_t index, TouchRecord& out)
{
    return GetTouchTable().GetTouchRecord(index, out);
}

uint32_t GetActiveTouchCount()
{
    return GetTouchTable().GetActiveTouchCount();
}

void SetViewTouchMode(const TouchView* view, int mode)
{
    GetTouchTable().SetViewTouchMode(view, mode);
}

void SetViewTouchModeEntry(const TouchView* view, int mode)
{
    SetViewTouchMode(view, mode);
}

void StopOrientationNotifications()
{
    if (osshim::IsGeneratingDeviceOrientationNotifications())
        osshim::EndGeneratingDeviceOrientationNotifications();
}

// Unlike ResetTouchTable, this keeps the frame number and the mouse flag.
void ShutdownInput()
{
    GetTouchTable().ClearTouchSlots();
    ClearAccelerationEvents();
    StopOrientationNotifications();
}

bool IsMousePresent()
{
    return s_MousePresent;
}

void SetMousePresent(bool present)
{
    s_MousePresent = present;
}

bool IsMultipleTouchEnabled()
{
    return true;
}

bool IsTouchPressureSupported()
{
    // Reads the device's capabilities and not the table's flags, so calling SetCapabilities on the
    // table does not change this answer.
    const TouchCapabilities& capabilities = GetTouchCapabilities();
    return capabilities.forceTouchAvailable || capabilities.stylusSupported;
}
