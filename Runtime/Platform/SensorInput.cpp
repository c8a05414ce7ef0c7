/*
 * Holds the latest sensor readings in file-level state and passes controller input on to the input
 * manager. Acceleration samples arrive on the sensor queue and go into a mutex-guarded list that
 * restarts with the first sample of each new touch frame; readers receive copies. Motion,
 * location, heading and the gyroscope flag have no lock, and the first three are handed out by
 * reference, so their setters and readers must stay on the main thread.
 */
#include "Runtime/Platform/SensorInput.h"

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Platform/TouchTable.h"

namespace
{
struct AccelerationState
{
    // Recursive: the clear inside a sample takes it again.
    Mutex mutex;
    // Never longer than kMaxAccelerationEvents.
    std::vector<AccelerationEvent> events;
    Vector3f last;
    // Negative until the first sample; only a value above zero is used to compute a time
    // difference.
    double lastTimestamp = -1.0;
    uint32_t lastFrame = 0;
};

// A function-local static is constructed once even if the sensor queue and the main thread both
// arrive first.
AccelerationState& GetAccelerationState()
{
    static AccelerationState s_State;
    return s_State;
}

MotionValues s_Motion;
LocationRecord s_Location;
HeadingRecord s_Heading;
bool s_GyroAvailable = false;
} // namespace

// Keeps lastTimestamp and lastFrame, so the next sample still measures its delta from the one
// before the clear.
void ClearAccelerationEvents()
{
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.mutex);
    state.events.clear();
    state.last = Vector3f();
}

void AddAccelerationSample(float x, float y, float z, double timestamp)
{
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.mutex);
    const uint32_t frame = GetTouchTable().GetFrameNumber();
    // Only a new sample empties the list. In a frame without samples, readers still get the events
    // of the last frame that had some.
    if (state.lastFrame != frame)
        ClearAccelerationEvents();
    if (state.events.size() < kMaxAccelerationEvents)
    {
        // Subtracted as doubles and narrowed afterwards, since a float can't hold a large
        // timestamp finely enough. Samples at 10.00 and 10.02 give about 0.02; the first sample
        // after a reset gives 0.
        const float delta = state.lastTimestamp > 0.0 ? static_cast<float>(timestamp - state.lastTimestamp) : 0.0f;
        state.events.push_back(AccelerationEvent{x, y, z, delta});
    }
    // These updates sit outside the size check, so a sample dropped from a full list still counts
    // as the latest value and as the start of the next delta.
    state.last = Vector3f(x, y, z);
    state.lastTimestamp = timestamp;
    state.lastFrame = frame;
}

Vector3f GetAccelerometerValue()
{
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.mutex);
    return state.last;
}

// Returns a copy, so the caller can walk it while the sensor queue adds samples.
std::vector<AccelerationEvent> GetAccelerationEvents()
{
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.mutex);
    return state.events;
}

// Goes further than ClearAccelerationEvents by forgetting the timestamp and frame too, so the next
// delta is 0. The gyroscope flag is left as it is, because it describes the hardware's state and
// not a reading.
void ResetSensorInput()
{
    AccelerationState& state = GetAccelerationState();
    {
        Mutex::AutoLock lock(state.mutex);
        state.events.clear();
        state.last = Vector3f();
        state.lastTimestamp = -1.0;
        state.lastFrame = 0;
    }
    ResetMotionValues();
    s_Location = LocationRecord();
    s_Heading = HeadingRecord();
}

void SetGyroRotationRate(float x, float y, float z)
{
    s_Motion.rotationRate = Vector3f(x, y, z);
}

void SetGyroRotationRateUnbiased(float x, float y, float z)
{
    s_Motion.rotationRateUnbiased = Vector3f(x, y, z);
}

void SetGyroGravity(float x, float y, float z)
{
    s_Motion.gravity = Vector3f(x, y, z);
}

void SetGyroUserAcceleration(float x, float y, float z)
{
    s_Motion.userAcceleration = Vector3f(x, y, z);
}

void SetGyroAttitude(float x, float y, float z, float w)
{
    s_Motion.attitude = Quaternionf(x, y, z, w);
}

// Refers to the live store: later setter calls and resets show through a reference the caller
// keeps.
const MotionValues& GetMotionValues()
{
    return s_Motion;
}

void ResetMotionValues()
{
    s_Motion = MotionValues();
}

void SetLastLocation(const LocationRecord& location)
{
    s_Location = location;
}

void SetLastHeading(const HeadingRecord& heading)
{
    s_Heading = heading;
}

const LocationRecord& GetLastLocation()
{
    return s_Location;
}

const HeadingRecord& GetLastHeading()
{
    return s_Heading;
}

void SetJoystickAxis(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickAxis(joystick, axis, value);
}

void SetJoystickButton(int keyCode, bool pressed)
{
    // Code 0 holds the unset buttons of every axis: a button without a key (a joystick beyond the
    // eleventh) would press them all.
    if (keyCode == 0)
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, pressed);
}

int KeyCodeFromName(const char* name)
{
    return StringToKeyCode(name);
}

void SetGyroAvailable(bool available)
{
    s_GyroAvailable = available;
}

bool IsGyroAvailable()
{
    return s_GyroAvailable;
}
