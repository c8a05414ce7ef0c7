// The graphics area's side of the frame loop's rendering slots: pending renderer changes, the renderer
// scene's dirty bounds, the sprite renderers' step and the temporary render-texture pool. Published when
// the engine initialises.

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Interfaces/IProceduralMaterialSystem.h"
#include "Runtime/Core/Interfaces/IRenderingFrame.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"

namespace
{
class GraphicsRenderingFrame final : public IRenderingFrame
{
public:
    // Nodes live in per-camera queues that the cameras clear; there is no frame-wide queue to tend.
    void UpdateRenderNodeQueue() override {}
    // The frame's code-issued draws were seen by every camera: they go once the frame is presented.
    void ClearRenderNodeQueue() override { ClearGlobalIntermediateRenderers(); }
    void CollectTemporaryRenderTextures(int unusedFrames) override
    {
        if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
            pool->GarbageCollect(unusedFrames);
    }
    // Steps the procedural material system when one runs (none does without its kit).
    void UpdateProceduralMaterials() override
    {
        if (IProceduralMaterialSystem* materials = GetProceduralMaterialSystem())
            materials->Update(false);
    }
    void UpdateSceneRenderers() override
    {
        PrepareSceneForRendering();
        GetRendererScene().UpdateDirtyBounds();
    }
    void UpdateSpriteRenderers() override { SpriteRenderer::UpdateSpriteRenderers(); }
    // No camera renders in batch mode: what rendering would have cleared is cleared here.
    void BatchModeCameraUpdate() override
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->ClearCameraFrameData();
    }
    void UpdateCaptureScreenshot() override {}
    void ReloadAllShaders() override {}
};

GraphicsRenderingFrame s_RenderingFrame;

void PublishRenderingFrame(void*)
{
    if (GetIRenderingFrame() == nullptr)
        SetIRenderingFrame(&s_RenderingFrame);
}

void WithdrawRenderingFrame(void*)
{
    if (GetIRenderingFrame() == &s_RenderingFrame)
        SetIRenderingFrame(nullptr);
    CleanupRendererScene();
}

const InitCleanupRegistrar s_RenderingFrameRegistrar(&PublishRenderingFrame, &WithdrawRenderingFrame, 0);
} // namespace
