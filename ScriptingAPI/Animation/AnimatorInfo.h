#pragma once

// The records the animator fills: the state of a layer (VantoEngine.AnimatorStateInfo), a transition
// (VantoEngine.AnimatorTransitionInfo) and a clip (VantoEngine.AnimatorClipInfo). Their fields are what
// the engine writes; the name and tag tests hash the text with Animator.StringToHash.

#include <cstddef>
#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct AnimatorStateInfo
{
    SCRIPTRT_MANAGED_CLASS(AnimatorStateInfo)
    int32_t m_Name = 0;
    int32_t m_Path = 0;
    int32_t m_FullPath = 0;
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    float m_Speed = 0.0f;
    float m_SpeedMultiplier = 0.0f;
    int32_t m_Tag = 0;
    int32_t m_Loop = 0;

    // One hash of the name, compared with the full path, then the short name, then the name hash.
    bool IsName(scriptrt::String* name) const;
    bool IsTag(scriptrt::String* tag) const;
    int32_t get_shortNameHash() const { return m_Name; }
    int32_t get_nameHash() const { return m_Path; }
    int32_t get_fullPathHash() const { return m_FullPath; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    float get_length() const { return m_Length; }
    float get_speed() const { return m_Speed; }
    float get_speedMultiplier() const { return m_SpeedMultiplier; }
    int32_t get_tagHash() const { return m_Tag; }
    bool get_loop() const { return m_Loop != 0; }
};
static_assert(sizeof(AnimatorStateInfo) == 36);
static_assert(offsetof(AnimatorStateInfo, m_FullPath) == 8 && offsetof(AnimatorStateInfo, m_Tag) == 28);

struct AnimatorTransitionInfo
{
    SCRIPTRT_MANAGED_CLASS(AnimatorTransitionInfo)
    static constexpr int32_t kEntryBit = 1 << 1;
    static constexpr int32_t kExitBit = 1 << 2;

    int32_t m_FullPath = 0;
    int32_t m_UserName = 0;
    int32_t m_Name = 0;
    float m_NormalizedTime = 0.0f;
    bool m_AnyState = false;
    int32_t m_TransitionType = 0;

    // The name hash first; only then is the text hashed again for the full path.
    bool IsName(scriptrt::String* name) const;
    bool IsUserName(scriptrt::String* name) const;
    int32_t get_fullPathHash() const { return m_FullPath; }
    int32_t get_nameHash() const { return m_Name; }
    int32_t get_userNameHash() const { return m_UserName; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    bool get_anyState() const { return m_AnyState; }
    bool get_entry() const { return (m_TransitionType & kEntryBit) != 0; }
    bool get_exit() const { return (m_TransitionType & kExitBit) != 0; }
};
static_assert(sizeof(AnimatorTransitionInfo) == 24);
static_assert(offsetof(AnimatorTransitionInfo, m_AnyState) == 16 &&
              offsetof(AnimatorTransitionInfo, m_TransitionType) == 20);

struct AnimatorClipInfo
{
    SCRIPTRT_MANAGED_CLASS(AnimatorClipInfo)
    int32_t m_ClipInstanceID = 0;
    float m_Weight = 0.0f;
};
static_assert(sizeof(AnimatorClipInfo) == 8);
} // namespace VantoEngine
