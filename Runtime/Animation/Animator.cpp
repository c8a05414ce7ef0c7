/*
 * Binds an avatar and a controller's clip set to an object, evaluates the playable tree and writes
 * the values to transforms and properties. Binding is lazy: setters and asset messages only clear,
 * and EnsureBound rebuilds through Rebind in the order avatar, controller, playable. An update has
 * two passes: the prepare pass evaluates into m_Output and then sends the state and move messages,
 * and the write pass copies m_Output to the object. m_Visible, kept current by renderer events,
 * and m_FirstEval in the avatar memory decide what may be skipped.
 */
#include "Runtime/Animation/Animator.h"

#include <type_traits>

#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorAvatarBinding.h"
#include "Runtime/Animation/AnimatorControllerBindings.h"
#include "Runtime/Animation/AnimatorControllerPlayable.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarRootSearch.h"
#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/AvatarEvaluation.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionOffInCallbacks.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr uint32_t kAnimatorBoolMetaFlag = 0x800000;
// Enter, exit and update: what the behaviours hear after each evaluation.
constexpr int32_t kStateMessagesOfEvaluation = 7;
// The next bit after the three in the mask 7, so the move message can be sent apart from the
// evaluation's messages.
constexpr int32_t kStateMoveMessage = 8;
// Renderer events beside the object's own destroy event.
constexpr int32_t kRendererBecameVisible = 0;
constexpr int32_t kRendererBecameInvisible = 1;

// One query shared by all animators. While it is null, AnyRendererVisible answers false.
Animator::RendererVisibilityQuery s_RendererVisible = nullptr;
} // namespace

const TypeRecord* Animator::GetType() const
{
    return &TypeOf::Animator;
}

// CleanupBeforeDestroy may already have done the first two steps; they leave an empty watch list
// and a null playable, so running them again does nothing.
Animator::~Animator()
{
    ReleaseRendererWatches();
    DestroyOwnedPlayable();
    DestroyAvatarDataSet();
}

void Animator::Reset()
{
    DirectorPlayer::Reset();
    m_CullingMode = kCullAlwaysAnimate;
    m_UpdateMode = kUpdateNormal;
    m_ApplyRootMotion = false;
    m_HasTransformHierarchy = true;
}

void Animator::AwakeFromLoad(int32_t awakeMode)
{
    DirectorPlayer::AwakeFromLoad(awakeMode);
    Reinitialize();
}

// The watches have to go as well: each watched renderer's event list holds this animator's address
// and would call into freed memory.
void Animator::CleanupBeforeDestroy()
{
    m_BeingDestroyed = true;
    ClearBindings();
    ReleaseRendererWatches();
    DestroyOwnedPlayable();
    DirectorPlayer::CleanupBeforeDestroy();
}

void Animator::Deactivate(DeactivateOperation operation)
{
    DirectorPlayer::Deactivate(operation);
    ClearBindings();
    ReleaseRendererWatches();
}

// Only drops the old bindings. The next call that needs them rebuilds through EnsureBound, so
// setting avatar and controller in a row binds once.
void Animator::SetAvatar(AvatarReference avatar)
{
    if (avatar.GetInstanceID() == m_Avatar.GetInstanceID())
        return;
    m_Avatar = avatar;
    ClearBindings();
}

void Animator::SetController(PPtr<RuntimeAnimatorController> controller)
{
    if (controller.GetInstanceID() == m_Controller.GetInstanceID())
        return;
    m_Controller = controller;
    ClearBindings();
}

void Animator::Reinitialize()
{
    if ((m_BusyFlags & kBusyWriting) != 0)
        return;
    // Rebind clears too, but only after its check for an active object. Clearing here makes sure
    // an inactive animator loses its old bindings.
    ClearBindings();
    Rebind();
    InitVisibility();
}

// Returns everything to the unbound state. The playable object itself survives, without its
// controller, and is used again by the next CreatePlayable.
void Animator::ClearBindings()
{
    if ((m_BusyFlags & kBusyWriting) != 0)
        return;
    // Waits for evaluation work still under way, which may be using the memory released below.
    SyncFence(m_EvaluationFence);
    DestroyBindings();
    DestroyAvatarDataSet();
    ReleasePlayable();
}

// On an inactive object this does nothing, so callers must check m_AvatarDataSet.bound afterwards.
void Animator::Rebind()
{
    if ((m_BusyFlags & kBusyWriting) != 0)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearBindings();
    // The avatar comes first: BindController needs its constant to find the root and, without a
    // hierarchy, its bindings as well.
    BindAvatar();
    if (!m_AvatarDataSet.bound)
        return;
    BindController();
    CreatePlayable();
}

