#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimatorInfo.h"
#include "Runtime/Animation/DirectorPlayer.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/StoredForms.h"

class AnimatorControllerPlayable;
class Avatar;
struct AnimationClipBinding;
struct AnimationNodeState;
struct AnimatorGenericBindings;
struct AvatarBinding;
namespace kinetra
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ValueArray;
} // namespace kinetra

inline constexpr char kAvatarClassName[] = "Avatar";
using AvatarReference = PPtr<ClassNamed<kAvatarClassName>>;

// The component that runs a controller on its game object through an avatar. It binds lazily: whatever
// unbinds it (a changed asset, deactivation) leaves the next use to bind again.
class Animator final : public DirectorPlayer
{
public:
    enum CullingMode : int32_t
    {
        // Always counts as visible.
        kCullAlwaysAnimate = 0,
        // Invisible: evaluated, but nothing is written to the scene.
        kCullUpdateTransforms = 1,
        // Invisible: not updated at all.
        kCullCompletely = 2,
    };
    enum UpdateMode : int32_t
    {
        kUpdateNormal = 0,
        // In the fixed-step stages, around the physics step.
        kUpdateAnimatePhysics = 1,
        // As normal, advanced by the unscaled frame time.
        kUpdateUnscaledTime = 2,
    };

    // Steps whose re-entry does nothing; while writing, bindings are neither cleared nor rebuilt.
    enum BusyFlags : uint32_t
    {
        kBusyRootMotion = 0x2,
        kBusyIKPass = 0x4,
        kBusyFiringEvents = 0x8,
        kBusyWriting = 0x10,
    };

    // The per-animator evaluation records of the avatar; `bound` when complete.
    struct AvatarDataSet
    {
        const kinetra::AvatarConstant* avatarConstant = nullptr;
        kinetra::AvatarInput* input = nullptr;
        kinetra::AvatarWorkspace* workspace = nullptr;
        kinetra::AvatarMemory* memory = nullptr;
        kinetra::AvatarOutput* output = nullptr;
        AvatarBinding* avatarBindings = nullptr;
        // Made for this animator: it has no avatar asset.
        bool ownsAvatarConstant = false;
        bool bound = false;
    };

    explicit Animator(MemLabelIdentifier label) : DirectorPlayer(label) {}
    ~Animator() override;
    const TypeRecord* GetType() const override;
    void Reset() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    void Deactivate(DeactivateOperation operation) override;
    static const char* GetClassStringStatic() { return "Animator"; }
    // Asset changes unbind the animator; a renderer added below it joins its culling.
    static void InitializeClass();

