#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/Graphics/CullResults.h"

class Camera;
class Material;
class RenderNodeQueue;
class RenderTexture;
class Shader;
class ShadowMapCache;
class SharedMaterialData;
class SharedRendererScene;
struct RenderLoopContext;

// A camera's render-loop object: its per-render context and up to 16 temporary target slots. Created with
// the camera's first render, destroyed with the camera.
struct RenderLoop
{
    static constexpr int kTargetCount = 16;

    Camera* camera = nullptr;
    // The camera's instance identifier: a camera event may destroy the camera before its loop is cleaned up.
    int32_t cameraID = 0;
    // The render in progress; made by BeginRender, released by Cleanup.
    RenderLoopContext* context = nullptr;
    RenderTexture* targets[kTargetCount] = {};
};

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);

// Index 1: the render texture active on the device; other indices: the loop's temporary of that index.
RenderTexture* GetRenderLoopTarget(RenderLoop& loop, int index);
// Slots 0-15; others are ignored.
void SetRenderLoopTarget(RenderLoop& loop, int index, RenderTexture* texture);

// One visible node and material slot as the loops draw it.
struct RenderObjectData
{
    Shader* shader;         // the replacement shader when one is active, else the material's
    int32_t shaderID;       // its instance identifier: the pointer may dangle once a camera event destroys it
    int32_t materialID;     // the material's instance identifier
    uint32_t nodeIndex;     // in the context's node queue
    int16_t queue;          // render queue of this material on this node
    uint16_t subMeshIndex;  // sub-mesh drawn for this slot
    int16_t subShaderIndex; // replacement sub-shader, -1 without replacement
    uint16_t materialIndex; // material slot on the renderer
    float distanceKey;      // transparency distance key: view z, or minus the squared distance
    float viewDepth;        // distance in front of the camera
    uint32_t batchKey;      // mesh identifier << 16 | sub-mesh
};

// The opaque list holds queues up to this one; higher queues are transparent.
constexpr int kLastOpaqueRenderQueue = 2500;

// One camera render's snapshot, shared with the drawing jobs by reference count.
struct RenderLoopContext : public ThreadSharedObject
{
    explicit RenderLoopContext(MemLabelIdentifier label);

    Camera* camera = nullptr;
    CameraRenderingParams renderingParams;
    SceneCullingParameters cullingParams;
    ShadowMapCache* shadowCache = nullptr;
    CullResults* cullResults = nullptr; // this render's cull, for the lights' shadow jobs
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    Rectf targetRect;
    Vector3f cameraPosition = Vector3f::zero;
    bool sortByViewDepth = false;
    SharedRendererScene* scene = nullptr;
    RenderNodeQueue* nodeQueue = nullptr;
    RenderNodeQueue* commandBufferQueue = nullptr;
    dynamic_array<RenderObjectData> opaqueObjects;
    dynamic_array<RenderObjectData> transparentObjects;
    uint32_t shaderDestroyedCount = 0; // Shader::GetDestroyedCount() when the lists were last checked
    ReplacementShaderInfo noReplacement;
    RenderLoop* owner = nullptr;

protected:
    // Releases the scene reference; only the last Release destroys.
    ~RenderLoopContext() override;
};

// The replacement shader as it is now: a script may have destroyed it since the cull picked it.
Shader* ResolveReplacementShader(const ReplacementShaderInfo& replacement);
// The sub-shader of the replacement shader that draws a material: the one whose value of the replacement tag is
// the material's (an override on the material first, then its shader's); without a tag, the active one. -1 when
// none matches.
int FindReplacementSubShader(Shader& replacement, int32_t tagID, const SharedMaterialData& material);

// Splits the queue's visible nodes into the context's opaque and transparent lists (the context's camera values
// must be prepared). Nodes that only cast shadows are in neither; a material without a sub-shader matching the
// replacement is left out.
void BuildRenderObjectLists(RenderLoopContext& context, const RenderNodeQueue& queue);
// The camera values the lists are built from; transparency sort mode 1 forces squared distances, 2 view depth.
void PrepareRenderLoopContext(RenderLoopContext& context, Camera& camera);

// The number of command slices a loop draws in: the job workers when render-loop jobs are on, else 1. A test may
// force a count (0 lifts the override).
int GetRenderLoopSliceCount();
void SetRenderLoopSliceCountOverride(int count);

// Camera events the loop raises around its stages (command buffers hook in here).
enum CameraEvent : int
{
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeImageEffectsOpaque = 12,
    kCameraEventAfterImageEffectsOpaque = 13,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardAlpha = 16,
    kCameraEventAfterForwardAlpha = 17,
    kCameraEventBeforeImageEffects = 18,
    kCameraEventAfterImageEffects = 19,
    kCameraEventAfterEverything = 20, // raised by the camera render itself, after the GUI layer
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22,
};
using CameraEventHandler = void (*)(Camera& camera, int cameraEvent, RenderNodeQueue& queue);
// Who executes the camera's command buffers at each event; null (the default) executes nothing.
void SetCameraEventHandler(CameraEventHandler handler);
// Command buffers run outside code: it may destroy the camera, and the camera's loop and context with it. False
// when the camera is gone afterwards; the caller must then stop touching the camera and its loop.
bool RaiseRenderLoopCameraEvent(Camera& camera, int cameraEvent, RenderNodeQueue& queue);
// The same through a loop's context: true when it has no camera or no command buffers to run.
bool RaiseRenderLoopEvent(RenderLoopContext& context, int cameraEvent);
// Loads the camera's view on the device and hands the camera's normalised viewport to an active VR device.
void SetRenderLoopView(RenderLoopContext& context);
// A camera event's scripts may destroy a shader the objects were gathered with: those objects lose their shader (and
// are not drawn). Checked by identifier, as a freed shader's memory may hold another one by now.
void ForgetDestroyedShaders(dynamic_array<RenderObjectData>& objects);

namespace CameraRenderLoop
{
// Makes the render's context bound to the camera, the shared renderer scene and the loop.
void BeginRender(Camera& camera, SharedRendererScene& scene, RenderLoop& loop);
// Draws the camera's scene with the loop of the rendering path; the loops call back Camera::ClearTarget and
// Camera::RenderSkybox.
void Run(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache& shadowMaps, int flags);
// Returns the temporaries to the pool and releases the render's context.
void Cleanup(RenderLoop& loop);
// Runs the camera's command buffers and image filters of one stage (after-opaque or after everything) into
// `destination` (null: the back buffer).
void RunImageFilters(RenderLoop& loop, RenderTexture* destination, bool afterOpaque);
// Draws the skybox material centred on the camera's position, device matrices saved and restored.
void RenderSkybox(Material* material, Camera& camera);

// Replaces the calls above for tests that record what a render hands to its loop. Null members fall through to
// the real loop; SetHooks({}) restores it.
struct Hooks
{
    void (*beginRender)(Camera& camera, SharedRendererScene& scene, RenderLoop& loop) = nullptr;
    void (*run)(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache& shadowMaps,
                int flags) = nullptr;
    void (*cleanup)(RenderLoop& loop) = nullptr;
    void (*runImageFilters)(RenderLoop& loop, RenderTexture* destination, bool afterOpaque) = nullptr;
    void (*renderSkybox)(Material* material, Camera& camera) = nullptr;
};
void SetHooks(const Hooks& hooks);
} // namespace CameraRenderLoop
