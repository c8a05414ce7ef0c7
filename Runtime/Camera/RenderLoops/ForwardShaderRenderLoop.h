#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"

class Texture;
namespace ShaderLab
{
class Pass;
}

// One pass of one object as the forward loop sorts and draws it.
struct ForwardPassEntry
{
    uint32_t objectIndex;
    uint32_t bits; // pass index in bits 0-7 and the kForwardEntry flags
    int32_t lightMode;
};

enum ForwardEntryBits : uint32_t
{
    kForwardEntryPassIndexMask = 0xFFu,
    kForwardEntryFirstPass = 1u << 24,        // the object's first entry
    kForwardEntryTwoPasses = 1u << 25,        // the object has two or more usable passes: no dynamic batching
    kForwardEntryGrab = 1u << 26,             // a grab pass of the camera's image
    kForwardEntryLightmapOrProbes = 1u << 27, // lightmapped or lit by probes: no instancing
};

enum ForwardLoopFlags : uint8_t
{
    kForwardLoopShadows = 1,
    kForwardLoopDynamicBatching = 2,
    kForwardLoopInstancing = 4,
    kForwardLoopSoftShadows = 8,
    kForwardLoopGrabPass = 16,
    kForwardLoopNoVROcclusion = 128, // drawn over an image that already has the lenses' mask
};

// Object flags of the per-object light builder; bit 1 is set for objects drawn with a vertex-lit sub-shader.
enum ForwardObjectFlags : uint8_t
{
    kForwardObjectLightmapped = 1,
    kForwardObjectVertexLit = 2,
    kForwardObjectProbes = 4,
};

// A run of sorted entries one command slice draws.
struct ForwardSlice
{
    uint32_t start;
    uint32_t end;
};

// Cuts `entryCount` sorted entries for `jobs` workers: chunks of entryCount / jobs + 1, at least 128; one slice
// even for no entries.
void SplitForwardSlices(uint32_t entryCount, int jobs, dynamic_array<ForwardSlice>& out);

// Whether a pass with `lightMode` and pass flags is drawn for an object.
struct ForwardPassQuery
{
    bool vertexLit = false;
    bool lightmapped = false;
    bool hasAdditionalPixelLights = false;
    bool softVegetation = false;
    bool rgbmLightmaps = false;
};
bool ForwardPassUsable(int32_t lightMode, uint32_t passFlags, const ForwardPassQuery& query);

// The extra node each slice starts from and the queue it starts at, from the sorted entries' queues: a slice starts
// past every extra node whose queue is not above the queue reached by the entries before it.
// `extraQueues` are the extra nodes' queues in append order.
void ComputeForwardExtraNodeStarts(const int32_t* entryQueues, const ForwardSlice* slices, int sliceCount,
                                   const int32_t* extraQueues, int extraCount, int32_t* outExtraStart,
                                   int32_t* outQueueLow);

// One call of the forward loop over one object list. Set up on the main thread, sorted in a job and drawn in
// command slices; released through the device once drawn.
class SharedLightmapSettingsData;

class ForwardShaderRenderLoop : public ThreadSharedObject
{
public:
    ForwardShaderRenderLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, bool opaque);

    // Subshader, light data and pass entries of every object (the loop's set-up steps before the sort).
    void PrepareObjects();
    // Sorts, slices and draws; `clearTarget` clears the camera's target first. False when a camera event
    // destroyed the camera.
    bool Execute(bool clearTarget);

    RenderLoopContext* context;
    bool opaque;
    // The objects a deferred loop left over: drawn without dynamic batching.
    bool inDeferredPath = false;
    bool vertexLit = false;
    int32_t pixelLightCount = 0;
    uint8_t flags = kForwardLoopInstancing;
    const Texture* lightTextures[2] = {}; // the default spot cookie and the attenuation texture
    dynamic_array<RenderObjectData> objects;
    dynamic_array<uint32_t> lightDataOffsets;
    dynamic_array<uint8_t> lightData;
    dynamic_array<ForwardPassEntry> passEntries;
    // The lightmap settings' snapshot, held until the loop's slices are drawn; null without lightmap settings.
    const SharedLightmapSettingsData* lightmaps = nullptr;
    // Opaque lists of a device and quality level that draw shadows collect receivers; the others draw none.
    bool shadowsOn = false;
    ForwardShadows shadows;
    // The keyword of the lit passes' probe-sampling variant, on for the nodes lit by light probes; registered on
    // the main thread when the loop is made, as the slices may record on workers.
    int lightProbesKeyword = -1;

protected:
    ~ForwardShaderRenderLoop() override;

private:
    // Takes or draws the receivers' shadow maps; the camera's target, viewport and matrices come back after.
    void ActivateShadows();
};

// Draws one object list with forward shading. False when a camera event destroyed the camera.
bool RenderForwardLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, bool opaque,
                       bool clearTarget, bool inDeferredPath = false, uint8_t flags = 0);
