#pragma once

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"

struct CullResults;

// Draws the camera's opaque list with the legacy light buffer: the "PREPASSBASE" passes write normals and specular
// power into "Deferred NormalsSpec", every visible light accumulates into the "Light Buffer", and the "PREPASSFINAL"
// passes draw the objects again into the camera's target reading it. Objects without a legacy-deferred sub-shader go
// to `forwardObjects`. Without the legacy lighting shader of two passes no light is drawn and the final pass reads
// white (black in high dynamic range). False when a camera event destroyed the camera.
bool RenderLegacyDeferredLighting(RenderLoop& loop, RenderLoopContext& context,
                                  const dynamic_array<RenderObjectData>& opaque,
                                  dynamic_array<RenderObjectData>& forwardObjects, CullResults& results,
                                  DeferredShadingOutputs& outputs);
