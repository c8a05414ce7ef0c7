#pragma once

#include <cstdint>
#include <string>

class Camera;
class Shader;
struct CullResults;
struct SceneCullingParameters;

enum CameraCullFlags : int
{
    kCameraCullEvenWhenDisabled = 1,
    kCameraCullOcclusion = 2,
    kCameraCullLights = 4,
    kCameraCullStereo = 8,
};

struct CameraCullRequest
{
    Camera* camera = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
    int flags = 0;
};

// The render manager's cull (extra flags 0; 8 for both stereo eyes at once): lights, occlusion when the camera
// asks for it.
void CameraCull(Camera& camera, CullResults& results, int extraFlags);
// A script's render: culls also a disabled camera; an empty tag matches no tag (-1).
void CameraStandaloneCull(Camera& camera, Shader* replacementShader, const std::string& replacementTag,
                          CullResults& results);
void CameraCustomCull(const CameraCullRequest& request, CullResults& results);
// The camera's part of the culling parameters: planes, mask, per-layer far distances and projection facts.
void CalculateCameraCullingParameters(const Camera& camera, SceneCullingParameters& parameters);
