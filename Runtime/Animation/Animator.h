#pragma once

#include <cstdint>

#include "Runtime/Animation/DirectorPlayer.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/StoredForms.h"

inline constexpr char kAvatarClassName[] = "Avatar";
using AvatarReference = PPtr<ClassNamed<kAvatarClassName>>;

// The component that runs a controller on its game object through an avatar. Only its stored fields
// exist in this build.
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

    explicit Animator(MemLabelIdentifier label) : DirectorPlayer(label) {}
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Animator"; }

    AvatarReference GetAvatar() const { return m_Avatar; }
    void SetAvatar(AvatarReference avatar) { m_Avatar = avatar; }
    PPtr<RuntimeAnimatorController> GetController() const { return m_Controller; }
    void SetController(PPtr<RuntimeAnimatorController> controller) { m_Controller = controller; }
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

    VANTO_DECLARE_TRANSFERS;

protected:
    // The director's update lists do not exist yet.
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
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
};
