#pragma once

// VantoEngine.StateMachineBehaviour: the scriptable base of animator state callbacks. The animation system
// calls the messages by name on the subclasses that declare them; the base's own do nothing.

#include <cstdint>

#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/AnimatorInfo.h"
#include "ScriptingAPI/Director/AnimatorControllerPlayable.h"
#include "ScriptingAPI/Scenes/Resources.h"

namespace VantoEngine
{
class StateMachineBehaviour : public ScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(StateMachineBehaviour)
public:
    using ControllerPlayable = Experimental::Director::AnimatorControllerPlayable;

    void Construct() { ScriptableObject::Construct(); }

    virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    // State-machine messages: the state machine's path hash.
    virtual void OnStateMachineEnter(Animator*, int32_t) {}
    virtual void OnStateMachineEnter(Animator*, int32_t, ControllerPlayable) {}
    virtual void OnStateMachineExit(Animator*, int32_t) {}
    virtual void OnStateMachineExit(Animator*, int32_t, ControllerPlayable) {}
};
} // namespace VantoEngine
