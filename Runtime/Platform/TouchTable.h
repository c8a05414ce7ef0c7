#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector2f.h"

// The record the input bindings copy whole into the scripting `Touch` value: 68 bytes,
// little-endian, no padding.
struct TouchRecord
{
    int32_t fingerId = 0; // the slot index, fixed per slot
    Vector2f position;    // screen pixels, origin bottom left
    Vector2f rawPosition; // points in the coordinate view, y downwards
    Vector2f positionDelta;
    float timeDelta = 0.0f; // seconds, never negative
    int32_t tapCount = 0;
    int32_t phase = 0; // TouchPhase
    int32_t type = 0;  // TouchType
    float pressure = 1.0f;
    float maximumPossiblePressure = 1.0f;
    float radius = 0.0f;
    float radiusVariance = 0.0f;
    float altitudeAngle = 0.0f;
    float azimuthAngle = 0.0f;
};
static_assert(sizeof(TouchRecord) == 68, "the managed Touch value is 68 bytes");

enum TouchPhase : int32_t
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

enum TouchType : int32_t
{
    kTouchDirect = 0,
    kTouchIndirect = 1,
    kTouchStylus = 2,
};

// A view that receives touches: its frame in the window's points (y downwards). Views are known
// by identity.
struct TouchView
{
    Vector2f origin;
    Vector2f size;
};

// One touch of a platform touch event, as the shell's front end reports it. Locations are in the
// window's points, y downwards.
struct PlatformTouch
{
    uint64_t id = 0; // the touch object's identity for its whole life; never 0
    const TouchView* view = nullptr;
    int32_t phase = kTouchBegan;
    int32_t type = kTouchDirect;
    double timestamp = 0.0; // seconds of the event clock
    Vector2f location;
    Vector2f previousLocation;
    Vector2f preciseLocation; // stylus only
    Vector2f precisePreviousLocation;
    float azimuthAngle = 0.0f; // stylus only
    float altitudeAngle = 0.0f;
    float majorRadius = 0.0f;
    float majorRadiusTolerance = 0.0f;
    int32_t tapCount = 0;
    float force = 0.0f;
    float maximumPossibleForce = 0.0f;
};

// The 128 touch slots: updated event by event, aged once per frame and copied into the frame's
// snapshot, which is what queries read. Main thread only.
class TouchTable
{
public:
    static constexpr int kSlotCount = 128;

    TouchTable();

    // `changed` are the touches the event is about, `all` every touch of the event.
    void ProcessTouches(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all);
    void EndTouchFrame();
    // Frame 1, every slot free.
    void Reset();
    void ClearTouchSlots();

    uint32_t GetTouchCount() const { return m_SnapshotCount; }
    // False, writing nothing, when the index is not below the count.
    [[nodiscard]] bool GetTouchRecord(uint32_t index, TouchRecord& out) const;
    // Snapshot touches neither ended nor cancelled and not indirect.
    uint32_t GetActiveTouchCount() const;

    // Mode 0 drops the view's touches, mode 1 measures them in the engine view, any other mode
    // restores default handling.
    void SetViewTouchMode(const TouchView* view, int mode);
    void SetEngineView(const TouchView* view) { m_EngineView = view; }

    // The precise stylus location switch; off at program entry.
    void SetPreciseStylusInput(bool on) { m_PreciseStylusInput = on; }
    // Capabilities of the device; the shell decides them once. Off by default on Linux.
    void SetCapabilities(bool forceTouchAvailable, bool stylusSupported);

    // Read by the sensor queue for the acceleration list, hence atomic.
    uint32_t GetFrameNumber() const { return m_FrameNumber.load(std::memory_order_relaxed); }
    uint32_t GetWorkingCount() const { return m_WorkingCount; }

private:
    struct Slot
    {
        TouchRecord record;
        uint64_t touch = 0; // 0 = free
        uint32_t updateFrame = 0;
        double timestamp = 0.0;
        int32_t pendingPhase = 0;
    };

    bool IsLive(const Slot& slot) const;
    int FindSlot(const PlatformTouch& touch);
    Vector2f ScreenPointFromView(const Vector2f& point, const TouchView* view) const;
    static bool Contains(const std::vector<const TouchView*>& views, const TouchView* view);

    Slot m_Working[kSlotCount];
    Slot m_Snapshot[kSlotCount];
    uint32_t m_WorkingCount = 0;
    uint32_t m_SnapshotCount = 0;
    std::atomic<uint32_t> m_FrameNumber{1};
    std::vector<const TouchView*> m_IgnoredViews;
    std::vector<const TouchView*> m_EngineRelativeViews;
    const TouchView* m_EngineView = nullptr;
    bool m_PreciseStylusInput = false;
    bool m_ForceTouchAvailable = false;
    bool m_StylusSupported = false;
};

// The engine's touch table, reached by the shell's front ends and the input queries.
TouchTable& GetTouchTable();

void OnTouchesBegan(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all);
void OnTouchesMoved(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all);
void OnTouchesEnded(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all);
void OnTouchesCancelled(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all);
void ResetTouchTable();
// Ages the table, takes the frame's snapshot, then runs the frame hooks.
void EndTouchFrame();
uint32_t GetTouchCount();
[[nodiscard]] bool GetTouchRecord(uint32_t index, TouchRecord& out);
uint32_t GetActiveTouchCount();
void SetViewTouchMode(const TouchView* view, int mode);
// The shell's name for SetViewTouchMode.
void SetViewTouchModeEntry(const TouchView* view, int mode);
// Ends the device's orientation notifications when they are being generated.
void StopOrientationNotifications();
// Frees every slot, drops the acceleration events and stops the orientation notifications.
void ShutdownInput();
bool IsMousePresent();
// A shell with a hovering pointer says so once it moves; ResetTouchTable forgets it.
void SetMousePresent(bool present);
bool IsMultipleTouchEnabled();
bool IsTouchPressureSupported();

// What EndTouchFrame runs after the snapshot: the input manager's touch processing (the
// simulated mouse), then the shell's game-controller poll. Either may be null.
struct TouchFrameHooks
{
    void (*processTouches)() = nullptr;
    void (*pollGameControllers)() = nullptr;
};
void SetTouchFrameHooks(const TouchFrameHooks& hooks);
