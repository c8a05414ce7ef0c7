#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Graphics/CullResults.h"

class Camera;
class Texture;

// The view rotation of cube face i (+X, -X, +Y, -Y, +Z, -Z): rows right, up and the negated look direction.
const Matrix4x4f& GetCubemapFaceOrientation(int face);

// The camera's render into the faces of a readable cube texture (read back into its pixels) or a cube render
// texture (copied on the GPU). The faces are drawn forward, with a 90 degree square view and the other winding;
// every setting the render changes is put back.
bool CameraRenderToCubemap(Camera& camera, Texture* target, int faceMask, CullFilterFunction cullFilter,
                           void* userData);
