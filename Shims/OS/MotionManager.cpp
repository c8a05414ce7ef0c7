#include "Shims/OS/MotionManager.h"

namespace osshim
{
namespace
{
MotionHardware& Hardware()
{
    static MotionHardware hardware;
    return hardware;
}
} // namespace

void SetMotionHardware(const MotionHardware& hardware)
{
    Hardware() = hardware;
}

const MotionHardware& GetMotionHardware()
{
    return Hardware();
}

bool IsHeadingAvailable()
{
    return Hardware().heading;
}

MotionManager::MotionManager() : m_Hardware(Hardware()) {}

MotionManager::~MotionManager()
{
    StopAccelerometerUpdates();
}

void MotionManager::StartGyroUpdates(double)
{
    m_GyroActive = m_Hardware.gyroscope;
}

void MotionManager::StopGyroUpdates()
{
    m_GyroActive = false;
    m_GyroData.reset();
}

void MotionManager::StartDeviceMotionUpdates(double)
{
    m_DeviceMotionActive = m_Hardware.deviceMotion;
}

void MotionManager::StopDeviceMotionUpdates()
{
    m_DeviceMotionActive = false;
    m_DeviceMotion.reset();
}

void MotionManager::StartAccelerometerUpdates(AccelerometerHandler handler)
{
    if (!m_Hardware.accelerometer)
        return;
    std::lock_guard<std::mutex> lock(m_AccelerometerMutex);
    m_AccelerometerHandler = std::move(handler);
    ++m_AccelerometerStarts;
}

void MotionManager::StopAccelerometerUpdates()
{
    std::lock_guard<std::mutex> lock(m_AccelerometerMutex);
    m_AccelerometerHandler = nullptr;
}

bool MotionManager::IsAccelerometerActive() const
{
    std::lock_guard<std::mutex> lock(m_AccelerometerMutex);
    return static_cast<bool>(m_AccelerometerHandler);
}

void MotionManager::DeliverGyroData(const MotionVector& rate)
{
    if (m_GyroActive)
        m_GyroData = rate;
}

void MotionManager::DeliverDeviceMotion(const DeviceMotion& motion)
{
    if (m_DeviceMotionActive)
        m_DeviceMotion = motion;
}

void MotionManager::DeliverAccelerometerData(const AccelerometerData& data)
{
    std::lock_guard<std::mutex> lock(m_AccelerometerMutex);
    if (m_AccelerometerHandler)
        m_AccelerometerHandler(data);
}
} // namespace osshim
