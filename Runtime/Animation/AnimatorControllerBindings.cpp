/*
 * Builds and tears down the data an animator's controller is evaluated with. Creation runs in
 * steps, and a failed allocation after the first sets a flag instead of returning, so that one
 * exit hands the half-built object to DestroyControllerBindings. For this the members start null
 * and stay null until their step has run. The avatar, controller and clip set are borrowed:
 * destruction does not free them, so they must outlive any use of the bindings. The per-layer root
 * flags come last, from the layer's skeleton mask first and from the clips its states play where
 * the mask does not settle it.
 */
#include "Runtime/Animation/AnimatorControllerBindings.h"

#include <new>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/ClipRootMotion.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Animation/Kinetra/StateMachineWorkspace.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

namespace
{
// Whether any leaf of any tree the layer's states play has a clip with motion curves.
bool LayerPlaysMotionCurves(const kinetra::ControllerConstant& controller, const kinetra::LayerConstant& layer,
                            const kinetra::AnimationClipSet* clipSet)
{
    if (layer.m_StateMachineIndex >= controller.m_StateMachineCount || clipSet == nullptr)
        return false;
    const kinetra::StateMachineConstant& machine = *controller.m_StateMachineArray[layer.m_StateMachineIndex];
    for (uint32_t s = 0; s < machine.m_StateCount; ++s)
    {
        // The tree is picked by the layer's own motion set, so two layers sharing one state
        // machine are each judged by their own clips. A null tree ends the inner loop at once.
        const kinetra::BlendTreeConstant* tree =
            kinetra::GetStateBlendTree(*machine.m_StateConstantArray[s], layer.m_StateMachineMotionSetIndex);
        for (uint32_t n = 0; tree != nullptr && n < tree->m_NodeCount; ++n)
        {
            const uint32_t clip = tree->m_NodeArray[n]->m_ClipID;
            // The clip ID indexes the clip set, so it must be below the clip count before it is
            // used. Nodes marked as having no clip are passed over.
            if (clip == kinetra::kNoClip || clip >= clipSet->m_ClipCount)
                continue;
            const AnimationClip* asset = clipSet->m_Clips[clip].m_Clip;
            const kinetra::ClipMuscleConstant* muscle = asset != nullptr ? asset->GetMuscleClip() : nullptr;
            if (muscle != nullptr && kinetra::HasMotionCurves(*muscle))
                return true;
        }
    }
    return false;
}

uint8_t LayerRootFlag(const kinetra::ControllerConstant& controller, uint32_t index, uint32_t rootID,
                      const kinetra::AnimationClipSet* clipSet)
{
    const kinetra::LayerConstant& layer = *controller.m_LayerArray[index];
    const kinetra::SkeletonMask* mask = layer.m_SkeletonMask.Get();
    for (uint32_t i = 0; mask != nullptr && i < mask->m_Count; ++i)
    {
        if (mask->m_Data[i].m_PathHash != rootID)
            continue;
        if (mask->m_Data[i].m_Weight > 0.0f)
            return 1;
        return LayerPlaysMotionCurves(controller, layer, clipSet) ? 1 : 0;
    }
    if (index == 0)
        return 1;
    return LayerPlaysMotionCurves(controller, layer, clipSet) ? 1 : 0;
}
} // namespace

ControllerBindings* CreateControllerBindings(const kinetra::ControllerConstant* controller,
                                             const kinetra::AnimationClipSet* clipSet,
                                             const kinetra::ValueArrayConstant& layout, uint32_t valueCount,
                                             const kinetra::AvatarConstant* avatar,
                                             kinetra::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ControllerBindings), alignof(ControllerBindings));
    if (memory == nullptr)
        return nullptr;
    // The constructor sets the pointers to null, which lets DestroyControllerBindings tell built
    // members from those not reached.
    ControllerBindings* bindings = new (memory) ControllerBindings();
    bindings->avatar = avatar;
    bindings->controller = controller;
    bindings->clipSet = clipSet;
    bool failed = false;

    const uint32_t nodeCount = avatar != nullptr && avatar->HasSkeleton() ? avatar->m_AvatarSkeleton->m_Count : 0;
    if (nodeCount != 0)
    {
        bindings->nodeBindings = static_cast<kinetra::SkeletonNodeBinding*>(allocator.Allocate(
            sizeof(kinetra::SkeletonNodeBinding) * nodeCount, alignof(kinetra::SkeletonNodeBinding)));
        // Recorded rather than returned: the loop below is skipped and the shared exit frees what
        // exists.
        failed |= bindings->nodeBindings == nullptr;
        for (uint32_t i = 0; !failed && i < nodeCount; ++i)
            new (bindings->nodeBindings + i) kinetra::SkeletonNodeBinding();
    }
    bindings->valueConstant = kinetra::CopyValueArrayConstant(layout, valueCount, allocator);
    bindings->values = kinetra::CreateValueArray(bindings->valueConstant, allocator);
    failed |= bindings->valueConstant == nullptr || bindings->values == nullptr;

    if (!failed && controller != nullptr && controller->m_LayerCount != 0)
    {
        // The root is the root-motion node when the avatar names one, else the animator's own transform.
        const bool rootNode = avatar != nullptr && avatar->m_RootMotionBoneIndex != -1 && avatar->HasSkeleton();
        // The index is compared with -1 alone, so another value must be a valid position in the
        // skeleton's ID array.
        const uint32_t rootID = rootNode ? avatar->m_AvatarSkeleton->m_ID[avatar->m_RootMotionBoneIndex] : 0;
        bindings->layerRootFlags = static_cast<uint8_t*>(allocator.Allocate(controller->m_LayerCount, 1));
        failed |= bindings->layerRootFlags == nullptr;
        for (uint32_t i = 0; !failed && i < controller->m_LayerCount; ++i)
            bindings->layerRootFlags[i] = LayerRootFlag(*controller, i, rootID, clipSet);
    }
    if (failed)
    {
        // Frees the members built so far as well as the bindings object itself.
        DestroyControllerBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

void DestroyControllerBindings(ControllerBindings* bindings, kinetra::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    kinetra::DestroyValueArray(bindings->values, allocator);
    if (bindings->valueConstant != nullptr)
        kinetra::DestroyValueArrayConstant(bindings->valueConstant, allocator);
    if (bindings->nodeBindings != nullptr)
        allocator.Deallocate(bindings->nodeBindings);
    if (bindings->layerRootFlags != nullptr)
        allocator.Deallocate(bindings->layerRootFlags);
    // The object was made with placement new, so its destructor is called by hand before its bytes
    // go back to the allocator.
    bindings->~ControllerBindings();
    allocator.Deallocate(bindings);
}
