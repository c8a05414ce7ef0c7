/*
 * Turns animation parameters into weights for the leaves of a blend tree. EvaluateBlendTree walks
 * the node list once, starting with weight 1 at node 0, and passes each inner node's weight down
 * to its children, scaled by the child weights its blend method gives. Leaves with a positive
 * weight become output entries, and their clip lengths are combined into one duration. Node
 * weights, child weights and the angles of the freeform directional method live in the caller's
 * scratch, so two evaluations must not share one scratch at the same time.
 */
#include "Runtime/Animation/Kinetra/BlendTreeWeights.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/StateMachineWorkspace.h"

namespace kinetra
{
namespace
{
constexpr float kInversePi = 0.31830987f;

// The float parameter of the identifier; false when the table has none (or it is not a float).
bool ReadBlendParameter(const ValueArrayConstant& parameters, const ValueArray& values, uint32_t id, float& value)
{
    // On every failing path value is left as it was, so callers set their default before the call.
    if (id == kNoBlendParameter)
        return false;
    const int32_t found = FindValueIndex(parameters, id);
    if (found < 0)
        return false;
    const ValueConstant& slot = parameters.m_ValueArray[found];
    // The position in the parameter table is not the position of the value: m_Index counts within
    // the float values, which is why it is checked against m_FloatCount.
    if (slot.m_Type != kFloatType || slot.m_Index >= values.m_FloatCount)
        return false;
    value = values.m_FloatValues[slot.m_Index];
    return true;
}

bool IsOrigin(const Vector2f& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

float Length(const Vector2f& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// How many children the node's blend data holds weights for.
uint32_t BlendDataChildCount(const BlendTreeNodeConstant& node)
{
    // The 1D and 2D weight functions loop over the count in the data record, not the node's own,
    // so that is the count that has to fit the scratch.
    switch (node.m_BlendType)
    {
    case kSimple1D:
        return node.m_Blend1dData.IsNull() ? 0 : node.m_Blend1dData->m_ChildCount;
    case kSimpleDirectional2D:
    case kFreeformDirectional2D:
    case kFreeformCartesian2D:
        return node.m_Blend2dData.IsNull() ? 0 : node.m_Blend2dData->m_ChildCount;
    default:
        return node.m_ChildCount;
    }
}

float ClipLength(const StateMachineClipTable* clips, uint32_t clipID)
{
    // The range check also catches kNoClip, the largest uint32_t. Without a clip or its muscle
    // data the length counts as 0.
    if (clips == nullptr || clipID >= clips->m_Count || clips->m_Clips[clipID] == nullptr)
        return 0.0f;
    const ClipMuscleConstant* muscle = clips->m_Clips[clipID]->GetMuscleClip();
    return muscle != nullptr ? muscle->m_StopTime - muscle->m_StartTime : 0.0f;
}
} // namespace

// Thresholds must be in ascending order. At most the two children around x get weight, and a
// child's weight falls linearly to 0 at its neighbour's threshold. For thresholds 0, 0.5, 1 and x
// = 0.3 the weights are (0.3 - 0.5) / (0 - 0.5) = 0.4, then 0.3 / 0.5 = 0.6, then 0.
void Blend1DWeights(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const float* t = data.m_ChildThresholdArray.Get();
    // Outside the thresholds the first or last child plays alone. The inner max keeps the upper
    // bound from falling below the lower one, for which std::clamp is undefined.
    x = std::clamp(x, t[0], std::max(t[0], t[n - 1]));
    for (uint32_t i = 0; i < n; ++i)
    {
        float weight;
        if (x >= t[i])
        {
            if (i + 1 == n)
                weight = 1.0f;
            else if (t[i + 1] < x)
                weight = 0.0f;
            else
                weight = t[i] != t[i + 1] ? (x - t[i + 1]) / (t[i] - t[i + 1]) : 1.0f;
        }
        else
        {
            if (i == 0)
                weight = 1.0f;
            else if (x < t[i - 1])
                weight = 0.0f;
            else
                weight = t[i] != t[i - 1] ? (x - t[i - 1]) / (t[i] - t[i - 1]) : 1.0f;
        }
        weights[i] = weight;
    }
}

// Blends the two children whose directions enclose the input, and gives what they leave over to
// the child at the origin, or evenly to all children when there is none.
void SimpleDirectional2DWeights(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildCount;
    std::fill_n(weights, n, 0.0f);
    if (n <= 1)
    {
        if (n == 1)
            weights[0] = 1.0f;
        return;
    }
    const Vector2f* p = data.m_ChildPositionArray.Get();
    // A zero input has no direction to compare, so a child at the origin takes everything; without
    // one the children share evenly, 0.25 each for four.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            if (IsOrigin(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        }
        std::fill_n(weights, n, 1.0f / float(n));
        return;
    }
    int32_t centre = -1;
    int32_t left = -1;
    int32_t right = -1;
    // The projection d is never below minus the input's length, so these start values lose to the
    // first child for any input shorter than 100000.
    float bestLeft = -100000.0f;
    float bestRight = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsOrigin(p[i]))
        {
            // Two children at the centre leave no rule to tell them apart.
            if (centre >= 0)
            {
                std::fill_n(weights, n, 0.0f);
                return;
            }
            centre = int32_t(i);
            continue;
        }
        const float length = Length(p[i]);
        const float ux = p[i].x / length;
        const float uy = p[i].y / length;
        // The child's direction has length 1, so the largest d marks the smallest angle to the
        // input. The sign of s tells on which side the child lies; a child exactly in line with
        // the input has s = 0 and counts as right.
        const float d = ux * x + uy * y;
        const float s = ux * y - uy * x;
        if (s > 0.0f)
        {
            if (d > bestLeft)
                bestLeft = d, left = int32_t(i);
        }
        else if (d > bestRight)
            bestRight = d, right = int32_t(i);
    }
    // With children on one side only there is no pair to blend, and the full weight goes on to the
    // centre or the even split.
    float h = 1.0f;
    if (left >= 0 && right >= 0)
    {
        const Vector2f& a = p[left];
        const Vector2f& b = p[right];
        // Solves wa * a + wb * b = (x, y) by Cramer's rule; h is what remains up to 1.
        const float det = a.x * b.y - a.y * b.x;
        float wa = (b.y * x - b.x * y) / det;
        float wb = (a.x * y - a.y * x) / det;
        h = 1.0f - wa - wb;
        // The input lies beyond the line through the two children, so it is pulled back onto it.
        // Children at (1, 0) and (0, 1) with input (1, 1) give wa = wb = 1 and h = -1, which
        // becomes 0.5 each and h = 0.
        if (h < 0.0f)
        {
            h = 0.0f;
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
        }
        else if (h > 1.0f)
        {
            // Here wa + wb is negative: the input points away from the pair, so neither child gets
            // a share.
            h = 1.0f;
            wa = 0.0f;
            wb = 0.0f;
        }
        weights[left] = wa;
        weights[right] = wb;
    }
    if (centre < 0)
    {
        // Added on top of the pair's weights. Children at (1, 0) and (0, 1) with input (0.25, 0.5)
        // have weights 0.25 and 0.5 and h = 0.25, which ends as 0.375 and 0.625.
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += h / float(n);
    }
    else
        weights[centre] = h;
}

