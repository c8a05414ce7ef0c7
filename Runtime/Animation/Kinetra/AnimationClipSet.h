#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipValues.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

class AnimationClip;

// The clips of a controller (or of a graph without one) against one common value layout: per clip which of
// its curves feeds which value, per parameter the float curve that drives it, the layout itself and one
// value mask per layer.
namespace kinetra
{
struct ValueArrayConstant;
struct ValueArrayMask;

struct AnimationClipSetEntry
{
    // Null for a clip that did not resolve.
    const ::AnimationClip* m_Clip = nullptr;
    // Curves of the clip the bindings read (0 for a clip that takes no part).
    int32_t m_CurveCount = 0;
    // Index tables of int16 per value of each kind (null for a kind without values, or a clip that takes no
    // part) and the clip's object-reference mapping.
    ClipValueBinding m_Binding;
};

struct AnimationClipSet
{
    int32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationClipSetEntry* m_Clips = nullptr;
    uint32_t m_ParameterCount = 0;
    // Per controller parameter, the float binding whose curve drives it; -1 none.
    int32_t* m_ParameterBindings = nullptr;
    ValueArrayConstant* m_ValuesConstant = nullptr;
    // One per layer; null until made.
    ValueArrayMask** m_LayerMasks = nullptr;
    // Index of the gravity-weight value within the float group; -1 none.
    int32_t m_GravityWeightIndex = -1;
    bool m_HasRootMotion = false;
};

// Entries zeroed, parameter map all -1, no constant or masks yet. Null when the allocator fails; destroy
// accepts null and frees the masks, every entry's index tables, the entries, the parameter map, the mask
// array, the value-array constant and the record.
AnimationClipSet* AllocateAnimationClipSet(uint32_t clipCount, uint32_t layerCount, uint32_t parameterCount,
                                           memory::Allocator& allocator);
void DestroyAnimationClipSet(AnimationClipSet* set, memory::Allocator& allocator);
} // namespace kinetra
