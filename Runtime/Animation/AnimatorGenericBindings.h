#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimatorAvatarBinding.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Core/Interfaces/IAnimationBinding.h"

class Transform;
struct AnimationSetBindings;
struct ControllerBindings;
namespace kinetra
{
struct AvatarConstant;
struct ControllerConstant;
struct ValueArray;
} // namespace kinetra

// An animator's controller values bound to its objects: the transforms whose channels it animates, the
// properties its float and object-reference curves drive, and the value layout with its defaults. One block
// from the animator's allocator; the arrays follow the header. A target destroyed while bound becomes null.
struct AnimatorGenericBindings
{
    // Kept transform bindings (0 for an optimised hierarchy): type 1 position, 2 rotation, 3 scale, 4 Euler
    // rotation, target object the transform or null.
    uint64_t transformBindingCount = 0;
    BoundCurve* transformBindings = nullptr;
    // One per float and object-reference binding of the set bindings; type 0 when unbound.
    uint64_t floatBindingCount = 0;
    BoundCurve* floatBindings = nullptr;
    uint64_t objectReferenceBindingCount = 0;
    BoundCurve* objectReferenceBindings = nullptr;
    // Optimised hierarchy: per exposed transform, 1 when a scale curve moves its node or an ancestor.
    uint64_t exposedScaleFlagCount = 0;
    uint8_t* exposedScaleFlags = nullptr;
    // 3 when a transform binding found its transform, with 8 when one of those is a scale.
    int32_t boundFlags = 0;
    ControllerBindings* controllerBindings = nullptr;
    // Constant bindings were allowed to go and every one of them went.
    bool constantsDropped = false;
    // Ordinals of the root transform's channels within their kinds, -1 none.
    int32_t rootPosition = -1;
    int32_t rootRotation = -1;
    int32_t rootScale = -1;
};

// For an animator that keeps its hierarchy. With the optimisation allowed, constant transform bindings whose
// transforms already hold their constants are left out. Null when the allocator fails.
AnimatorGenericBindings* BindGenericWithHierarchy(const AnimationSetBindings& set, Transform& root,
                                                  const kinetra::AvatarConstant* avatar,
                                                  const kinetra::ControllerConstant* controller,
                                                  bool allowConstantOptimization,
                                                  kinetra::memory::Allocator& allocator);
// For an optimised hierarchy: properties are found through the avatar's skeleton and the exposed transforms.
AnimatorGenericBindings* BindGenericWithoutHierarchy(const AnimationSetBindings& set, Transform& root,
                                                     const kinetra::AvatarConstant* avatar,
                                                     const kinetra::ControllerConstant* controller,
                                                     const AvatarBinding& exposed, bool allowConstantOptimization,
                                                     kinetra::memory::Allocator& allocator);
// Removes the destroy callbacks, destroys the controller bindings and frees the block; null accepted.
void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, kinetra::memory::Allocator& allocator);

// Local channels of every bound transform but the root, without change notification.
void WriteTransformBindings(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values,
                            const Transform& root);
// The root's channels (position and rotation unless skipped, then scale), its changes then sent at once.
void WriteRootTransformBinding(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values,
                               Transform& root, bool skipPositionAndRotation);
bool HasRootTransformBinding(const AnimatorGenericBindings& bindings, bool scaleOnly);
// Each run of changed bindings on one target costs that target one animation awake.
void WriteFloatBindings(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values);
void WriteObjectReferenceBindings(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values);

// The step of the builders that decides how many constant transform bindings stay.
enum class BindingMode
{
    kHierarchy,
    kAvatar,
};
// The first constant transform binding from which on every one already holds its constant (within 1e-5).
uint64_t FindConstantBindingCut(const AnimationSetBindings& set, const dynamic_array<TransformPathEntry>& entries,
                                const int32_t* entryIndices, const kinetra::AvatarConstant* avatar, BindingMode mode);
