#pragma once

// VantoEngine.Animator: the state-machine component, driven by triggers and by playing states by
// name hash; scripts read the current state of a layer as an AnimatorStateInfo.
// VantoEngine.RuntimeAnimatorController is the controller asset it runs.

#include <cstdint>

#include "ScriptingAPI/Animation/AnimatorInfo.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Director/DirectorPlayer.h"

namespace VantoEngine
{
class RuntimeAnimatorController : public Object
{
    SCRIPTRT_MANAGED_CLASS(RuntimeAnimatorController)
};

class Animator final : public Experimental::Director::DirectorPlayer
{
    SCRIPTRT_MANAGED_CLASS(Animator)
public:
    void SetTrigger(scriptrt::String* name);
    void SetTrigger(int32_t id);
    void ResetTrigger(scriptrt::String* name);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex);
    static int32_t StringToHash(scriptrt::String* name);
    void Play(scriptrt::String* stateName, int32_t layer, float normalizedTime);
    void Play(int32_t stateNameHash, int32_t layer, float normalizedTime);
    RuntimeAnimatorController* get_runtimeAnimatorController();
    void Update(float deltaTime);
};
} // namespace VantoEngine
