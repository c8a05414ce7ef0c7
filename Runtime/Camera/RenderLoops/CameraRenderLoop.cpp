#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/RenderTexture.h"

// The loop's own state; the render loops grow it.
struct RenderLoop
{
    Camera* camera = nullptr;
    RenderTexture* targets[16] = {};
};

namespace
{
CameraRenderLoop::Hooks s_CameraRenderLoopHooks;
} // namespace

RenderLoop* CreateRenderLoop(Camera& camera)
{
    RenderLoop* loop = VANTO_NEW(RenderLoop, kMemRenderer)();
    loop->camera = &camera;
    return loop;
}

void DeleteRenderLoop(RenderLoop* loop)
{
    if (loop != nullptr)
        VantoDelete(loop, kMemRenderer);
}

RenderTexture* GetRenderLoopTarget(RenderLoop& loop, int index)
{
    if (index == 1)
        return RenderTexture::GetActive();
    if (index < 0 || index >= 16)
        return nullptr;
    return loop.targets[index];
}

namespace CameraRenderLoop
{
void SetHooks(const Hooks& hooks)
{
    s_CameraRenderLoopHooks = hooks;
}

void BeginRender(Camera& camera, SharedRendererScene& scene, RenderLoop& loop)
{
    if (s_CameraRenderLoopHooks.beginRender != nullptr)
        s_CameraRenderLoopHooks.beginRender(camera, scene, loop);
}

void Run(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache& shadowMaps, int flags)
{
    if (s_CameraRenderLoopHooks.run != nullptr)
        s_CameraRenderLoopHooks.run(loop, renderingPath, results, shadowMaps, flags);
}

void Cleanup(RenderLoop& loop)
{
    if (s_CameraRenderLoopHooks.cleanup != nullptr)
        s_CameraRenderLoopHooks.cleanup(loop);
}

void RunImageFilters(RenderLoop& loop, RenderTexture* destination, bool afterOpaque)
{
    if (s_CameraRenderLoopHooks.runImageFilters != nullptr)
        s_CameraRenderLoopHooks.runImageFilters(loop, destination, afterOpaque);
}

void RenderSkybox(Material* material, Camera& camera)
{
    if (s_CameraRenderLoopHooks.renderSkybox != nullptr)
        s_CameraRenderLoopHooks.renderSkybox(material, camera);
}
} // namespace CameraRenderLoop
