#include "Runtime/Player/CameraClearRender.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
constexpr unsigned kCameraClearColor = 1u;
constexpr unsigned kCameraClearDepthStencil = 2u | 4u;

void ClearCameraTarget(Camera& camera, CullResults&, int)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    Texture* target = camera.GetTargetTexture();
    RenderTexture* texture = target != nullptr && target->IsDerivedFrom(&TypeOf::RenderTexture)
                                 ? static_cast<RenderTexture*>(target)
                                 : nullptr;
    RenderTexture::SetActive(texture);
    unsigned flags = 0;
    switch (camera.GetClearFlags())
    {
    case Camera::kClearSkybox:
    case Camera::kClearSolidColor:
        flags = kCameraClearColor | kCameraClearDepthStencil;
        break;
    case Camera::kClearDepthOnly:
        flags = kCameraClearDepthStencil;
        break;
    default:
        return;
    }
    const ColorRGBAf color = camera.GetBackgroundColor();
    device->Clear(flags, &color, 1.0f, 0);
}
} // namespace

void InstallCameraClearRender()
{
    CameraRenderEntry entry = GetCameraRenderEntry();
    if (entry.render != nullptr)
        return;
    entry.render = &ClearCameraTarget;
    SetCameraRenderEntry(entry);
}
