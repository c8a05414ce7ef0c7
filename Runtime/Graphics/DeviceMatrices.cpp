/*
 * Points the device at pixel or unit-square space, and lets a scope object put its matrices back
 * afterwards. The world clip planes are derived from projection and view, so both destructors
 * recompute them after the matrices are restored. The setup functions leave the planes alone, so
 * between a setup call and the restore they still describe the earlier camera.
 */
#include "Runtime/Graphics/DeviceMatrices.h"

#include "Runtime/Core/Math/Plane.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Platform/ScreenManager.h"

namespace
{
// The first of the six plane slots; the table is fixed, so it is looked up once.
int CameraWorldClipPlanesIndex()
{
    static const int s_Index = []
    {
        // A name missing from the table gives -1, which is remembered like a found index.
        int index = -1;
        return FindBuiltinVectorParam("vanto_CameraWorldClipPlanes0", &index) ? index : -1;
    }();
    return s_Index;
}
} // namespace

DeviceMatricesState::DeviceMatricesState(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMatricesState::~DeviceMatricesState()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    // The world matrix goes last because setting the view resets it to the identity.
    m_Device.SetWorldMatrix(m_World);
    SetCameraWorldClipPlanes(m_Device);
}

DeviceViewProjectionState::DeviceViewProjectionState(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

DeviceViewProjectionState::~DeviceViewProjectionState()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    SetCameraWorldClipPlanes(m_Device);
}

void SetCameraWorldClipPlanes(GfxDevice& device)
{
    // Projection times view takes world positions to clip space, so the extracted planes come out
    // in world space.
    Matrix4x4f worldToClip = device.GetDeviceProjectionMatrix();
    worldToClip *= device.GetViewMatrix();
    Plane planes[6];
    ExtractProjectionPlanes(worldToClip, planes);
    const int first = CameraWorldClipPlanesIndex();
    if (first < 0)
        return;
    // Relies on the six plane slots having consecutive indices. Each vector holds the normal in
    // xyz and the distance in w.
    for (int i = 0; i < 6; ++i)
        device.SetBuiltinVector(first + i, Vector4f(planes[i].m_Normal.x, planes[i].m_Normal.y, planes[i].m_Normal.z,
                                                    planes[i].m_Distance));
}

void SetupPixelMatrix(const Rectf& rect, GfxDevice& device, bool identityView)
{
    device.SetProjectionMatrix(CalculatePixelOrthoMatrix(rect));
    if (identityView)
        device.SetViewMatrix(Matrix4x4f::identity);
}

void SetupOrthoProjection(GfxDevice& device, float nearPlane, float farPlane)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
}

void SetupFullScreenPixelMatrix(GfxDevice& device)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    const Rectf whole = RoundPixelRect(
        screen != nullptr ? Rectf(0.0f, 0.0f, float(screen->GetWidth()), float(screen->GetHeight())) : Rectf());
    SetViewportFromRect(device, whole);
    SetupPixelMatrix(whole, device, true);
}

void SetViewportFromRect(GfxDevice& device, const Rectf& rect)
{
    // After rounding, the casts drop no fraction: (0.5, 0.5, 10.4, 10.4) becomes (1, 1, 10, 10).
    const Rectf rounded = RoundPixelRect(rect);
    RectInt viewport;
    viewport.x = static_cast<int32_t>(rounded.x);
    viewport.y = static_cast<int32_t>(rounded.y);
    viewport.width = static_cast<int32_t>(rounded.width);
    viewport.height = static_cast<int32_t>(rounded.height);
    device.SetViewport(viewport);
}
