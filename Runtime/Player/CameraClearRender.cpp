#include "Runtime/Player/CameraClearRender.h"

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RenderManager.h"

namespace
{
// Until the render loops draw scenes, a camera's loop clears its target and nothing more.
void ClearOnlyRenderLoop(RenderLoop&, int, CullResults&, ShadowMapCache&, int)
{
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        CameraClearTarget(*camera, false);
}
} // namespace

void InstallCameraClearRender()
{
    if (GetCameraRenderEntry().render != nullptr)
        return;
    InstallCameraRender();
    CameraRenderLoop::Hooks hooks;
    hooks.run = &ClearOnlyRenderLoop;
    CameraRenderLoop::SetHooks(hooks);
}