// Builds what evaluation needs from the controller's clip set. Any early return leaves m_Output
// null, and Prepare and Write take that as nothing to evaluate, although the avatar stays bound.
void Animator::BindController()
{
    const RuntimeAnimatorController* controller = m_Controller.Resolve();
    const AnimationSetBindings* set = controller != nullptr ? controller->GetAnimationSet() : nullptr;
    if (set == nullptr || set->clipSet == nullptr || set->clipSet->m_ValuesConstant == nullptr)
        return;
    AvatarDataSet& data = m_AvatarDataSet;
    Transform& root = GetAvatarRoot();
    const kinetra::ControllerConstant* constant = controller->GetControllerConstant();
    // With a hierarchy, values bind to the transforms below the root; without one, the avatar's
    // own bindings to the exposed transforms are needed as well.
    m_Bindings = m_HasTransformHierarchy
                     ? BindGenericWithHierarchy(*set, root, data.avatarConstant, constant,
                                                m_AllowConstantClipSamplingOptimization, m_BindingAllocator)
                     : BindGenericWithoutHierarchy(*set, root, data.avatarConstant, constant, *data.avatarBindings,
                                                   m_AllowConstantClipSamplingOptimization, m_BindingAllocator);
    if (m_Bindings == nullptr)
        return;
    // The tree evaluates in the clip set's layout; the bindings' values are its leading part, so the bound
    // values' defaults are theirs and the values cut as constants keep the layout's defaults of zero.
    const kinetra::AnimationClipSet& clips = *set->clipSet;
    m_Defaults = kinetra::CreateValueArray(clips.m_ValuesConstant, m_BindingAllocator);
    const kinetra::ValueArray& bound = *m_Bindings->controllerBindings->values;
    // Both counts limit each copy, because the two layouts may differ in length. With 10 floats in
    // the clip set and 7 bound, 0 to 6 are copied and 7 to 9 keep their zero.
    for (uint32_t i = 0; i < bound.m_FloatCount && i < m_Defaults->m_FloatCount; ++i)
        m_Defaults->m_FloatValues[i] = bound.m_FloatValues[i];
    for (uint32_t i = 0; i < bound.m_IntCount && i < m_Defaults->m_IntCount; ++i)
        m_Defaults->m_IntValues[i] = bound.m_IntValues[i];
    for (uint32_t i = 0; i < bound.m_PositionCount && i < m_Defaults->m_PositionCount; ++i)
        m_Defaults->m_PositionValues[i] = bound.m_PositionValues[i];
    for (uint32_t i = 0; i < bound.m_QuaternionCount && i < m_Defaults->m_QuaternionCount; ++i)
        m_Defaults->m_QuaternionValues[i] = bound.m_QuaternionValues[i];
    for (uint32_t i = 0; i < bound.m_ScaleCount && i < m_Defaults->m_ScaleCount; ++i)
        m_Defaults->m_ScaleValues[i] = bound.m_ScaleValues[i];
    m_ClipBindingCount = clips.m_ClipCount;
    // No clips means a null array instead of an allocation of zero bytes, and DestroyBindings
    // tests for exactly that.
    m_ClipBindings = m_ClipBindingCount != 0
                         ? static_cast<AnimationClipBinding*>(m_BindingAllocator.Allocate(
                               sizeof(AnimationClipBinding) * m_ClipBindingCount, alignof(AnimationClipBinding)))
                         : nullptr;
    for (uint32_t i = 0; i < m_ClipBindingCount; ++i)
    {
        // The allocator hands out raw memory, so each element is constructed in place before its
        // fields are set.
        new (&m_ClipBindings[i]) AnimationClipBinding();
        m_ClipBindings[i].clip = clips.m_Clips[i].m_Clip;
        m_ClipBindings[i].values = clips.m_Clips[i].m_Binding;
        m_ClipBindings[i].mappingStride = uint32_t(GetAnimationSetMappingStride());
    }
    AnimationEvaluationConstant evaluation;
    evaluation.values = clips.m_ValuesConstant;
    evaluation.defaultValues = m_Defaults;
    // Made last, so a non-null m_Output means that the defaults and clip bindings it relies on
    // exist.
    m_Output = CreateAnimationNodeState(evaluation, m_BindingAllocator);
}

// Releases in the reverse order of BindController. Every pointer is reset, because Reinitialize
// reaches this twice in a row, once itself and once through Rebind.
void Animator::DestroyBindings()
{
    DestroyAnimationNodeState(m_Output, m_BindingAllocator);
    m_Output = nullptr;
    if (m_ClipBindings != nullptr)
        m_BindingAllocator.Deallocate(m_ClipBindings);
    m_ClipBindings = nullptr;
    m_ClipBindingCount = 0;
    kinetra::DestroyValueArray(m_Defaults, m_BindingAllocator);
    m_Defaults = nullptr;
    DestroyAnimatorGenericBindings(m_Bindings, m_BindingAllocator);
    m_Bindings = nullptr;
}

