#pragma once

#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/BlendTreeWorkspace.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

// A blend tree's parameters into one weight per leaf clip: each inner node weights its children by its
// blend rule, weights multiply down the tree, and the active leaves are listed with the tree's duration.
namespace kinetra
{
struct StateMachineClipTable;

// Fills the leaf list (active leaves first, the rest marked kEndOfLeaves) and its duration: the active
// leaves' clip lengths times their leaf durations, weighted, divided by a weight sum below 1; 1 without
// weight or nodes. The scratch must hold the tree's node count. A missing blend parameter leaves the child
// weights as the previous node left them. Clip lengths come from the table (0 for a missing clip).
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeLeafOutputList& output,
                       BlendTreeScratch& scratch, const StateMachineClipTable* clips);

// The node's child weights for the blend position (x, y); a direct node's are cleared (they come from
// their own parameters).
void ComputeBlendNodeChildWeights(const BlendTreeNodeConstant& node, BlendTreeScratch& scratch, float* weights, float x,
                                  float y);

// Thresholds ascending; x clamped into their range. Two equal neighbouring thresholds give 1.
void Blend1DWeights(const Blend1dDataConstant& data, float* weights, float x);
// The two children beside the direction of (x, y) and the centre child (or every child when none is at the
// origin) share the weight.
void SimpleDirectional2DWeights(const Blend2dDataConstant& data, float* weights, float x, float y);
// By angle and magnitude against each neighbour, normalised; every child gets 1/n when all weights are 0.
void FreeformDirectional2DWeights(const Blend2dDataConstant& data, float* weights, BlendTreeScratch& scratch, float x,
                                  float y);
// By position against each neighbour, normalised; every child gets 1/n when all weights are 0.
void FreeformCartesian2DWeights(const Blend2dDataConstant& data, float* weights, float x, float y);

// The children's weights of a direct node, one per child into `weights`: each child's own float
// parameter, negative values taken as 0; no parameter (or one the table lacks) gives 0. With
// m_NormalizedBlendValues, weights are divided by the sum of the parameters (negatives included) when it is
// above 1.
void GetDirectBlendWeights(const BlendDirectDataConstant& data, const ValueArrayConstant& parameters,
                           const ValueArray& values, float* weights);
} // namespace kinetra
