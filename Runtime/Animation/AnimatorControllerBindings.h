#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

namespace kinetra
{
struct AnimationClipSet;
struct AvatarConstant;
struct ControllerConstant;
struct SkeletonNodeBinding;
struct ValueArray;
struct ValueArrayConstant;
} // namespace kinetra

// The values an animator's controller evaluates: the layout (the first entries of its set bindings' layout),
// one store of them filled with the defaults, where each avatar node's channels lie in it, and which layers
// can move the root.
struct ControllerBindings
{
    kinetra::ValueArrayConstant* valueConstant = nullptr;
    kinetra::ValueArray* values = nullptr;
    // One row per avatar skeleton node, all -1 until the generic bindings assign them; null without nodes.
    kinetra::SkeletonNodeBinding* nodeBindings = nullptr;
    // One byte per controller layer; null without a controller.
    uint8_t* layerRootFlags = nullptr;
    const kinetra::AvatarConstant* avatar = nullptr;
    const kinetra::ControllerConstant* controller = nullptr;
    const kinetra::AnimationClipSet* clipSet = nullptr;
};

// `valueCount` entries of `layout`. A layer can move the root when its skeleton mask weighs the root node
// above 0; a layer whose mask does not name the root (or that has none) can when it is layer 0 or when one
// of the clips it can play has motion curves. Null when the allocator fails.
ControllerBindings* CreateControllerBindings(const kinetra::ControllerConstant* controller,
                                             const kinetra::AnimationClipSet* clipSet,
                                             const kinetra::ValueArrayConstant& layout, uint32_t valueCount,
                                             const kinetra::AvatarConstant* avatar,
                                             kinetra::memory::Allocator& allocator);
// Null accepted.
void DestroyControllerBindings(ControllerBindings* bindings, kinetra::memory::Allocator& allocator);