// Tries again on each call while unbound, so an animator that failed on an inactive object binds
// at the first use after activation.
bool Animator::EnsureBound()
{
    if (!m_AvatarDataSet.bound)
        Rebind();
    return m_AvatarDataSet.bound;
}

void Animator::AddToManager()
{
    // Covers a playable created before the animator joined the manager; CreatePlayable itself
    // starts playing only when the animator has already been added.
    if (m_OwnedPlayable != nullptr && m_GraphHandle.Resolve() == m_OwnedPlayable)
        Play(m_GraphHandle.node, m_GraphHandle.version, nullptr);
}

void Animator::RemoveFromManager()
{
    Stop();
}

// Physics animators prepare in slot 0 and write in slot 1, all others in 3 and 4. ApplyUpdateSlot
// names the prepare slot of the same pair, so the two must change together.
void Animator::GetFrameCallbacks(dynamic_array<FrameCallbackSlot>& callbacks)
{
    const bool fixed = m_UpdateMode == kUpdateAnimatePhysics;
    callbacks.push_back(FrameCallbackSlot{[](GraphEvaluationItems& items) { UpdateBatch(items, true, false, false); },
                                          fixed ? 0u : 3u});
    callbacks.push_back(FrameCallbackSlot{[](GraphEvaluationItems& items) { UpdateBatch(items, false, true, false); },
                                          fixed ? 1u : 4u});
}

void Animator::ApplyUpdateSlot()
{
    // A graph that has started keeps its slot.
    if (m_Graph != nullptr && !m_Graph->IsStarted())
        m_Graph->SetUpdateSlot(m_UpdateMode == kUpdateAnimatePhysics ? 0u : 3u);
}

// Runs one pass over a batch. Evaluation finishes for all animators before the first message goes
// out, so a behaviour that looks at another animator of the batch finds it already evaluated.
void Animator::UpdateBatch(GraphEvaluationItems& items, bool prepare, bool write, bool forced)
{
    if (items.empty())
        return;
    const DirectorFrameData& frame = items[0].graph->GetFrameData();
    // The first item's graph sets the step for the whole batch.
    const float graphDelta = static_cast<float>(frame.time - frame.previousTime);
    if (prepare)
    {
        const TimeManager* time = GetTimeManagerPtr();
        const float unscaledDelta = time != nullptr ? static_cast<float>(time->GetUnscaledDeltaTime()) : 0.0f;
        // Only animators that really evaluated hear messages; those that were disabled, unbound or
        // culled are left out.
        dynamic_array<Animator*> taken(kMemTempAlloc);
        for (GraphEvaluationItem& item : items)
        {
            auto* animator = static_cast<Animator*>(item.player);
            if (animator->Prepare(forced, graphDelta, unscaledDelta))
                taken.push_back(animator);
        }
        // Behaviours may destroy objects; those wait until every animator of the batch heard its messages.
        ImmediateDestructionOffInCallbacks callbacks;
        for (Animator* animator : taken)
            if (animator->m_AvatarDataSet.bound)
                static_cast<void>(animator->SendStateMessages(kStateMessagesOfEvaluation));
        for (Animator* animator : taken)
        {
            // Checked again because a behaviour may have cleared this animator's bindings while
            // the messages were sent.
            if (!animator->m_AvatarDataSet.bound)
                continue;
            animator->ApplyRootMotionStep();
            animator->EndFirstFrame();
        }
    }
    if (write)
        for (GraphEvaluationItem& item : items)
            static_cast<Animator*>(item.player)->Write(forced, graphDelta);
}

// Evaluates into m_Output without touching the object. The result says whether an evaluation took
// place, and callers send messages only then. With forced set, a disabled component evaluates too.
bool Animator::Prepare(bool forced, float graphDelta, float unscaledDelta)
{
    if (!(GetEnabled() || forced) || !EnsureBound() || m_Output == nullptr)
        return false;
    kinetra::AvatarMemory& memory = *m_AvatarDataSet.memory;
    // Culled completely, an animator is left alone unless it still owes an update (after binding or on
    // becoming visible).
    if (!memory.m_FirstEval && !m_Visible && m_CullingMode == kCullCompletely)
        return false;
    // Outside a playing world the graph's step is used even in unscaled mode.
    const bool unscaled = m_UpdateMode == kUpdateUnscaledTime && IsWorldPlaying();
    memory.m_SkeletonPoseOutputReady = false;
    Evaluate(unscaled ? unscaledDelta : graphDelta);
    // A zero step does not pay the owed update off.
    if (!m_Visible && graphDelta != 0.0f)
        memory.m_FirstEval = false;
    return true;
}

