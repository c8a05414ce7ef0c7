/*
 * Registers the state-callback base class and the controller playable that its longer callbacks
 * receive. Each message is entered twice under one name, once without and once with the playable,
 * so a lookup by name alone does not tell the two apart; the parameter count does. The registered
 * base bodies are empty, which leaves a subclass free to override just the messages it needs.
 */
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"

namespace VantoEngine::Experimental::Director
{
SCRIPTRT_VALUE_TYPE(AnimatorControllerPlayable, "VantoEngine.dll", "VantoEngine.Experimental.Director",
                    "AnimatorControllerPlayable")
{
    using Self = AnimatorControllerPlayable;
    c.AddField("handle", &Self::handle, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_handle>("get_handle");
}
} // namespace VantoEngine::Experimental::Director

namespace VantoEngine
{

SCRIPTRT_CLASS(StateMachineBehaviour, "VantoEngine.dll", "VantoEngine", "StateMachineBehaviour", ScriptableObject)
{
    using Self = StateMachineBehaviour;
    using Playable = Self::ControllerPlayable;
    // Messages are registered as virtual to match their C++ declarations, so that overrides in
    // subclasses can take their place.
    constexpr uint32_t kMessage = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Marked abstract for the runtime, although the C++ class has no pure virtual method.
    c.Abstract();
    c.AddMethod<&Self::Construct>(".ctor");
    using State3 = void (Self::*)(Animator*, AnimatorStateInfo, int32_t);
    using State4 = void (Self::*)(Animator*, AnimatorStateInfo, int32_t, Playable);
    using Machine2 = void (Self::*)(Animator*, int32_t);
    using Machine3 = void (Self::*)(Animator*, int32_t, Playable);
    // The cast selects the overload, as the bare member name is ambiguous: State3 takes three
    // parameters, State4 adds the playable as a fourth.
    c.AddMethod<static_cast<State3>(&Self::OnStateEnter)>("OnStateEnter", kMessage);
    c.AddMethod<static_cast<State4>(&Self::OnStateEnter)>("OnStateEnter", kMessage);
    c.AddMethod<static_cast<State3>(&Self::OnStateUpdate)>("OnStateUpdate", kMessage);
    c.AddMethod<static_cast<State4>(&Self::OnStateUpdate)>("OnStateUpdate", kMessage);
    c.AddMethod<static_cast<State3>(&Self::OnStateExit)>("OnStateExit", kMessage);
    c.AddMethod<static_cast<State4>(&Self::OnStateExit)>("OnStateExit", kMessage);
    c.AddMethod<static_cast<State3>(&Self::OnStateMove)>("OnStateMove", kMessage);
    c.AddMethod<static_cast<State4>(&Self::OnStateMove)>("OnStateMove", kMessage);
    c.AddMethod<static_cast<State3>(&Self::OnStateIK)>("OnStateIK", kMessage);
    c.AddMethod<static_cast<State4>(&Self::OnStateIK)>("OnStateIK", kMessage);
    // Machine messages carry a path hash in place of the state record and layer, so their forms
    // take two and three parameters.
    c.AddMethod<static_cast<Machine2>(&Self::OnStateMachineEnter)>("OnStateMachineEnter", kMessage);
    c.AddMethod<static_cast<Machine3>(&Self::OnStateMachineEnter)>("OnStateMachineEnter", kMessage);
    c.AddMethod<static_cast<Machine2>(&Self::OnStateMachineExit)>("OnStateMachineExit", kMessage);
    c.AddMethod<static_cast<Machine3>(&Self::OnStateMachineExit)>("OnStateMachineExit", kMessage);
}
} // namespace VantoEngine
