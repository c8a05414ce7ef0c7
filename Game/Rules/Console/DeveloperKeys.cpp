/*
 * Lets keys change the player nation's values during play. Awake fills empty bindings, and Update
 * asks each of the five whether it is pressed and passes its amount to AddToValue. A binding's
 * index, 0 to 4, is what links it to a value, so the order in GetBinding and the cases in
 * AddToValue must be kept in step.
 */
#include "Game/Rules/Console/DeveloperKeys.h"

#include <initializer_list>

#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "ScriptingAPI/Input/Input.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
DeveloperKeyBinding* DeveloperKeyBinding::New(int32_t amount, int32_t keyCode)
{
    auto* binding = static_cast<DeveloperKeyBinding*>(scriptrt::ObjectNew(StaticClass()));
    binding->amount = amount;
    binding->keyCode = keyCode;
    return binding;
}

bool DeveloperKeyBinding::IsPressed() const
{
    return VantoEngine::Input::GetKeyDown(VantoEngine::KeyCode{keyCode});
}

void DeveloperKeys::Awake()
{
    // The list holds the addresses of the fields, so the assignment below changes the members
    // themselves. A filled-in binding has amount 0 and so adds nothing until it is set.
    for (DeveloperKeyBinding** binding : {&binding1, &binding2, &binding3, &binding4, &binding5})
    {
        if (*binding == nullptr)
            *binding = DeveloperKeyBinding::New(0, DeveloperKeyBinding::kDefaultKeyCode);
    }
}

DeveloperKeyBinding* DeveloperKeys::GetBinding(int32_t index) const
{
    DeveloperKeyBinding* const all[kBindingCount] = {binding1, binding2, binding3, binding4, binding5};
    // An index outside 0 to 4 gives null, which Update checks for.
    return index >= 0 && index < kBindingCount ? all[index] : nullptr;
}

void DeveloperKeys::AddToValue(Nation& nation, int32_t binding, int32_t amount)
{
    NationStateSet* states = nation.GetStateSet();
    NationModule* module = nullptr;
    switch (binding)
    {
    case 0:
        module = nation.GetModuleOfKind(5);
        break;
    case 1:
        module = states != nullptr ? states->GetTreasury() : nullptr;
        break;
    case 2:
        module = nation.GetPrimaryModule();
        break;
    case 3:
        module = nation.GetModuleOfKind(1);
        break;
    case 4:
        module = nation.GetModuleOfKind(4);
        break;
    default:
        return;
    }
    // The module's kind decides the arithmetic: whole numbers go through AddSaturated, floats add
    // the converted amount, so -5 lowers 12.5 to 7.5. A module that is neither is left as it is.
    if (IntValueModule* whole = IntValueModule::Of(module))
        whole->SetValue(AddSaturated(whole->GetValue(), amount));
    else if (FloatValueModule* number = FloatValueModule::Of(module))
        number->SetValue(number->GetValue() + static_cast<float>(amount));
}

void DeveloperKeys::Update()
{
    const GameSession* session = GameSession::GetCurrent();
    // The session is tested for null before its state is read. Outside the playing state no key is
    // looked at.
    if (!enabled || session == nullptr || session->GetGameState() != GameSession::kStatePlaying)
        return;
    Nation* player = session->GetPlayerNation();
    if (player == nullptr)
        return;
    // The loop does not stop at the first hit, so two keys pressed in one frame both take effect.
    for (int32_t i = 0; i < kBindingCount; ++i)
    {
        const DeveloperKeyBinding* binding = GetBinding(i);
        if (binding != nullptr && binding->IsPressed())
            AddToValue(*player, i, binding->GetAmount());
    }
}

SCRIPTRT_CLASS(DeveloperKeyBinding, "Game.dll", "Game", "DeveloperKeyBinding", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("amount", &DeveloperKeyBinding::amount);
    c.AddField("keyCode", &DeveloperKeyBinding::keyCode);
}

SCRIPTRT_CLASS(DeveloperKeys, "Game.dll", "Game", "DeveloperKeys", VantoEngine::NovaBehaviour)
{
    c.AddField("enabled", &DeveloperKeys::enabled);
    c.AddField("binding1", &DeveloperKeys::binding1);
    c.AddField("binding2", &DeveloperKeys::binding2);
    c.AddField("binding3", &DeveloperKeys::binding3);
    c.AddField("binding4", &DeveloperKeys::binding4);
    c.AddField("binding5", &DeveloperKeys::binding5);
    c.AddMethod<&DeveloperKeys::Awake>("Awake");
    c.AddMethod<&DeveloperKeys::Update>("Update");
}
} // namespace Game
