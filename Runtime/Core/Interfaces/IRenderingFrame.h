#pragma once

// The renderer side's per-frame work that the frame loop's core slots call: render nodes, renderers,
// temporary render textures, cameras in batch mode, screenshots, shaders and procedural materials.
// The graphics module implements it and publishes it through SetIRenderingFrame; until then the
// slots run and find nothing to do. Main thread only.
class IRenderingFrame
{
public:
    virtual ~IRenderingFrame() = default;
    // The render-node queue's frame update, on frames that are rendered.
    virtual void UpdateRenderNodeQueue() = 0;
    // Releases every entry of the render-node queue and empties it, at the end of every frame.
    virtual void ClearRenderNodeQueue() = 0;
    // Destroys the temporary render textures left unused for `unusedFrames` frames.
    virtual void CollectTemporaryRenderTextures(int unusedFrames) = 0;
    // The procedural material system's frame update.
    virtual void UpdateProceduralMaterials() = 0;
    // The particles' per-frame renderer work, the scene's renderer-list update and the pending
    // renderer changes.
    virtual void UpdateSceneRenderers() = 0;
    // The sprite renderers' per-frame deformation, on rendered frames with a valid device.
    virtual void UpdateSpriteRenderers() = 0;
    // Each camera's end-of-frame step without drawing, on rendered frames in batch mode.
    virtual void BatchModeCameraUpdate() = 0;
    // Captures a requested screenshot from the frame just rendered.
    virtual void UpdateCaptureScreenshot() = 0;
    // The shader module's frame end: reloads the shaders that asked for it.
    virtual void ReloadAllShaders() = 0;
};
