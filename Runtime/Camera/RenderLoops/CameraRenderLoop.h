#pragma once

#include <cstdint>

class Camera;
class Material;
class RenderTexture;
class ShadowMapCache;
class SharedRendererScene;
struct CullResults;

// A camera's render-loop object: its per-render context and up to 16 temporary target slots. Created with
// the camera's first render, destroyed with the camera. Opaque outside the render loops.
struct RenderLoop;

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);

// Index 1: the render texture active on the device; other indices: the loop's temporary of that index.
RenderTexture* GetRenderLoopTarget(RenderLoop& loop, int index);

namespace CameraRenderLoop
{
// Makes the render's context bound to the camera, the shared renderer scene and the loop.
void BeginRender(Camera& camera, SharedRendererScene& scene, RenderLoop& loop);
// Draws the camera's scene with the loop of the rendering path; the loops call back Camera::ClearTarget and
// Camera::RenderSkybox.
void Run(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache& shadowMaps, int flags);
// Returns the temporaries to the pool and releases the render's context.
void Cleanup(RenderLoop& loop);
// Runs the camera's command buffers and image filters of one stage (after-opaque or after everything) into
// `destination` (null: the back buffer).
void RunImageFilters(RenderLoop& loop, RenderTexture* destination, bool afterOpaque);
// Draws the skybox material centred on the camera's position, device matrices saved and restored.
void RenderSkybox(Material* material, Camera& camera);

// Replaces the calls above for tests that record what a render hands to its loop. Null members fall through to
// the real loop; SetHooks({}) restores it.
struct Hooks
{
    void (*beginRender)(Camera& camera, SharedRendererScene& scene, RenderLoop& loop) = nullptr;
    void (*run)(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache& shadowMaps,
                int flags) = nullptr;
    void (*cleanup)(RenderLoop& loop) = nullptr;
    void (*runImageFilters)(RenderLoop& loop, RenderTexture* destination, bool afterOpaque) = nullptr;
    void (*renderSkybox)(Material* material, Camera& camera) = nullptr;
};
void SetHooks(const Hooks& hooks);
} // namespace CameraRenderLoop
