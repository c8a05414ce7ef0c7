#pragma once

namespace UI
{
// Creates the canvas manager, fills the canvas's frame-loop slots and registers the device's
// batch-release callback; the class registration of Canvas runs it at start-up.
void RegisterCanvasModule();
void UnregisterCanvasModule();
// The canvas update a script's explicit camera render runs before the camera draws: camera
// alignment, "SendWillRenderCanvases", then the geometry stage.
void RunCanvasUpdateForCameraRender();
} // namespace UI