// Shows the values of the last evaluation. It does not evaluate, so SetVisible can call it alone
// when m_Output is already current.
void Animator::Write(bool forced, float graphDelta)
{
    // Invisible under culling mode 1 the animator evaluates (its state machines move on) but shows nothing.
    if (!(GetEnabled() || forced) || !EnsureBound() || m_Output == nullptr || !m_Visible)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    WriteValues();
    // Prepare settles the owed update only for an invisible animator, since this method returns
    // early for it. A visible one settles it here, after its values have been shown. WriteValues
    // may run foreign code, hence the new check of bound.
    if (m_AvatarDataSet.bound && graphDelta != 0.0f)
        m_AvatarDataSet.memory->m_FirstEval = false;
}

// Both passes for this animator alone, outside the director's walk and regardless of the enabled
// flag. Callers must make sure that m_OwnedPlayable exists when prepare is true, since it is used
// unchecked.
void Animator::UpdateImmediately(float deltaTime, bool prepare)
{
    if (prepare)
    {
        // A frame of its own, so the owned playable is prepared for this step without changing the
        // graph's clock.
        DirectorFrameData frame;
        frame.time = deltaTime;
        frame.frameCounter = 1;
        m_OwnedPlayable->PrepareFrame(frame);
        const TimeManager* time = GetTimeManagerPtr();
        if (Prepare(true, deltaTime, time != nullptr ? static_cast<float>(time->GetUnscaledDeltaTime()) : 0.0f))
        {
            ImmediateDestructionOffInCallbacks callbacks;
            static_cast<void>(SendStateMessages(kStateMessagesOfEvaluation));
        }
        if (m_AvatarDataSet.bound)
        {
            ApplyRootMotionStep();
            EndFirstFrame();
        }
    }
    // The messages above may have cleared the bindings. Stopping here keeps Write, which calls
    // EnsureBound, from rebinding and showing values that were never evaluated.
    if (!m_AvatarDataSet.bound)
        return;
    Write(true, deltaTime);
}

// Works on a disabled component, because UpdateImmediately forces both passes, but not on an
// inactive object.
void Animator::ManualUpdate(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (!EnsureBound() || m_Output == nullptr || m_OwnedPlayable == nullptr)
        return;
    UpdateImmediately(deltaTime, true);
}

// Sends the move notifications: first to the object's own handler if it has one, then to the state
// behaviours.
void Animator::ApplyRootMotionStep()
{
    if ((m_BusyFlags & kBusyRootMotion) != 0)
        return;
    // A move handler that calls ManualUpdate would get here again; the flag ends that recursion at
    // the first level.
    m_BusyFlags |= kBusyRootMotion;
    GameObject& gameObject = GetGameObject();
    if (gameObject.WillHandleMessage(kOnAnimatorMove))
        gameObject.SendMessageAny(kOnAnimatorMove, MessageData());
    {
        ImmediateDestructionOffInCallbacks callbacks;
        static_cast<void>(SendStateMessages(kStateMoveMessage));
    }
    m_BusyFlags &= ~uint32_t(kBusyRootMotion);
}

void Animator::EndFirstFrame()
{
    if (!m_AvatarDataSet.bound)
        return;
    for (AnimatorControllerPlayable* playable : CollectControllerPlayables())
        playable->EndFirstFrame();
}

// The result is true if any playable's own SendStateMessages returned true. Without behaviours the
// walk is skipped altogether.
bool Animator::SendStateMessages(int32_t mask)
{
    if (!m_GraphHandle.IsValid() || !m_HasBehaviours)
        return false;
    // A behaviour that changes the animator changes its list; the walk keeps to the playables it started with.
    dynamic_array<AnimatorControllerPlayable*> playables(kMemTempAlloc);
    for (AnimatorControllerPlayable* playable : CollectControllerPlayables())
        playables.push_back(playable);
    bool any = false;
    for (AnimatorControllerPlayable* playable : playables)
    {
        // A behaviour that swapped the controller or avatar has cleared the bindings, so the
        // remaining playables are no longer told.
        if (!m_AvatarDataSet.bound)
            break;
        any |= playable->SendStateMessages(mask);
    }
    return any;
}

// ---- Visibility culling ---------------------------------------------------------------------------------------

void Animator::SetRendererVisibilityQuery(RendererVisibilityQuery query)
{
    s_RendererVisible = query;
}

// Rebuilds the watch list and sets m_Visible directly, without the catch-up update that SetVisible
// makes.
void Animator::InitVisibility()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Old watches go first; otherwise a second call would register the same renderers twice.
    ReleaseRendererWatches();
    // This mode never depends on renderers, so none are watched and m_Visible stays true.
    if (m_CullingMode == kCullAlwaysAnimate)
    {
        m_Visible = true;
        return;
    }
    CollectRenderers(*gameObject->QueryTransform());
    m_Visible = AnyRendererVisible();
}