// Each child starts from its angle to the input and is then limited by each neighbour in turn; the
// smallest limit wins, and the results are scaled to sum to 1. The scratch arrays must hold one
// entry per child.
void FreeformDirectional2DWeights(const Blend2dDataConstant& data, float* weights, BlendTreeScratch& scratch, float x,
                                  float y)
{
    const uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const float g = std::sqrt(x * x + y * y);
    const bool still = x == 0.0f && y == 0.0f;
    float* angle = scratch.m_ChildAngles;
    float* magnitude = scratch.m_ChildMagnitudeDifferences;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (still || IsOrigin(p[i]))
            angle[i] = 0.0f;
        else
        {
            // Rounding can push the cosine slightly past 1, where acos returns NaN, hence the
            // clamp. The cross product then gives the sign: a child at (1, 0) and input (0, 1)
            // give plus half pi.
            const float cosine = (p[i].x * x + p[i].y * y) / (g * Length(p[i]));
            angle[i] = std::acos(std::clamp(cosine, -1.0f, 1.0f));
            if (p[i].x * y - p[i].y * x < 0.0f)
                angle[i] = -angle[i];
        }
        magnitude[i] = g - (i < data.m_ChildMagnitudeCount ? data.m_ChildMagnitudeArray[i] : 0.0f);
    }
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        // Falls from 1 in the child's own direction to 0 in the opposite one; at a right angle it
        // is 0.5.
        float w = 1.0f - std::fabs(angle[i]) * kInversePi;
        const MotionNeighborList* neighbours =
            i < data.m_ChildNeighborListCount ? &data.m_ChildNeighborListArray[i] : nullptr;
        for (uint32_t k = 0; neighbours != nullptr && k < neighbours->m_Count; ++k)
        {
            const uint32_t j = neighbours->m_NeighborArray[k];
            // Pair tables are laid out by neighbour first: for three children, i = 1 and j = 2
            // read entry 1 + 2 * 3 = 7.
            const uint32_t pair = i + j * n;
            if (j >= n || pair >= data.m_ChildPairVectorCount || pair >= data.m_ChildPairAvgMagInvCount)
                continue;
            // Of the pair vector, x is the angle part and y the magnitude part.
            float c = data.m_ChildPairVectorArray[pair].x;
            const float d = data.m_ChildPairVectorArray[pair].y;
            const float e = magnitude[i] * data.m_ChildPairAvgMagInvArray[pair];
            float gi = angle[i];
            // A child at the origin has no direction of its own, so the stored angle part is
            // replaced by the other child's angle to the input.
            if (IsOrigin(p[i]))
                c = angle[j];
            else if (IsOrigin(p[j]))
                c = angle[i];
            else if (c == 0.0f || still)
                gi = c;
            // One minus the input's progress from child i towards child j: 1 at i, 0 once j is
            // reached. With c = 1, d = 0 and gi = 0.25 the limit is 0.75.
            const float h = 1.0f - (d * e + c * gi) / (d * d + c * c);
            if (h <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
        sum += w;
    }
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / float(n);
}