    AvatarReference GetAvatar() const { return m_Avatar; }
    // Another rig unbinds; the next use binds to it.
    void SetAvatar(AvatarReference avatar);
    PPtr<RuntimeAnimatorController> GetController() const { return m_Controller; }
    // Another controller unbinds; the next use plays it.
    void SetController(PPtr<RuntimeAnimatorController> controller);
    int32_t GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int32_t mode) { m_CullingMode = mode; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int32_t mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetLinearVelocityBlending() const { return m_LinearVelocityBlending; }
    void SetLinearVelocityBlending(bool blend) { m_LinearVelocityBlending = blend; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool has) { m_HasTransformHierarchy = has; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    void SetAllowConstantClipSamplingOptimization(bool allow) { m_AllowConstantClipSamplingOptimization = allow; }

    // Frees the avatar data set (after any evaluation of it finished); the next use binds again.
    void ClearBindings();
    // Binds again from the assets; only for an active game object and never while writing.
    void Rebind();
    // Binds when unbound; true when bound afterwards.
    bool EnsureBound();
    const AvatarDataSet& GetAvatarDataSet() const { return m_AvatarDataSet; }
    // Binds when needed; null without a rig to bind.
    const kinetra::AvatarConstant* GetBoundAvatarConstant();
    // Where the rig sits below the animator: the transform whose subtree matches the most skeleton nodes (by
    // path with a hierarchy, by node name without), else the animator's own. Binding starts there.
    Transform& GetAvatarRoot() const;
    // The avatar asset, null when unset or gone.
    Avatar* GetAvatarAsset() const;
    bool IsBeingDestroyed() const { return m_BeingDestroyed; }
    JobFence GetEvaluationFence() const { return m_EvaluationFence; }
    uint32_t GetBusyFlags() const { return m_BusyFlags; }

    // The playable this animator evaluates; null handle while unbound.
    PlayableHandle GetGraphHandle() const { return m_GraphHandle; }
    // The controller playables of the bound graph, gathered on first use after binding.
    const dynamic_array<AnimatorControllerPlayable*>& CollectControllerPlayables();

    // Whether a watched renderer counts as visible (in a scene, with its visible flag set); the graphics area
    // installs the answer. Without one no renderer is visible.
    using RendererVisibilityQuery = bool (*)(const Vanto::Component& renderer);
    static void SetRendererVisibilityQuery(RendererVisibilityQuery query);
    // Culling modes 1 and 2 watch the first renderer of every game object from the animator's down; mode 0
    // watches none and always counts as visible.
    void InitVisibility();
    bool IsVisible() const { return m_Visible; }
    // Becoming visible in a running world evaluates (when culled completely or still owed an update) and writes
    // at once, advanced by the frame's delta, so the first visible frame shows the current pose.
    void SetVisible(bool visible);
    const dynamic_array<int32_t>& GetWatchedRenderers() const { return m_WatchedRenderers; }
    // The avatar's root follows the animator's transform: world position (1), rotation (2), lossy scale (8).
    void OnTransformChanged(int32_t flags);

    // Prepares (evaluates) and writes this animator alone, advanced by the delta, whether enabled or not.
    void ManualUpdate(float deltaTime);
    // The director's work for a batch of animators in one stage: evaluation in the prepare stage, writing
    // the values to the scene in the write stage; forced takes disabled animators too.
    static void UpdateBatch(GraphEvaluationItems& items, bool prepare, bool write, bool forced);
    void GetFrameCallbacks(dynamic_array<FrameCallbackSlot>& callbacks) override;
    uint32_t GetTimeMode() const override { return m_UpdateMode == kUpdateUnscaledTime ? 2 : 1; }
    void ApplyUpdateSlot() override;
    // What the last evaluation produced, in the clip set's layout; null while unbound.
    const AnimationNodeState* GetEvaluationOutput() const { return m_Output; }

    // The CRC-32 of the name's bytes: the identifier of parameters and states.
    static int32_t StringToHash(const char* name);
    // The or-ed codes of every controller playable (their ParameterResult), 0 without one, 64 without a
    // bound graph.
    int32_t SetTrigger(uint32_t id);
    int32_t ResetTrigger(uint32_t id);
    static constexpr int32_t kNoGraphBound = 64;
    // The first controller playable's current state of the layer; all zero when there is none.
    AnimatorStateInfo GetStateInfo(int32_t layer);
    // Every controller playable goes to the state at once; layer -1 finds the state's layer.
    void PlayState(uint32_t stateHash, int32_t layer, float normalizedTime);

    // The state-machine behaviours' messages of `mask` (7 enter, exit and update; 8 move; 16 IK) for the
    // states the controllers' last step left them in; stops once a behaviour unbinds the animator. True when
    // a behaviour method completed without an exception.
    bool SendStateMessages(int32_t mask);
    bool HasBehaviours() const { return m_HasBehaviours; }

    VANTO_DECLARE_TRANSFERS;

protected:
    // Enabled, the owned playable plays through the director; disabled, it leaves it.
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void Reinitialize();
    void BindAvatar();
    void CreateAvatarDataSet(const kinetra::AvatarConstant* constant);
    void DestroyAvatarDataSet();
    void BindController();
    void DestroyBindings();
    void CreatePlayable();
    // One animator's share of the batch's prepare phase; false when culling or binding left it out.
    bool Prepare(bool forced, float graphDelta, float unscaledDelta);
    void Write(bool forced, float graphDelta);
    // The forced update of this animator alone, its controller advanced by the delta first.
    void UpdateImmediately(float deltaTime, bool prepare);
    // The controllers' states started this frame play from the next.
    void EndFirstFrame();
    // After the evaluation: "OnAnimatorMove" to the game object's scripts, then the behaviours' move message.
    void ApplyRootMotionStep();
    void Evaluate(float deltaTime);
    void WriteValues();
    void ReleaseRendererWatches();
    void CollectRenderers(Transform& transform);
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* sender, int32_t event);
    void ReleasePlayable();
    void DestroyOwnedPlayable();
    int32_t SetTriggerValue(uint32_t id, bool value);

    AvatarReference m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = kCullAlwaysAnimate;
    int32_t m_UpdateMode = kUpdateNormal;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    // False when the hierarchy was optimised away: the animator binds through the avatar's skeleton.
    bool m_HasTransformHierarchy = true;
    // Constant transform curves already at their value are left out of the bindings.
    bool m_AllowConstantClipSamplingOptimization = true;

    uint32_t m_BusyFlags = 0;
    bool m_BeingDestroyed = false;
    // The controller's state-machine behaviours have instances for this animator.
    bool m_HasBehaviours = false;
    // The culling test's answer; the renderers it watches, by instance identifier.
    bool m_Visible = false;
    dynamic_array<int32_t> m_WatchedRenderers{kMemAnimation};
    // Everything of the avatar data set comes from here.
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    AvatarDataSet m_AvatarDataSet;
    // The evaluation job of this animator still running; synced before its records are freed.
    JobFence m_EvaluationFence;
    // The playable made for the controller, and the playable evaluated (it, or another graph's output).
    AnimatorControllerPlayable* m_OwnedPlayable = nullptr;
    // The controller's values bound to the hierarchy, and what the tree evaluates with and into.
    kinetra::memory::KinetraAllocator m_BindingAllocator{kMemAnimation};
    AnimatorGenericBindings* m_Bindings = nullptr;
    AnimationClipBinding* m_ClipBindings = nullptr;
    uint32_t m_ClipBindingCount = 0;
    kinetra::ValueArray* m_Defaults = nullptr;
    AnimationNodeState* m_Output = nullptr;
    PlayableHandle m_GraphHandle;
    dynamic_array<AnimatorControllerPlayable*> m_ControllerPlayables{kMemAnimation};
};
