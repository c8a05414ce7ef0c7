#pragma once

#include <functional>
#include <mutex>
#include <optional>

// The platform's motion manager and the location manager's heading availability. This machine has
// no motion hardware and no compass: every sensor reports itself unavailable, so nothing starts and
// the readings stay absent (the device reads as at rest). Tests give it hardware and feed samples.
namespace osshim
{
struct MotionVector
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct AccelerometerData
{
    MotionVector acceleration; // g
    double timestamp = 0.0;    // seconds
};

struct DeviceMotion
{
    double attitude[4] = {0.0, 0.0, 0.0, 1.0}; // quaternion x, y, z, w
    MotionVector rotationRate;
    MotionVector userAcceleration;
    MotionVector gravity;
};

// Which sensors the machine has.
struct MotionHardware
{
    bool gyroscope = false;
    bool deviceMotion = false;
    bool accelerometer = false;
    bool heading = false;
};
void SetMotionHardware(const MotionHardware& hardware);
const MotionHardware& GetMotionHardware();

// Whether the location manager can report the heading.
bool IsHeadingAvailable();

class MotionManager
{
public:
    using AccelerometerHandler = std::function<void(const AccelerometerData&)>;

    MotionManager();
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool IsGyroAvailable() const { return m_Hardware.gyroscope; }
    bool IsDeviceMotionAvailable() const { return m_Hardware.deviceMotion; }
    bool IsAccelerometerAvailable() const { return m_Hardware.accelerometer; }

    // Gyroscope and device motion are polled: their latest data is read when wanted.
    void StartGyroUpdates(double interval);
    void StopGyroUpdates();
    bool IsGyroActive() const { return m_GyroActive; }
    void StartDeviceMotionUpdates(double interval);
    void StopDeviceMotionUpdates();
    bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }
    // Absent until the updates run and the hardware has delivered something.
    const std::optional<MotionVector>& GetGyroData() const { return m_GyroData; }
    const std::optional<DeviceMotion>& GetDeviceMotion() const { return m_DeviceMotion; }

    // Accelerometer samples are pushed to the handler on the sensor's own thread.
    void StartAccelerometerUpdates(AccelerometerHandler handler);
    void StopAccelerometerUpdates();
    bool IsAccelerometerActive() const;
    void SetAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = seconds; }
    double GetAccelerometerUpdateInterval() const { return m_AccelerometerInterval; }
    // How many times the accelerometer updates were started.
    int GetAccelerometerStartCount() const { return m_AccelerometerStarts; }

    // The hardware side, for tests: a reading arrives. Ignored unless the matching updates run.
    void DeliverGyroData(const MotionVector& rate);
    void DeliverDeviceMotion(const DeviceMotion& motion);
    // Any thread; waits for a stop that is in progress, and a stop waits for it.
    void DeliverAccelerometerData(const AccelerometerData& data);

private:
    MotionHardware m_Hardware;
    bool m_GyroActive = false;
    bool m_DeviceMotionActive = false;
    std::optional<MotionVector> m_GyroData;
    std::optional<DeviceMotion> m_DeviceMotion;
    mutable std::mutex m_AccelerometerMutex;
    AccelerometerHandler m_AccelerometerHandler; // guarded by the mutex
    double m_AccelerometerInterval = 0.0;
    int m_AccelerometerStarts = 0;
};
} // namespace osshim
