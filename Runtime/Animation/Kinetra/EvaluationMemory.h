#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/Xform.h"

class BlobWrite;

// What a running animator carries from one evaluation to the next, beside the shared constants. Every
// array is reached through an offset pointer, so a whole record tree can be written as one position-free
// block (its blob) and used in place wherever the block is copied to a 16-byte aligned address.
namespace kinetra
{
struct ControllerConstant;
struct StateMachineConstant;

// The state of one state machine. Indices of -1 mean none.
struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    // Per motion set: the share of the weight the current (or, in a transition, the weighted) state has.
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_ExitStateIndex = 0;
    int32_t m_TransitionIndex = -1;
    // -1 for the any-state list.
    int32_t m_TransitionSourceStateIndex = -1;
    // Bits of the last state change: 1 a transition, 2 through an entry selector, 4 through an exit one.
    int32_t m_TransitionType = 1;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_CurrentStateSpeedModifier = 0.0f;
    float m_NextStateSpeedModifier = 0.0f;
    float m_ExitStateSpeedModifier = 0.0f;
    float m_TransitionStartTime = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_InDynamicTransition = false;
    bool m_ActiveGotoState = false;
    bool m_FixedTransition = false;
    bool m_CleanAfterTransition = false;
    bool m_ResetPlayableGraph = false;
};

// Parameter values, layer weights and one state-machine memory per state machine of a controller.
struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    // 0 when made, 1 during the first evaluation that advances time, 2 afterwards.
    uint32_t m_FirstEval = 0;
    bool m_InPlayback = false;
};

// The avatar's accumulated root and the feet kept from the previous evaluation.
struct alignas(16) AvatarMemory
{
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot;
    // The pivot lies at left + weight * (right - left).
    float m_PivotWeight = 0.0f;
    bool m_FirstEval = false;
    bool m_SkeletonPoseOutputReady = false;
};

// In its constant's default state, no transition; the auto-weights (zeroed) only for a non-zero motion-set
// count. Null when the allocator fails. Destroy accepts null.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);

// One state-machine memory per state machine (no array for none), the layer weights at their defaults and
// the parameters at the constant's defaults; stage 0, not in playback. Null when the allocator fails (what
// was made is given back). Destroy accepts null.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
// Root and feet at identity, pivot 0 with weight 0.5, first evaluation next. One allocation; destroy
// accepts null.
AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);

// Bytes of the record itself in a blob (what its offsets reach excluded).
size_t GetBlobSize(const AvatarMemory& memory);
size_t GetBlobSize(const ControllerMemory& memory);
size_t GetBlobSize(const StateMachineMemory& memory);
size_t GetBlobSize(const ValueArray& values);

// Writes the record into the writer's block on top of its stack (reserved with GetBlobSize) and, depth
// first, everything its offsets reach, each array appended at its element alignment.
void WriteBlob(const AvatarMemory& memory, ::BlobWrite& writer);
void WriteBlob(const ControllerMemory& memory, ::BlobWrite& writer);
void WriteBlob(const StateMachineMemory& memory, ::BlobWrite& writer);
void WriteBlob(const ValueArray& values, ::BlobWrite& writer);

// The whole record tree copied into one 16-byte aligned block from the allocator, usable in place and
// byte-identical for an unchanged memory. Freed whole with DestroyMemoryBlob; null when the allocator
// fails.
AvatarMemory* CopyMemoryBlob(const AvatarMemory& memory, memory::Allocator& allocator);
ControllerMemory* CopyMemoryBlob(const ControllerMemory& memory, memory::Allocator& allocator);
void DestroyMemoryBlob(void* blob, memory::Allocator& allocator);
// Bytes of the block CopyMemoryBlob makes.
size_t MemoryBlobSize(const AvatarMemory& memory);
size_t MemoryBlobSize(const ControllerMemory& memory);
} // namespace kinetra
