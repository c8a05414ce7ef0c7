#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"

class GfxDevice;

// Saves the device's view, world and projection matrices and puts them back when it goes, with the
// world clip planes that follow from them.
class DeviceMatricesState
{
public:
    explicit DeviceMatricesState(GfxDevice& device);
    ~DeviceMatricesState();
    DeviceMatricesState(const DeviceMatricesState&) = delete;
    DeviceMatricesState& operator=(const DeviceMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// Saves only the device's view and projection matrices (the world matrix is left alone) and puts them back when
// it goes, projection first, with the world clip planes that follow from them.
class DeviceViewProjectionState
{
public:
    explicit DeviceViewProjectionState(GfxDevice& device);
    ~DeviceViewProjectionState();
    DeviceViewProjectionState(const DeviceViewProjectionState&) = delete;
    DeviceViewProjectionState& operator=(const DeviceViewProjectionState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The six planes of the device's current projection and view, into "vanto_CameraWorldClipPlanes0..5".
void SetCameraWorldClipPlanes(GfxDevice& device);
// An orthographic projection over the rectangle in pixels (depth -1 to 100); the view becomes the identity
// when asked.
void SetupPixelMatrix(const Rectf& rect, GfxDevice& device, bool identityView);
// An orthographic projection over 0..1 in x and y with the given depth range, and an identity view.
void SetupOrthoProjection(GfxDevice& device, float nearPlane, float farPlane);
// The viewport over the whole screen and a pixel projection over it.
void SetupFullScreenPixelMatrix(GfxDevice& device);
// The device viewport becomes the rectangle rounded to whole pixels.
void SetViewportFromRect(GfxDevice& device, const Rectf& rect);
