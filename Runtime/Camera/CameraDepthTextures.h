#pragma once

class Camera;
class RenderTexture;
class SharedRendererScene;
struct CullResults;
struct ShaderPassContext;

// The depth and depth-and-normals textures a camera renders before its scene, held until its render ends.
struct CameraDepthTextures
{
    RenderTexture* depth = nullptr;
    RenderTexture* depthNormals = nullptr;

    CameraDepthTextures() = default;
    ~CameraDepthTextures() { Release(); }
    CameraDepthTextures(const CameraDepthTextures&) = delete;
    CameraDepthTextures& operator=(const CameraDepthTextures&) = delete;
    // Returns the textures to the pool.
    void Release();
};

// Which of the camera's depth textures its render needs: the camera's mode, and for forward paths a depth texture
// whenever screen-space shadows resolve a shadowed directional light; deferred paths draw their own. Renders the
// depth texture into a pooled temporary named "Camera DepthTexture" with the scene's caster passes, published as
// "_CameraDepthTexture" and "_LastCameraDepthTexture", between the camera's events 0 and 1; the depth-and-normals
// texture "Camera DepthNormalsTexture" (forward paths only, while the graphics settings name a depth-normals
// shader) by that shader's "RenderType" sub-shaders, published as "_CameraDepthNormalsTexture" and
// "_LastCameraDepthNormalsTexture", between events 2 and 3. "SOFTPARTICLES_ON" is on exactly for perspective
// cameras with soft particles that get a depth texture (deferred ones always).
void RenderCameraDepthTextures(Camera& camera, CullResults& results, SharedRendererScene& scene,
                               ShaderPassContext& context, CameraDepthTextures& textures);
