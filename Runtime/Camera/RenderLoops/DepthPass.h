#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class Shader;
class SharedRendererScene;
struct ReplacementShaderInfo;
struct ShaderPassContext;

// The fields the replacement pass orders its entries by: sorting key, then draw key ascending, then the node's
// sort priority descending.
struct ReplacementSortFields
{
    uint32_t sortingKey;
    uint64_t drawKey;
    uint16_t sortPriority;
};
bool ReplacementEntryLess(const ReplacementSortFields& a, const ReplacementSortFields& b);

// How many device commands a depth or replacement pass draws in: never more than the workers, at least 256 entries
// each. Answers the first entry of each slice, with the entry count after the last.
std::vector<int> SplitDepthPassSlices(int workers, int entryCount);

// Draws every opaque node of the scene's main queue (queue 2500 and below; shadows-only nodes left out) with its
// shadow-caster pass into the bound target, nearest first per sub-shader and material. With a replacement shader
// its sub-shader chosen by the tag draws instead. The caller binds the target and sets up the camera.
void RenderDepthPassForScene(SharedRendererScene& scene, const ReplacementShaderInfo& replacement,
                             bool noDynamicBatching, ShaderPassContext& context);

// The same over a render loop's object list (nodes of the scene's main queue): each entry's material slot at its
// distance key; shadows-only entries are drawn like any other. Nothing for an empty list.
void RenderDepthPassForList(const dynamic_array<RenderObjectData>& objects, SharedRendererScene& scene,
                            const ReplacementShaderInfo& replacement, bool noDynamicBatching,
                            ShaderPassContext& context);

// Draws every node of the scene's main queue that has a material, shadows-only nodes included and whatever its
// queue, with the replacement shader's sub-shader that the tag chooses for the material (every pass in order); an
// empty tag chooses the active sub-shader. Sorted by sorting key, then like the depth pass.
void RenderReplacementPassForScene(SharedRendererScene& scene, Shader& replacement, const char* tagName,
                                   ShaderPassContext& context);
// The same over a render loop's object list: each entry's material slot, in the sort above. Nothing for an empty
// list.
void RenderReplacementPassForList(const dynamic_array<RenderObjectData>& objects, SharedRendererScene& scene,
                                  Shader& replacement, const char* tagName, ShaderPassContext& context);
