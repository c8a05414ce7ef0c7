#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Core/Interfaces/IAnimationBinding.h"

class AnimationClip;
namespace kinetra
{
struct ControllerConstant;
}

// A transform channel of the common layout: the transform's path hash and which of its channels.
struct AnimationTransformBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
};

// The one value layout all clips of a controller (or of a graph) evaluate into: the distinct bindings of
// every clip, sorted and split by kind; the transform channels that no clip animates kept once as
// default values after the animated ones; per clip its curve tables (in the clip set). Built once per
// controller asset or graph; it refers to the clips without owning them.
struct AnimationSetBindings
{
    uint64_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint64_t objectReferenceBindingCount = 0;
    GenericBinding* objectReferenceBindings = nullptr;
    // The leading transform bindings whose values vary between or within clips.
    uint64_t animatedTransformCount = 0;
    uint64_t transformBindingCount = 0;
    AnimationTransformBinding* transformBindings = nullptr;
    // The constant values (3 or 4 each) of the transform bindings after the animated ones, in their order.
    uint64_t defaultValueCount = 0;
    float* defaultValues = nullptr;
    kinetra::AnimationClipSet* clipSet = nullptr;
};

// Bytes between the entries of a clip's object-reference mapping, as the clip set's tables point at it.
size_t GetAnimationSetMappingStride();

// The bindings of the clips (null entries take no part) for `layerCount` layers, without layer masks; the
// parameter map filled when `parameters` is given. Null when the allocator fails.
AnimationSetBindings* BuildAnimationSetBindings(AnimationClip* const* clips, size_t clipCount, uint32_t layerCount,
                                                const kinetra::ValueArrayConstant* parameters,
                                                kinetra::memory::Allocator& allocator);
// Resolves the clips by instance identifier (a missing one becomes null), builds, and gives each layer of
// the controller its value mask from its skeleton mask (every value without one).
AnimationSetBindings* CreateAnimationSetBindings(const kinetra::ControllerConstant* controller,
                                                 const int32_t* clipInstanceIDs, size_t clipCount,
                                                 kinetra::memory::Allocator& allocator);
// Null accepted.
void ReleaseAnimationSetBindings(AnimationSetBindings* bindings, kinetra::memory::Allocator& allocator);
