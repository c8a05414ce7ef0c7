#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"

class RenderTexture;
struct GraphicsCaps;
struct RenderNode;
struct ShaderPassContext;
struct ShadowCasterEntry;
struct ShadowMapJobHeader;

// How many device commands draw a map: cube maps split their faces over 2, 3 or 6 commands once there are enough
// casters (257, 385, 769) and workers; other maps give each command at least 128 casters.
int ComputeShadowSliceCount(bool pointLight, int workers, int casterCount);

// The casters of each command: a point light's commands all see every caster (each draws its own faces); the
// others take consecutive equal shares, the last one the rest. Answers the first caster of each slice, with the
// caster count after the last.
std::vector<int> SplitShadowCasters(bool pointLight, int slices, int casterCount);

// The sort key of one caster part: depth code (bits 0-15), submesh (16-23), mesh (24-39), material (40-62),
// two-sided (63). The depth code of a node without a submesh range is its bounds centre's camera depth z
// clamped to 0 … 1, times 16383.
uint64_t ShadowCasterSortKey(const RenderNode& node, int32_t subMeshIndex, uint32_t materialKey,
                             const Matrix4x4f& cameraWorldToClip);

// Whether a caster is drawn without the normal bias: its renderer flag word holds 1 in bits 2-5 (trails and
// particle systems, whose geometry has no meaningful normals).
bool ShadowCasterSkipsNormalBias(uint32_t rendererFlags);

// The factor of a cascade's normal bias: 2.5 for soft shadows of a light drawn with cascades where the build,
// the quality level and the device (shader level 30 and up, soft shadows not disabled) all allow them, else 1.
float ShadowNormalBiasSoftScale(const ShadowMapJobHeader& header, const GraphicsCaps& caps);
// The depth bias of point and spot maps: doubled where the device asks; a spot light's is negated with
// reversed depth.
float PointShadowBias(const ShadowMapJobHeader& header, const GraphicsCaps& caps);
float SpotShadowBias(const ShadowMapJobHeader& header, const GraphicsCaps& caps);

// Draws the header's map into a pooled texture named "Shadowmap", running the light's command buffers before the
// casters (event 0) and after them (event 1). Null when the pool gives no texture; the caller returns the texture
// to the pool.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& header, ShaderPassContext& context);
