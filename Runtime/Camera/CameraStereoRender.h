#pragma once

class Camera;
struct CullResults;
struct CameraRenderMatrices;
struct ShaderPassContext;

// What a stereo render calls once per eye, with that eye's cull and matrices.
using CameraEyeRenderFunction = void (*)(Camera& camera, CullResults& results, ShaderPassContext& passContext,
                                         const CameraRenderMatrices& matrices, int renderFlags, void* userData);

// Culls once for both eyes (mirror mode, or both eyes with the VR device's own matrices) or once per eye, then
// renders each eye the camera targets with its own view and projection. Afterwards the camera has its matrices,
// rectangle and target back and its aspect follows its rectangle again. Nothing without a VR device.
void CameraRenderStereo(Camera& camera, int renderFlags, int cullFlags, CameraEyeRenderFunction render, void* userData);

// The per-eye render the render manager uses: the camera's render with the eye's matrices.
void CameraRenderEye(Camera& camera, CullResults& results, ShaderPassContext& passContext,
                     const CameraRenderMatrices& matrices, int renderFlags, void* userData);