void Animator::ReleaseRendererWatches()
{
    // Renderers are kept by identifier, so one that no longer resolves is simply passed over.
    for (int32_t id : m_WatchedRenderers)
        if (Object* renderer = ResolvePPtrOfType(id, &TypeOf::Renderer))
            ObjectEventList::RemoveEvent(renderer->GetEventList(), &OnRendererEvent, this);
    m_WatchedRenderers.clear();
}

// Walks the whole hierarchy depth first, starting with the given transform, and takes the renderer
// its query returns from each object.
void Animator::CollectRenderers(Transform& transform)
{
    if (Vanto::Component* renderer = transform.GetGameObject().QueryComponentByType(&TypeOf::Renderer))
    {
        m_WatchedRenderers.push_back(renderer->GetInstanceID());
        ObjectEventList::AddEvent(renderer->GetEventList(), &OnRendererEvent, this);
    }
    for (Transform* child : transform.GetChildren())
        CollectRenderers(*child);
}

// False also when nothing is watched, so under a culling mode an animator without renderers counts
// as invisible.
bool Animator::AnyRendererVisible() const
{
    if (s_RendererVisible == nullptr)
        return false;
    for (int32_t id : m_WatchedRenderers)
    {
        const auto* renderer = static_cast<const Vanto::Component*>(ResolvePPtrOfType(id, &TypeOf::Renderer));
        if (renderer != nullptr && s_RendererVisible(*renderer))
            return true;
    }
    return false;
}

// One visible renderer is enough to be visible, but one turning invisible proves nothing about the
// others, so those are asked again.
void Animator::OnRendererEvent(void* userData, Object* sender, int32_t event)
{
    Animator& animator = *static_cast<Animator*>(userData);
    if (event == kRendererBecameVisible)
        animator.SetVisible(true);
    else if (event == kRendererBecameInvisible)
        animator.SetVisible(animator.AnyRendererVisible());
    else if (event == kObjectEventDestroy)
    {
        // The dying renderer leaves the list before the others are asked, so it can't count as
        // visible. The last entry fills its place, as order does not matter here.
        dynamic_array<int32_t>& watched = animator.m_WatchedRenderers;
        for (size_t i = 0; i < watched.size(); ++i)
            if (watched[i] == sender->GetInstanceID())
            {
                watched[i] = watched.back();
                watched.pop_back();
                break;
            }
        animator.SetVisible(animator.AnyRendererVisible());
    }
}

// Catches up at once when the animator comes into view, so it does not show an old pose until the
// next regular update.
void Animator::SetVisible(bool visible)
{
    // Has to be worked out before m_Visible is overwritten on the next line.
    const bool becameVisible = visible && !m_Visible;
    m_Visible = visible;
    if (!IsWorldPlaying() || !becameVisible)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // m_Visible is already set at this point, so leaving here only skips the catch-up and regular
    // updates carry on from the new state.
    if (delta == 0.0f || m_Graph == nullptr || !EnsureBound())
        return;
    kinetra::AvatarMemory& memory = *m_AvatarDataSet.memory;
    // Read before m_FirstEval is set below. A completely culled animator has stood still and must
    // evaluate; in the other culling mode it kept evaluating, so writing is enough unless an
    // update is still owed.
    const bool evaluate = m_CullingMode == kCullCompletely || memory.m_FirstEval;
    memory.m_FirstEval = true;
    if (m_OwnedPlayable == nullptr || m_Output == nullptr)
        return;
    DirectorFrameData& frame = m_Graph->GetFrameData();
    // Moves the graph's clock by one step: at time 10 with a delta of 0.02, previousTime becomes
    // 10 and time 10.02.
    frame.previousTime = frame.time;
    frame.time += delta;
    UpdateImmediately(delta, evaluate);
}