// Works like the directional method, but on plain offsets from each child's position, so it needs
// no angles and no scratch.
void FreeformCartesian2DWeights(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const float rx = x - p[i].x;
        const float ry = y - p[i].y;
        float w = 1.0f;
        const MotionNeighborList* neighbours =
            i < data.m_ChildNeighborListCount ? &data.m_ChildNeighborListArray[i] : nullptr;
        for (uint32_t k = 0; neighbours != nullptr && k < neighbours->m_Count; ++k)
        {
            const uint32_t j = neighbours->m_NeighborArray[k];
            const uint32_t pair = i + j * n;
            if (j == i || j >= n || pair >= data.m_ChildPairVectorCount || pair >= data.m_ChildPairAvgMagInvCount)
                continue;
            const Vector2f& v = data.m_ChildPairVectorArray[pair];
            // For a pair vector (2, 0) with stored factor 0.25, an offset of (0.5, 0) gives 1 - 1
            // * 0.25 = 0.75. A negative result means the input has passed the neighbour, and the
            // child drops out.
            const float h = 1.0f - (rx * v.x + ry * v.y) * data.m_ChildPairAvgMagInvArray[pair];
            if (h < 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
        sum += w;
    }
    // Children at distinct positions never all weigh 0; coinciding ones share the weight evenly.
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / float(n);
}

void ComputeBlendNodeChildWeights(const BlendTreeNodeConstant& node, BlendTreeScratch& scratch, float* weights, float x,
                                  float y)
{
    switch (node.m_BlendType)
    {
    case kSimple1D:
        if (!node.m_Blend1dData.IsNull())
            Blend1DWeights(*node.m_Blend1dData, weights, x);
        break;
    case kSimpleDirectional2D:
        if (!node.m_Blend2dData.IsNull())
            SimpleDirectional2DWeights(*node.m_Blend2dData, weights, x, y);
        break;
    case kFreeformDirectional2D:
        if (!node.m_Blend2dData.IsNull())
            FreeformDirectional2DWeights(*node.m_Blend2dData, weights, scratch, x, y);
        break;
    case kFreeformCartesian2D:
        if (!node.m_Blend2dData.IsNull())
            FreeformCartesian2DWeights(*node.m_Blend2dData, weights, x, y);
        break;
    // Direct weights come from one parameter per child, not from x and y; GetDirectBlendWeights
    // computes them.
    case kDirect:
        std::fill_n(weights, node.m_ChildCount, 0.0f);
        break;
    default:
        break;
    }
}

void GetDirectBlendWeights(const BlendDirectDataConstant& data, const ValueArrayConstant& parameters,
                           const ValueArray& values, float* weights)
{
    float total = 0.0f;
    for (uint32_t child = 0; child < data.m_ChildCount; ++child)
    {
        // Reset for each child, because a failed lookup leaves it untouched and the previous
        // child's value would carry over.
        float value = 0.0f;
        ReadBlendParameter(parameters, values, data.m_ChildBlendEventIDArray[child], value);
        weights[child] = value > 0.0f ? value : 0.0f;
        // The unclamped value enters the total, so a negative parameter lowers it: 0.9, 0.3 and
        // -0.4 total 0.8, and the weights stay 0.9, 0.3 and 0.
        total += value;
    }
    if (data.m_NormalizedBlendValues && total > 1.0f)
    {
        for (uint32_t child = 0; child < data.m_ChildCount; ++child)
            weights[child] /= total;
    }
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeLeafOutputList& output,
                       BlendTreeScratch& scratch, const StateMachineClipTable* clips)
{
    // Every entry is marked as the end first, so the list is terminated wherever the filled part
    // stops.
    for (uint32_t i = 0; i < output.m_Capacity; ++i)
        output.m_Entries[i].m_ID = BlendTreeLeafOutput::kEndOfLeaves;
    output.m_Duration = 0.0f;
    const uint32_t nodeCount = tree.m_NodeCount;
    // A workspace too small for the tree lists nothing rather than writing past its scratch.
    if (nodeCount == 0 || nodeCount > scratch.m_Count)
    {
        output.m_Duration = 1.0f;
        return;
    }
    // Nodes no parent reaches weigh 0, not what the last evaluation left.
    std::fill_n(scratch.m_NodeWeights, nodeCount, 0.0f);
    scratch.m_NodeWeights[0] = 1.0f;
    const bool haveParameters = input.m_ValuesConstant != nullptr && input.m_Values != nullptr;
    float* childWeights = scratch.m_ChildWeights;
    uint32_t active = 0;
    int32_t leafIndex = 0;
    float weightSum = 0.0f;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[i];
        const float w = scratch.m_NodeWeights[i];
        if (node.IsLeaf())
        {
            // Leaves without weight are not listed, and once the list is full, later leaves are
            // dropped from both the list and the duration.
            if (w > 0.0f && active < output.m_Capacity)
            {
                BlendTreeLeafOutput& entry = output.m_Entries[active++];
                entry.m_Weight = w;
                entry.m_ID = node.m_ClipID;
                entry.m_TimeScale = node.m_Duration != 0.0f ? 1.0f / node.m_Duration : 1.0f;
                entry.m_Mirror = node.m_Mirror;
                entry.m_CycleOffset = node.m_CycleOffset;
                // Counts all leaves in node order, listed or not, so a leaf keeps its index while
                // weights change.
                entry.m_InputIndex = leafIndex;
                output.m_Duration += std::fabs(ClipLength(clips, node.m_ClipID) * node.m_Duration) * w;
                weightSum += w;
            }
            ++leafIndex;
            continue;
        }
        const uint32_t children = std::min(node.m_ChildCount, scratch.m_Count);
        if (children == 0)
            continue;
        if (node.m_BlendType == kDirect)
        {
            if (haveParameters && !node.m_BlendDirectData.IsNull() && node.m_BlendDirectData->m_ChildCount >= children)
                GetDirectBlendWeights(*node.m_BlendDirectData, *input.m_ValuesConstant, *input.m_Values, childWeights);
            else
                std::fill_n(childWeights, children, 0.0f);
        }
        else if (haveParameters)
        {
            float x = 0.0f;
            float y = 0.0f;
            // A 2D node needs both parameters, a 1D node only the first.
            const bool haveX = ReadBlendParameter(*input.m_ValuesConstant, *input.m_Values, node.m_BlendEventID, x);
            const bool two = node.m_BlendType != kSimple1D;
            const bool haveY =
                two && ReadBlendParameter(*input.m_ValuesConstant, *input.m_Values, node.m_BlendEventYID, y);
            // Blend data for more children than the scratch holds is not evaluated.
            if (haveX && (!two || haveY) && BlendDataChildCount(node) <= scratch.m_Count)
                ComputeBlendNodeChildWeights(node, scratch, childWeights, x, y);
        }
        for (uint32_t k = 0; k < children; ++k)
        {
            const uint32_t child = node.m_ChildIndices[k];
            // Children must come after their parent in the list. That makes a node's weight final
            // before it is visited and rules out cycles; other indices are ignored.
            if (child > i && child < nodeCount)
                scratch.m_NodeWeights[child] = childWeights[k] * w;
        }
    }
    // Turns the weighted sum into an average when the listed weights stay below 1: lengths 2 and 1
    // at weights 0.5 and 0.25 sum to 1.25, and 1.25 / 0.75 is about 1.67. With no weight at all
    // the duration is 1, as for an empty tree.
    if (weightSum == 0.0f)
        output.m_Duration = 1.0f;
    else if (weightSum < 1.0f)
        output.m_Duration /= weightSum;
}
} // namespace kinetra
