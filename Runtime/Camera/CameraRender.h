#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector3f.h"

class Camera;
class Material;
class Shader;
class ShadowMapCache;
struct CullResults;
struct RenderLoop;
struct ShaderPassContext;

enum CameraRenderFlags : int
{
    kCameraRenderStandalone = 1,
    kCameraRenderSetViewport = 4,
    kCameraRenderPrepareImageFilters = 8,
    kCameraRenderNoStateSave = 16,
    kCameraRenderUseFilterTarget = 32,
    kCameraRenderReplacement = 64,
    kCameraRenderNoTargetCopy = 128,
};

struct CameraRenderMatrices
{
    Matrix4x4f view = Matrix4x4f::identity;
    Matrix4x4f projection = Matrix4x4f::identity;
    Vector3f position = Vector3f::zero;
};
CameraRenderMatrices GetCameraRenderMatrices(const Camera& camera);

// The render loop and shadow maps of a camera, made with its first render and freed with the camera.
RenderLoop& GetCameraRenderLoop(Camera& camera);
ShadowMapCache& GetCameraShadowMapCache(Camera& camera);
// The pass context renders outside a render loop draw with: the global one, or a private one before it exists.
ShaderPassContext& CameraGlobalPassContext();

// After the scene, before the image filters: the halos, the lens flares when the camera has an enabled flare
// layer, then the scripts' render-object calls; nothing of it for a cull with a replacement shader.
void CameraRenderHalosAndFlares(Camera& camera, const CullResults& results, ShaderPassContext& passContext);
// One render of a culled camera: pre-render scripts, target and built-in values, clear through the render
// loop, post-render work, image filters, the GUI layer and the release of the render's temporaries. Results that are
// not valid render nothing.
void CameraRender(Camera& camera, CullResults& results, ShaderPassContext& passContext,
                  const CameraRenderMatrices* matrices, int flags);
// Chooses the target and sets matrices and built-in values.
void CameraSetupRender(Camera& camera, ShaderPassContext& passContext, const CameraRenderMatrices& matrices, int flags);
void SetCameraShaderConstants(Camera& camera, const CameraRenderMatrices& matrices);
// Culls and renders now, saving and restoring the render state unless flag 16.
void CameraStandaloneRender(Camera& camera, int flags, Shader* replacementShader, const std::string& replacementTag);

// The clear the render loops ask for: kind and colour from the camera's clear flags, skybox and colour space.
void CameraClearTarget(Camera& camera, bool colorOnly);
// Kind 4 clears nothing; the clear is scissored to the rounded rectangle.
void ClearCameraTarget(uint32_t kind, const ColorRGBAf& color, bool hasSkybox, bool colorOnly, const Rectf& rect);
Material* GetCameraSkyboxMaterial(const Camera& camera);
void CameraRenderSkybox(Camera& camera);
// The background colour as the clear uses it: converted to linear in linear colour space, alpha unchanged.
ColorRGBAf GetCameraClearColor(const Camera& camera);

// Installs the cull and render above as the camera's render entry.
void InstallCameraRender();
