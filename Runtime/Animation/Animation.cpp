/*
 * Plays legacy clips by name on a game object. The first lookup turns the clips into states; a
 * play call then either goes to CrossFadeState, which brings one state in and the others out, or
 * to QueueState, which adds a clone to start later. While the component is in an update list,
 * UpdateAnimation moves the times on, deletes marked states, starts due queue records and samples
 * if needed. Renderer events put the component into that list or take it out. m_States owns the
 * states and m_Queue only points at them, so a state's queue records must go when it does.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/LegacyAnimationUpdate.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kAnimationVersion = 3;
// A weight at or below this counts as none: NoteSampleNeeded asks for no sample, and
// SynchroniseLayer leaves a layer alone when its weights add up to no more.
constexpr float kWeightEpsilon = 1e-4f;
constexpr int32_t kRendererBecameVisible = 0;
constexpr int32_t kRendererBecameInvisible = 1;
Animation::RendererVisibilityQuery s_RendererVisible = nullptr;

const char* NotAttachedMessage()
{
    return "The animation state %s could not be played because it is not attached to the animation component!\n"
           "You have to provide an animation state that is attached to the same animation component.";
}

void ReportNotFound(const char* name, int32_t instanceID)
{
    const auto message =
        Format("The animation state %s could not be played because it couldn't be found!\nPlease attach an "
               "animation clip with the name '%s' or call this function only for existing animations.",
               name, name);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, instanceID, 0, 0);
}

// Higher layers first; within a layer the byte-wise greater name first.
bool ComesBefore(const AnimationState* a, const AnimationState* b)
{
    if (a->GetLayer() != b->GetLayer())
        return a->GetLayer() > b->GetLayer();
    return a->GetName().compare(b->GetName()) > 0;
}
} // namespace

Animation::Animation(MemLabelIdentifier label) : Behaviour(label)
{
    m_UpdateNode.component = this;
}

Animation::~Animation()
{
    // The watched renderers hold this object as user data for OnRendererEvent; a watch left behind
    // would call into freed memory.
    DropRendererWatches();
    ReleaseBindings();
    DeleteStates();
}

const TypeRecord* Animation::GetType() const
{
    return &TypeOf::Animation;
}

void Animation::DeleteStates()
{
    for (AnimationState* state : m_States)
        VantoDelete(state, kMemAnimation);
    m_States.clear();
    m_Queue.clear();
    m_ActiveStateCount = 0;
}

// Also drops the queue records of the state, since ProcessQueue reads the state of each record
// left. Later states move down by one, so a loop over m_States has to visit the same index again.
void Animation::DeleteState(size_t index)
{
    AnimationState* state = m_States[index];
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(), [&](const QueuedPlay& q) { return q.state == state; }),
                  m_Queue.end());
    VantoDelete(state, kMemAnimation);
    m_States.erase(m_States.begin() + std::ptrdiff_t(index));
    m_DirtyFlags |= kSortNeeded;
    m_ActiveStateCount = 0;
}

// Makes the states when a lookup first needs them and returns at once while there are some. Null
// and non-legacy clips are skipped, so m_States can be shorter than m_Animations and the indexes
// need not match.
void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    DeleteStates();
    m_States.reserve(m_Animations.size());
    const double now = GetLegacyAnimationModuleTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference;
        if (clip == nullptr)
            continue;
        if (!clip->IsLegacy())
        {
            const auto message =
                Format("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                       clip->GetName(), GetName());
            ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeWarning, clip->GetInstanceID(), 0, 0);
            continue;
        }
        AnimationState* state = VANTO_NEW(AnimationState, kMemAnimation)();
        // The clip's own wrap mode wins unless it is 0; then the component's is taken.
        state->Init(EngineString(clip->GetName()), clip, clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode, false,
                    now);
        m_States.push_back(state);
    }
    if (m_CullingType == kCullingBasedOnRenderers)
        CollectRenderers();
    m_DirtyFlags |= kRebindNeeded;
    AddToManager();
}

AnimationState* Animation::GetState(const char* name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (std::strcmp(state->GetName().c_str(), name) == 0)
            return state;
    return nullptr;
}

AnimationState* Animation::GetStateByClip(const AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

int32_t Animation::GetStateCount()
{
    BuildAnimationStates();
    return int32_t(m_States.size());
}

// The index follows the current order of m_States, so it may name another state after a sort or a
// deletion. Out of range gives null.
AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    BuildAnimationStates();
    return index >= 0 && size_t(index) < m_States.size() ? m_States[size_t(index)] : nullptr;
}

bool Animation::IsPlaying(const char* name)
{
    BuildAnimationStates();
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        // A clone also answers to the name of its original: while the clone "run - Queued Clone"
        // is enabled, asking for "run" gives true.
        if (state->GetName() == name || (state->HasFlag(AnimationState::kIsClone) && state->GetParentName() == name))
            return true;
    }
    return false;
}

// Does not build the states, so before the first lookup the answer is false.
bool Animation::IsPlayingAny() const
{
    return std::any_of(m_States.begin(), m_States.end(), [](const AnimationState* s) { return s->IsEnabled(); });
}

// Brings the played state to weight 1 and the others to 0, in its own layer or, with the
// kPlayAllLayers bit, in all of them. A fade of 0.001 or less is a cut: weights are set at once
// and the other states stopped. clearQueue also drops the waiting records of those layers;
// ProcessQueue passes false, so the records behind the one it starts stay queued.
void Animation::CrossFadeState(AnimationState& played, int32_t playMode, bool clearQueue, float fadeLength)
{
    const bool instant = fadeLength <= 0.001f;
    const bool allLayers = (playMode & kPlayAllLayers) != 0;
    const double now = GetLegacyAnimationModuleTime();
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != played.GetLayer())
            continue;
        if (state == &played)
        {
            found = true;
            state->SetEnabled(true, now);
            if (instant)
            {
                // A fade begun earlier may still be under way, so its flags are cleared along with
                // setting the weight.
                state->SetWeight(1.0f);
                state->SetFlag(
                    AnimationState::kFading | AnimationState::kStopWhenFaded | AnimationState::kEndFadeStarted, false);
            }
            else
                state->FadeTo(1.0f, fadeLength, false);
            state->SetEndFadeLength(fadeLength);
        }
        else if (instant)
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
        else
            state->FadeTo(0.0f, fadeLength, true);
    }
    if (clearQueue)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* queued = m_Queue[i].state;
            if (!allLayers && queued->GetLayer() != played.GetLayer())
            {
                ++i;
                continue;
            }
            // The record goes now, the clone later: kDestroyPending has UpdateAnimation delete it,
            // so m_States is not changed here while a caller may be walking it. The next record
            // moves into slot i, so i stays.
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            queued->Stop();
            queued->SetFlag(AnimationState::kDestroyPending | AnimationState::kQueuedClone, true);
        }
    }
    if (!found)
    {
        const auto message = Format(NotAttachedMessage(), played.GetName().c_str());
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0, 0);
    }
}

// Queues a clone, so the same clip can wait while its original still plays. The clone joins
// m_States before it is started, because CrossFadeState looks for it there. With playNow it starts
// at once, otherwise when ProcessQueue finds it due.
void Animation::QueueState(AnimationState& played, bool playNow, int32_t playMode, float fadeLength)
{
    if (std::find(m_States.begin(), m_States.end(), &played) == m_States.end())
    {
        const auto message = Format(NotAttachedMessage(), played.GetName().c_str());
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0, 0);
        return;
    }
    AnimationState* clone = VANTO_NEW(AnimationState, kMemAnimation)();
    EngineString name = played.GetName();
    name += " - Queued Clone";
    clone->Init(name, played.GetClip(), played.GetWrapMode(), true, GetLegacyAnimationModuleTime());
    clone->SetParentName(played.GetName());
    clone->SetLayer(played.GetLayer());
    clone->CopyCurves(played.GetCurves());
    // Flags left by the setup would be merged into m_DirtyFlags by NoteSampleNeeded; the sort that
    // a new state needs is asked for directly below.
    clone->ClearDirtyFlags();
    m_States.push_back(clone);
    m_DirtyFlags |= kSortNeeded;
    clone->SetFlag(AnimationState::kQueuedClone, true);
    if (playNow)
        CrossFadeState(*clone, playMode, false, fadeLength);
    else
        m_Queue.push_back(QueuedPlay{playMode, 0, fadeLength, clone});
}

bool Animation::Play(const char* name, int32_t playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportNotFound(name, GetInstanceID());
        return true;
    }
    // Queued play passes mode 0 and no fade: the clone waits until its own layer has nothing left
    // to play, then cuts in.
    if (playMode == kPlayQueued)
        QueueState(*state, false, 0, 0.0f);
    else
        CrossFadeState(*state, playMode, true, 0.0f);
    return true;
}

void Animation::CrossFade(const char* name, float fadeLength, int32_t playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportNotFound(name, GetInstanceID());
        return;
    }
    CrossFadeState(*state, playMode, true, fadeLength);
}

// The default clip must also be in m_Animations, since the states searched are made from that
// list. No default clip gives false without a message.
bool Animation::PlayDefaultAnimation(int32_t playMode)
{
    AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    AnimationState* state = GetStateByClip(clip);
    if (state == nullptr)
    {
        ReportLogMessage("Default clip could not be found in attached animations list.", 0, "", __LINE__, kLogModeLog,
                         GetInstanceID(), 0, 0);
        return false;
    }
    if (playMode == kPlayQueued)
        QueueState(*state, false, 0, 0.0f);
    else
        CrossFadeState(*state, playMode, true, 0.0f);
    return true;
}

// Gives the enabled states of a layer one normalised time and rate, averaged by weight. With clip
// ends 2 and 4, weights 0.5 each, times 1 and speeds 1, the normalised times 0.5 and 0.25 average
// to 0.375, so the times become 0.75 and 1.5. The speeds also become 0.75 and 1.5, which takes
// both states through their clips in step.
void Animation::SynchroniseLayer(int32_t layer)
{
    float weightSum = 0.0f;
    float speedSum = 0.0f;
    float timeSum = 0.0f;
    // A clip that ends at 0 has no normalised time: its state keeps its own.
    const auto synchronised = [layer](const AnimationState& state)
    { return state.IsEnabled() && state.GetLayer() == layer && state.GetClipEnd() > 0.0f; };
    for (const AnimationState* state : m_States)
    {
        if (!synchronised(*state))
            continue;
        const float w = std::max(state->GetWeight(), 0.0f);
        weightSum += w;
        speedSum += w * state->GetSpeed() / state->GetClipEnd();
        timeSum += w * state->GetTime() / state->GetClipEnd();
    }
    if (weightSum <= kWeightEpsilon)
        return;
    for (AnimationState* state : m_States)
        if (synchronised(*state))
            state->SetSynchronised(double(timeSum / weightSum * state->GetClipEnd()),
                                   speedSum / weightSum * state->GetClipEnd());
}

// Starts each record whose fade is at least as long as what is left to play in the layers it waits
// for. With a clip at 1.8 of 2.0, 0.2 is left: a fade of 0.3 starts now, a fade of 0 waits for the
// end. Returns true if one was started, so that the caller samples.
bool Animation::ProcessQueue()
{
    bool sampleNeeded = false;
    constexpr float kUnknown = -1.0f;
    float allLayers = kUnknown;
    float sameLayer = kUnknown;
    int32_t computedLayer = 0;
    for (size_t i = 0; i < m_Queue.size();)
    {
        const QueuedPlay& record = m_Queue[i];
        const int32_t layer = record.state->GetLayer();
        const bool everyLayer = record.playMode == kPlayAllLayers;
        // One pass works out both maxima, and later records reuse them. sameLayer holds only for
        // computedLayer, so a record that waits for another layer triggers a new pass.
        if ((everyLayer && allLayers == kUnknown) || (!everyLayer && (sameLayer == kUnknown || computedLayer != layer)))
        {
            allLayers = 0.0f;
            sameLayer = 0.0f;
            computedLayer = layer;
            for (const AnimationState* state : m_States)
            {
                if (!state->IsEnabled())
                    continue;
                // A looping state has no end, so a record goes on waiting while one is enabled in
                // the layers it looks at.
                const float remaining = state->GetWrapMode() < AnimationState::kWrapLoop
                                            ? float(state->GetClipEnd() - state->GetTimeExact())
                                            : std::numeric_limits<float>::infinity();
                allLayers = std::max(allLayers, remaining);
                if (state->GetLayer() == layer)
                    sameLayer = std::max(sameLayer, remaining);
            }
        }
        const float inUse = everyLayer ? allLayers : sameLayer;
        if (record.fadeLength >= inUse)
        {
            // record refers into m_Queue, so it is copied before the erase. Starting it changes
            // which states are enabled, so the kept maxima are thrown away afterwards.
            const QueuedPlay started = record;
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            CrossFadeState(*started.state, started.playMode, false, started.fadeLength);
            sampleNeeded = true;
            allLayers = kUnknown;
            sameLayer = kUnknown;
        }
        else
            ++i;
    }
    return sampleNeeded;
}

// Moves the state's dirty flags to the component as well as giving an answer. Callers therefore
// combine results with |= and not ||, which would skip the call after the first true.
bool Animation::NoteSampleNeeded(AnimationState& state)
{
    m_DirtyFlags |= state.TakeDirtyFlags();
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kWeightEpsilon;
}

// Takes the current time, not a step length. The queue comes after the state times have moved, so
// a record can start in the same step in which the clip before it ends.
void Animation::UpdateAnimation(double now)
{
    for (int32_t layer : m_SyncLayers)
        SynchroniseLayer(layer);

    bool sampleNeeded = false;
    // Few states stop in one step: the scratch list comes from the temporary allocator.
    dynamic_array<AnimationState*> stopped(kMemTempAlloc);
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState& state = *m_States[i];
        if (state.IsEnabled() && state.UpdateTime(now, *this) && !state.HasFlag(AnimationState::kDestroyPending))
            stopped.push_back(&state);
        sampleNeeded |= NoteSampleNeeded(state);
        // An event's method may have sorted the states (a layer change and a sample): find this one again.
        if (i >= m_States.size() || m_States[i] != &state)
            i = size_t(std::find(m_States.begin(), m_States.end(), &state) - m_States.begin());
        if (state.HasFlag(AnimationState::kDestroyPending))
        {
            // A state marked in its own step was never noted as stopped.
            DeleteState(i);
            continue;
        }
        ++i;
    }
    sampleNeeded |= ProcessQueue();

    // A state that stopped at the end of its fade leaves the pose only after one last sample at its stop time.
    for (AnimationState* state : stopped)
    {
        state->m_SavedWeight = state->GetWeight();
        // Just above kWeightEpsilon (0.0001), so the state still counts as weighted for this one
        // sample. Weight, time and enabled flag are put back after SampleInternal.
        state->SetWeight(0.0001001f);
        state->SwapStopSampleTime();
        state->SetFlag(AnimationState::kEnabled, true);
        sampleNeeded = true;
    }
    if (!sampleNeeded)
        return;
    SampleInternal();
    for (AnimationState* state : stopped)
    {
        state->SetWeight(state->m_SavedWeight);
        state->SwapStopSampleTime();
        state->SetFlag(AnimationState::kEnabled, false);
    }
}

void Animation::Sample()
{
    bool sampleNeeded = false;
    for (AnimationState* state : m_States)
        sampleNeeded |= NoteSampleNeeded(*state);
    if (sampleNeeded)
        SampleInternal();
}

void Animation::SortStates()
{
    std::stable_sort(m_States.begin(), m_States.end(), ComesBefore);
    m_DirtyFlags &= ~kSortNeeded;
    m_ActiveStateCount = 0;
}

// ---- Update lists and culling -------------------------------------------------------------------------------

void Animation::AddToManager()
{
    // Unlinking first lets this be called again at any change: the node moves instead of being
    // listed twice, and a component that fails the tests below ends up in no list.
    m_UpdateNode.Unlink();
    AnimationUpdateLists* lists = GetAnimationUpdateLists();
    GameObject* gameObject = GetGameObjectPtr();
    if (lists == nullptr)
        return;
    if (IsWorldPlaying())
    {
        if (!GetEnabled() || !(m_CullingType == kCullingAlwaysAnimate || m_Visible) || gameObject == nullptr ||
            !gameObject->IsActive() || m_States.empty())
            return;
        m_UpdateNode.InsertBefore(m_AnimatePhysics ? lists->fixedStep : lists->frame);
    }
    else if (gameObject != nullptr && gameObject->IsActive())
        m_UpdateNode.InsertBefore(lists->frame);
}

void Animation::RemoveFromManager()
{
    m_UpdateNode.Unlink();
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    // A culled component has missed updates, so one that has just come back is brought to the
    // current time at once instead of waiting for the next walk of its list.
    const bool wasListed = m_UpdateNode.IsInList();
    AddToManager();
    if (!wasListed && m_UpdateNode.IsInList())
        UpdateAnimation(GetLegacyAnimationModuleTime());
}

void Animation::SetRendererVisibilityQuery(RendererVisibilityQuery query)
{
    s_RendererVisible = query;
}

bool Animation::AnyRendererVisible() const
{
    return s_RendererVisible != nullptr && std::any_of(m_WatchedRenderers.begin(), m_WatchedRenderers.end(),
                                                       [](Vanto::Component* r) { return s_RendererVisible(*r); });
}

void Animation::OnRendererEvent(void* userData, Object* sender, int32_t event)
{
    Animation& animation = *static_cast<Animation*>(userData);
    if (event == kRendererBecameVisible)
        animation.SetVisible(true);
    else if (event == kRendererBecameInvisible)
        animation.SetVisible(animation.AnyRendererVisible());
    else if (event == kObjectEventDestroy)
    {
        // The destroyed renderer leaves the list first, so neither the query below nor a later
        // DropRendererWatches touches it.
        auto& watched = animation.m_WatchedRenderers;
        watched.erase(std::remove(watched.begin(), watched.end(), sender), watched.end());
        animation.SetVisible(animation.AnyRendererVisible());
    }
}

void Animation::DropRendererWatches()
{
    for (Vanto::Component* renderer : m_WatchedRenderers)
        ObjectEventList::RemoveEvent(renderer->GetEventList(), &OnRendererEvent, this);
    m_WatchedRenderers.clear();
}

void Animation::CollectRenderers()
{
    DropRendererWatches();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (root == nullptr)
        return;
    // Walks the hierarchy depth first with its own stack. Children are pushed in reverse: for A
    // and B, B goes on first, A comes off first, and A's whole branch is visited before B.
    std::vector<Transform*> pending{root};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (auto* renderer = transform->GetGameObjectPtr()->QueryComponentByType(&TypeOf::Renderer))
        {
            m_WatchedRenderers.push_back(renderer);
            ObjectEventList::AddEvent(renderer->GetEventList(), &OnRendererEvent, this);
        }
        const auto& children = transform->GetChildren();
        for (size_t i = children.size(); i-- > 0;)
            pending.push_back(children[i]);
    }
    SetVisible(AnyRendererVisible());
}

// ---- Life cycle -----------------------------------------------------------------------------------------------

void Animation::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    DropRendererWatches();
    // Without states this is left to BuildAnimationStates, which collects the renderers when it
    // makes them.
    if (m_CullingType == kCullingBasedOnRenderers && !m_States.empty())
        CollectRenderers();
    GameObject* gameObject = GetGameObjectPtr();
    if ((awakeMode & (0x1 | 0x4 | 0x8)) != 0 && m_PlayAutomatically && gameObject != nullptr &&
        gameObject->IsActive() && IsWorldPlaying())
        PlayDefaultAnimation(kPlayAllLayers);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    for (AnimationState* state : m_States)
        state->Stop();
    m_Queue.clear();
    if (!m_BoundCurves.empty())
    {
        // The flag goes with the release, so that the curves are bound again before they are next
        // used.
        ReleaseBindings();
        m_DirtyFlags |= kRebindNeeded;
    }
}

void Animation::CleanupBeforeDestroy()
{
    // The destructor calls DeleteStates again and then finds empty lists.
    DeleteStates();
    m_UpdateNode.Unlink();
    Behaviour::CleanupBeforeDestroy();
}

// ---- Stored fields --------------------------------------------------------------------------------------------

template <class TransferFunction> void Animation::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kAnimationVersion);
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Animation, "m_Animation");
    transfer.TransferSTLStyleArray(m_Animations, "m_Animations");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    // Version 2 had a visibility flag where the culling type is now.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersion(2))
        {
            bool animateOnlyIfVisible = false;
            transfer.Transfer(animateOnlyIfVisible, "m_AnimateOnlyIfVisible");
            // Version 2 data has no m_CullingType, so the read further down leaves the value
            // chosen here. A missing flag counts as false.
            m_CullingType = transfer.DidReadLastProperty() && animateOnlyIfVisible ? kCullingBasedOnRenderers
                                                                                   : kCullingAlwaysAnimate;
        }
    }
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically");
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // The two kinds of culling by renderer that older data tells apart are one now.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kCullingBasedOnRenderers;
    }
}

VANTO_IMPLEMENT_TRANSFERS(Animation);

VANTO_REGISTER_CLASS(Animation, Animation);