// Runs the playable tree once and leaves the result in m_Output. Without a playable or clip set it
// returns early and m_Output keeps its previous values.
void Animator::Evaluate(float deltaTime)
{
    auto* playable = static_cast<AnimationPlayable*>(m_GraphHandle.Resolve());
    if (playable == nullptr)
        return;
    m_AvatarDataSet.input->m_DeltaTime = deltaTime;
    m_AvatarDataSet.input->m_LinearVelocityBlending = m_LinearVelocityBlending;
    AnimationBindingSet bindings;
    const RuntimeAnimatorController* controller = m_Controller.Resolve();
    const AnimationSetBindings* set = controller != nullptr ? controller->GetAnimationSet() : nullptr;
    if (set == nullptr || set->clipSet == nullptr)
        return;
    bindings.constant.values = set->clipSet->m_ValuesConstant;
    bindings.constant.defaultValues = m_Defaults;
    bindings.clips = m_ClipBindings;
    bindings.clipCount = m_ClipBindingCount;
    // Clips the state machines gave the tree since the last evaluation get their memory first.
    if (!playable->IsMemoryAllocated() || playable->IsMemoryAllocationNeeded())
    {
        AllocateTreeMemory(playable, bindings);
        playable->SetMemoryAllocationNeeded(false);
    }
    // Reset before every pass, so the tree starts from a cleared output and not from the last
    // frame's result.
    ResetAnimationOutput(*m_Output);
    playable->ProcessAnimation(bindings.constant, AnimationEvaluationInput(), *m_Output);
}

void Animator::WriteValues()
{
    // Writing can cause callbacks into this animator. While the flag is set, ClearBindings, Rebind
    // and Reinitialize return at once, so the bindings and values used below stay allocated.
    m_BusyFlags |= kBusyWriting;
    kinetra::ValueArray& values = *m_Output->values;
    if (m_HasTransformHierarchy)
        WriteTransformBindings(*m_Bindings, values, *GetGameObject().QueryTransform());
    WriteFloatBindings(*m_Bindings, values);
    WriteObjectReferenceBindings(*m_Bindings, values);
    m_BusyFlags &= ~uint32_t(kBusyWriting);
}

const kinetra::AvatarConstant* Animator::GetBoundAvatarConstant()
{
    if (!m_AvatarDataSet.bound)
        Rebind();
    return m_AvatarDataSet.avatarConstant;
}

// Finds the transform the avatar's skeleton hangs from. Without a skeleton, or when the search
// finds no match, the animator's own transform is used.
Transform& Animator::GetAvatarRoot() const
{
    Transform& own = *GetGameObject().QueryTransform();
    const kinetra::AvatarConstant* avatar = m_AvatarDataSet.avatarConstant;
    if (avatar == nullptr || !avatar->HasSkeleton())
        return own;
    Transform* found = FindAvatarRoot(*avatar->m_AvatarSkeleton, avatar->m_SkeletonNameIDArray.Get(),
                                      avatar->m_SkeletonNameIDCount, own, m_HasTransformHierarchy);
    return found != nullptr ? *found : own;
}

Avatar* Animator::GetAvatarAsset() const
{
    return static_cast<Avatar*>(ResolvePPtrOfType(m_Avatar.GetInstanceID(), &TypeOf::Avatar));
}

void Animator::BindAvatar()
{
    const Avatar* avatar = GetAvatarAsset();
    CreateAvatarDataSet(avatar != nullptr ? avatar->GetAvatarConstant() : nullptr);
}

// Creates the per-animator avatar data. It either ends with bound set or leaves the set unbound; a
// partly built set is destroyed before returning.
void Animator::CreateAvatarDataSet(const kinetra::AvatarConstant* constant)
{
    AvatarDataSet& set = m_AvatarDataSet;
    if (constant == nullptr)
    {
        // Values only, with nothing to say which: nothing to bind to.
        if (!m_HasTransformHierarchy)
            return;
        constant = kinetra::CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, kinetra::xform(),
                                                 m_Allocator);
        if (constant == nullptr)
            return;
        // Remembers that this empty constant was made here and must be freed here, unlike one that
        // comes from an avatar asset.
        set.ownsAvatarConstant = true;
    }
    // Stored before GetAvatarRoot is called, because that method reads the constant from the data
    // set.
    set.avatarConstant = constant;
    Transform& root = GetAvatarRoot();
    set.memory = kinetra::CreateAvatarMemory(m_Allocator);
    set.input = kinetra::CreateAvatarInput(m_Allocator);
    set.output = kinetra::CreateAvatarOutput(*constant, m_Allocator);
    set.workspace = kinetra::CreateAvatarWorkspace(*constant, m_HasTransformHierarchy, m_Allocator);
    set.avatarBindings = m_HasTransformHierarchy ? BindAvatarToHierarchy(root, constant, m_Allocator)
                                                 : BindAvatarToExposedTransforms(root, constant, m_Allocator);
    if (set.memory == nullptr || set.input == nullptr || set.output == nullptr || set.workspace == nullptr ||
        set.avatarBindings == nullptr)
    {
        DestroyAvatarDataSet();
        return;
    }
    set.input->m_LinearVelocityBlending = m_LinearVelocityBlending;
    // The root the avatar moves is the animator's own transform, wherever the rig sits below it.
    set.bound = true;
    // Fills the avatar's root for the first time. It needs bound to be true already, since
    // OnTransformChanged ignores calls on an unbound animator.
    OnTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// Keeps the avatar's root in step with the object's transform, copying only the parts named in
