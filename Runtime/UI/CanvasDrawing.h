#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

class Camera;

namespace UI
{
class Canvas;
struct CanvasBatch;

// The global shader value the UI shaders take their depth compare function from: always while overlay canvases
// are drawn, less-or-equal for the canvases cameras draw.
constexpr float kCanvasZTestOverlay = 8.0f;
constexpr float kCanvasZTestCamera = 4.0f;
const char* const kCanvasZTestModeName = "vanto_GUIZTestMode";

// The overlay step of a display, after its cameras: the stencil cleared, the display's pixels as viewport, and
// every listed overlay canvas of that target display drawn in list order with depth testing off.
void RenderOverlays(int displayIndex);
// Before the frame's cameras render: the batches of camera and world canvases become batch renderers of the
// listed cameras (a camera canvas for its own camera only, a world canvas for every camera).
void AddCanvasesToCameras(const dynamic_array<int32_t>& cameraIDs);
// The same for one camera a script renders by hand, whether or not it is enabled.
void AddCanvasesToCamera(Camera& camera);

// The pieces of the two roads, for tests.
// Draws the canvas's batches, and its child canvases' where their markers sit, through the device.
void DrawCanvasBatches(Canvas& canvas);
void DrawBatch(Canvas& canvas, const CanvasBatch& batch);
// One batch renderer per batch of the canvas (and its child canvases, at their markers); `counter` numbers them.
void AddCanvasToCamera(Canvas& canvas, Camera* camera, int32_t& counter, bool force);
void CreateBatchRenderer(Canvas& canvas, const CanvasBatch& batch, const Matrix4x4f& matrix, int layer, Camera* camera,
                         int32_t sequence);
// The orthographic projection over the root's target display, times the root's local-to-world matrix.
Matrix4x4f ComputeOverlayProjection(const Canvas& root);
} // namespace UI
