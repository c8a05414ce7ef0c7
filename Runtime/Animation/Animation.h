#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IAnimationBinding.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationClip;
class Transform;

// One animated property of a legacy component: where its blended value goes. Types 1 to 4 are the transform
// channels (position, rotation, scale, rotation from Euler degrees); the others are written through the
// binding cache's float writer.
struct LegacyBoundCurve
{
    enum Type : int32_t
    {
        kUnbound = 0,
        kPosition = 1,
        kRotation = 2,
        kScale = 3,
        kEuler = 4,
        // A material property of the target renderer (materialBinding says which).
        kMaterial = 100,
    };
    BoundCurve bound;
    int32_t type = kUnbound;
    int32_t targetInstanceID = 0;
    // Bit k: the k-th cached active state has a curve here.
    uint32_t stateMask = 0;
    int32_t materialIndex = 0;
    uint32_t materialBinding = 0;
};

// The legacy animation component: plays its clips by name on its game object and the children, cross-fades
// and queues them, and blends the weighted states onto the animated properties once per update.
class Animation final : public Behaviour
{
public:
    enum CullingType : int32_t
    {
        kCullingAlwaysAnimate = 0,
        kCullingBasedOnRenderers = 1,
    };
    enum DirtyFlags : uint32_t
    {
        kRebindNeeded = 1,
        kSortNeeded = 2,
    };
    // A play mode with this bit affects every layer rather than the played state's own.
    static constexpr int32_t kPlayAllLayers = 4;
    static constexpr int32_t kPlayQueued = 1;
    static constexpr int32_t kMaxActiveStates = 32;

    explicit Animation(MemLabelIdentifier label);
    ~Animation() override;
    const TypeRecord* GetType() const override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;

    VANTO_DECLARE_TRANSFERS;

    using ClipList = std::vector<PPtr<AnimationClip>, stl_allocator<PPtr<AnimationClip>, kMemAnimation>>;
    using StateList = std::vector<AnimationState*, stl_allocator<AnimationState*, kMemAnimation>>;

    bool Play(const char* name, int32_t playMode);
    void CrossFade(const char* name, float fadeLength, int32_t playMode);
    bool PlayDefaultAnimation(int32_t playMode);
    bool IsPlaying(const char* name);
    // False before the states were first built.
    bool IsPlayingAny() const;
    // Samples the states at their current times, without stepping them.
    void Sample();
    int32_t GetStateCount();
    // Null outside [0, count).
    AnimationState* GetStateAtIndex(int32_t index);
    AnimationState* GetState(const char* name);
    AnimationState* GetStateByClip(const AnimationClip* clip);
    // One update step to the module time `now`.
    void UpdateAnimation(double now);
    void BuildAnimationStates();

    void CrossFadeState(AnimationState& state, int32_t playMode, bool clearQueue, float fadeLength);
    void QueueState(AnimationState& state, bool playNow, int32_t playMode, float fadeLength);
    void SetVisible(bool visible);
    // Whether a renderer is visible, as the graphics area answers it; without one no renderer counts as visible
    // until it says it became so.
    using RendererVisibilityQuery = bool (*)(const Vanto::Component& renderer);
    static void SetRendererVisibilityQuery(RendererVisibilityQuery query);
    bool IsVisible() const { return m_Visible; }
    bool IsInUpdateList() const { return m_UpdateNode.IsInList(); }

    const StateList& GetStates() const { return m_States; }
    std::vector<int32_t>& GetSynchronisedLayers() { return m_SyncLayers; }
    const dynamic_array<LegacyBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    void ReleaseBindings();

    PPtr<AnimationClip> m_Animation;
    ClipList m_Animations;
    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int32_t m_CullingType = kCullingAlwaysAnimate;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    struct QueuedPlay
    {
        int32_t playMode;
        int32_t unused;
        float fadeLength;
        AnimationState* state;
    };

    void DeleteStates();
    void DeleteState(size_t index);
    bool ProcessQueue();
    void SynchroniseLayer(int32_t layer);
    void SortStates();
    bool NoteSampleNeeded(AnimationState& state);
    void CollectRenderers();
    void DropRendererWatches();
    static void OnRendererEvent(void* userData, Object* sender, int32_t event);
    bool AnyRendererVisible() const;

    // Sampling: the bindings of the clips' curves and the blend of the weighted states onto them.
    void SampleInternal();
    void ValidateBoundObjects();
    void RebuildBindings();
    // False when more states are active than the cache holds.
    bool UpdateActiveStates();
    void BlendActiveStates();
    void BlendAllStates();
    void ApplyAdditiveStates();
    void NotifyAnimatedTransforms();

    bool m_Visible = false;
    dynamic_array<Transform*> m_AnimatedTransforms{kMemAnimation};
    uint32_t m_AnimatedChannels = 0;
    std::vector<Vanto::Component*> m_WatchedRenderers;
    dynamic_array<LegacyBoundCurve> m_BoundCurves{kMemAnimation};
    StateList m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int32_t m_ActiveStateCount = 0;
    uint32_t m_DirtyFlags = 0;
    AnimationListNode m_UpdateNode;
    std::vector<int32_t> m_SyncLayers;
    std::vector<QueuedPlay> m_Queue;
};