// flags.
void Animator::OnTransformChanged(int32_t flags)
{
    if (!m_AvatarDataSet.bound)
        return;
    const Transform& own = *GetGameObject().QueryTransform();
    kinetra::xform& root = m_AvatarDataSet.memory->m_AvatarX;
    if ((flags & (kPositionChanged | kRotationChanged)) != 0)
    {
        Vector3f position;
        Quaternionf rotation;
        own.GetPositionAndRotation(position, rotation);
        if ((flags & kPositionChanged) != 0)
            root.t = kinetra::float3{position.x, position.y, position.z};
        if ((flags & kRotationChanged) != 0)
            root.q = kinetra::float4{rotation.x, rotation.y, rotation.z, rotation.w};
    }
    if ((flags & kScaleChanged) != 0)
    {
        const Vector3f scale = own.GetLossyScale();
        root.s = kinetra::float3{scale.x, scale.y, scale.z};
    }
}

// Connects the controller to the owned playable, which is created once and then used again for
// each binding.
void Animator::CreatePlayable()
{
    RuntimeAnimatorController* controller = m_Controller.Resolve();
    if (controller == nullptr)
        return;
    if (m_OwnedPlayable == nullptr)
        m_OwnedPlayable = VANTO_NEW(AnimatorControllerPlayable, kMemAnimation)();
    m_OwnedPlayable->SetController(controller);
    // Compared before the handle is replaced on the next line. A playable that is already
    // connected is not played again unless there is no graph.
    const bool newGraph = m_GraphHandle.Resolve() != m_OwnedPlayable;
    m_GraphHandle = m_OwnedPlayable->GetHandle();
    m_HasBehaviours = m_OwnedPlayable->SetupStateMachineBehaviours(this);
    if (IsAddedToManager() && (newGraph || m_Graph == nullptr))
        Play(m_GraphHandle.node, m_GraphHandle.version, nullptr);
    // Fills the cached list now, after ReleasePlayable emptied it.
    CollectControllerPlayables();
}

// Takes controller and behaviours away but leaves the playable and its handle in place for the
// next binding.
void Animator::ReleasePlayable()
{
    m_HasBehaviours = false;
    if (m_OwnedPlayable != nullptr)
    {
        m_OwnedPlayable->ReleaseStateMachineBehaviours();
        m_OwnedPlayable->SetController(nullptr);
    }
    // CollectControllerPlayables searches only while this list is empty, so it must be emptied
    // whenever the bindings go.
    m_ControllerPlayables.clear_dealloc();
}

void Animator::DestroyOwnedPlayable()
{
    ReleasePlayable();
    if (m_OwnedPlayable == nullptr)
        return;
    if (m_GraphHandle.Resolve() == m_OwnedPlayable)
    {
        // The director lets go of the graph before its next walk; the playable goes now.
        Stop();
        // Cleared before the playable is deleted, so no later call resolves the handle to it.
        m_GraphHandle = PlayableHandle();
    }
    m_OwnedPlayable->OnDestroy();
    VantoDelete(m_OwnedPlayable, kMemAnimation);
    m_OwnedPlayable = nullptr;
}

// Returns the cached list and searches the tree only when it is empty. The reference is to the
// member itself, so code that may clear the bindings during a walk has to copy it first, as
// SendStateMessages does.
const dynamic_array<AnimatorControllerPlayable*>& Animator::CollectControllerPlayables()
{
    auto* playable = static_cast<AnimationPlayable*>(m_GraphHandle.Resolve());
    if (playable != nullptr && m_ControllerPlayables.empty())
    {
        dynamic_array<AnimationPlayable*> found(kMemTempAlloc);
        playable->CollectControllerPlayables(found);
        for (AnimationPlayable* controller : found)
            m_ControllerPlayables.push_back(static_cast<AnimatorControllerPlayable*>(controller));
    }
    return m_ControllerPlayables;
}

// The cast keeps the bits, so hashes above 0x7FFFFFFF come out negative: 0xFFFFFFFF becomes -1.
// Converting back to uint32_t gives the same id again.
int32_t Animator::StringToHash(const char* name)
{
    return static_cast<int32_t>(CRC32OfText(name));
}

// Applies to every controller playable and combines their result codes with a bitwise or, so a bit
// set by one of them stays in the answer.
int32_t Animator::SetTriggerValue(uint32_t id, bool value)
{
    EnsureBound();
    if (!m_GraphHandle.IsValid())
        return kNoGraphBound;
    int32_t result = 0;
    for (AnimatorControllerPlayable* playable : CollectControllerPlayables())
        result |= value ? playable->SetTrigger(id) : playable->ResetTrigger(id);
    return result;
}

