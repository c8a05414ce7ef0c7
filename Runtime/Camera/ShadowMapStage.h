#pragma once

struct CullResults;
struct ShaderPassContext;
class ShadowMapCache;

// The shadow stage of a camera's render: every shadowed light of the cull without a map in the cache gets its map
// drawn and cached (the cache returns the maps to the pool when the render ends); a cull for both stereo eyes
// draws none. Leaves the camera's render
// target, viewport, scissor and matrices for the caller to restore.
void RenderShadowMapStage(CullResults& results, ShadowMapCache& cache, ShaderPassContext& context);
