/*
 * Fills the cameras' shared render entry once and leaves an existing one alone.
 */
#include "Runtime/Player/CameraClearRender.h"

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Graphics/Camera.h"

void InstallCameraClearRender()
{
    if (GetCameraRenderEntry().render != nullptr)
        return;
    InstallCameraRender();
}