int32_t Animator::SetTrigger(uint32_t id)
{
    return SetTriggerValue(id, true);
}

int32_t Animator::ResetTrigger(uint32_t id)
{
    return SetTriggerValue(id, false);
}

// Only the first controller playable is asked. Without one, the default info is returned.
AnimatorStateInfo Animator::GetStateInfo(int32_t layer)
{
    AnimatorStateInfo info;
    EnsureBound();
    if (!m_GraphHandle.IsValid())
        return info;
    const dynamic_array<AnimatorControllerPlayable*>& playables = CollectControllerPlayables();
    // A failed query may have filled in part of the info, so it is replaced by a fresh one.
    if (!playables.empty() && !playables[0]->GetStateInfo(layer, 0, info))
        info = AnimatorStateInfo();
    return info;
}

// Does nothing without a controller; otherwise the request goes to every controller playable.
void Animator::PlayState(uint32_t stateHash, int32_t layer, float normalizedTime)
{
    EnsureBound();
    if (m_Controller.GetInstanceID() == 0 || m_OwnedPlayable == nullptr)
        return;
    for (AnimatorControllerPlayable* playable : CollectControllerPlayables())
        playable->Play(layer, stateHash, normalizedTime);
}

void Animator::DestroyAvatarDataSet()
{
    AvatarDataSet& set = m_AvatarDataSet;
    DestroyAvatarBinding(set.avatarBindings, m_Allocator);
    kinetra::DestroyAvatarWorkspace(set.workspace, m_Allocator);
    kinetra::DestroyAvatarOutput(set.output, m_Allocator);
    kinetra::DestroyAvatarInput(set.input, m_Allocator);
    kinetra::DestroyAvatarMemory(set.memory, m_Allocator);
    // The constant goes last, since the parts above were created from it. An avatar asset's
    // constant belongs to the asset and is not freed, so the const_cast only touches memory made
    // here.
    if (set.ownsAvatarConstant)
        kinetra::DestroyAvatarConstant(const_cast<kinetra::AvatarConstant*>(set.avatarConstant), m_Allocator);
    // Also clears bound, which makes the next EnsureBound build everything again.
    set = AvatarDataSet();
}

// One function for all transfer kinds. The order of the calls is the stored layout, so moving or
// inserting a field changes the format.
template <class TransferFunction> void Animator::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    DirectorPlayer::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    // The remapper only cares about references, and the two above are the last ones.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kAnimatorBoolMetaFlag);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kAnimatorBoolMetaFlag);
    // Animators of version 2 and older said "animate physics" with a bool of their own.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Replaces the update mode transferred above: a stored true becomes kUpdateAnimatePhysics,
        // and false or a missing flag becomes kUpdateNormal.
        if (transfer.IsVersionAtMost(2))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            m_UpdateMode = animatePhysics ? kUpdateAnimatePhysics : kUpdateNormal;
        }
    }
    // Pads the bools before it, so the next group starts on an aligned offset; the same is done at
    // the end.
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kAnimatorBoolMetaFlag);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization",
                      kAnimatorBoolMetaFlag);
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Animator);

namespace
{
void FollowTransformChange(Object* receiver, int, const MessageData& data)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

// Changed or deleted assets leave the bindings pointing at old data. They are only dropped here;
// the next use binds again.
void ClearBindingsOnAssetChange(Object* receiver, int, const MessageData&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

// A new renderer can change visibility, so the whole hierarchy is collected again. Other
// components are ignored.
void WatchAddedRenderer(Object* receiver, int, const MessageData& data)
{
    const auto* added = data.GetData<Object*>();
    if (added != nullptr && added->IsDerivedFrom(&TypeOf::Renderer))
        static_cast<Animator*>(receiver)->InitVisibility();
}
} // namespace

void Animator::InitializeClass()
{
    // The callbacks are registered for the type, and each gets the animator concerned as its
    // receiver. The transform callback reads its data as an int, which is why it is registered
    // with TypeOf::Int.
    MessageHandler& handler = GetMessageHandler();
    for (MessageIdentifier* message :
         {&kOnDidModifyAnimatorController, &kOnDidModifyMotion, &kOnDidDeleteMotion, &kOnDidModifyAvatar})
        handler.RegisterMessageCallback(&TypeOf::Animator, *message, &ClearBindingsOnAssetChange, nullptr);
    handler.RegisterMessageCallback(&TypeOf::Animator, kOnDidAddComponent, &WatchAddedRenderer, nullptr);
    handler.RegisterMessageCallback(&TypeOf::Animator, kOnTransformChanged, &FollowTransformChange, &TypeOf::Int);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Animator, Animator, &Animator::InitializeClass, nullptr);
