#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"

struct RenderLoop;
struct RenderLoopContext;
struct RenderNode;
struct RenderObjectData;
class Shader;
class SharedMaterialData;
namespace ShaderLab
{
class Pass;
}

// The two-channel half-float colour format the motion vectors are drawn into.
constexpr int kRTFormatMotionVectors = 13;
// The loop's target slot of the motion-vectors texture.
constexpr int kMotionVectorsSlot = 15;

// One object the motion-vector pass draws, with the matrices it measures its motion by.
struct MotionVectorEntry
{
    SharedMaterialData* materialData;
    Shader* shader;
    ShaderLab::Pass* pass;
    int32_t passIndex;
    int32_t objectIndex;
    Matrix4x4f previousViewProjection;
    Matrix4x4f previousModel;
    Matrix4x4f nonJitteredViewProjection;
};

// The motion-vector draw order: sorting key, queue, the distance's top byte, then batches and distances descending,
// then the object's place in the list.
struct MotionVectorEntryLess
{
    const RenderObjectData* objects;
    const RenderNode* nodes;
    bool operator()(const MotionVectorEntry& a, const MotionVectorEntry& b) const;
};

// Whether a node's object is drawn by the motion-vector pass: never in mode 0 (camera motion only); with last-position
// data, or with a shader of its own motion-vector pass, always; otherwise only when its world matrix moved, or in
// mode 2 (force no motion, which then writes zero motion over the camera's).
bool MotionVectorObjectDrawn(const RenderNode& node, bool ownPass);

// The graphics settings name a motion-vector shader the device runs, and the device renders the two-channel
// half-float format.
bool MotionVectorsSupported();

// The camera's motion-vectors texture, when its depth texture mode asks for depth and motion vectors: the camera's own
// motion over the whole target, then the opaque objects that moved, into loop slot 15, published as
// "_CameraMotionVectorsTexture".
void RenderMotionVectors(RenderLoop& owner, RenderLoopContext& context);
