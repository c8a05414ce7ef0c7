#pragma once

namespace UI
{
// Creates the canvas manager, fills the canvas's frame-loop slots and registers the device's
// batch-release callback; the class registration of Canvas runs it at start-up.
void RegisterCanvasModule();
void UnregisterCanvasModule();
} // namespace UI
