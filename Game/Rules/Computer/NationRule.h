#pragma once

// The base of one computer-nation rule: its fixed name and kind (0 to 16, set by each rule's
// constructor), the controller that owns it and through it the nation it decides for. Main thread only.

#include <cstdint>

#include "Game/Rules/Computer/NationController.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
class GameClock;
class Nation;
class NationRuleState;

// also called NationAIBehaviour, NationBehaviour
class NationRule : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationRule)
public:
    scriptrt::String* GetName() const { return name; }
    NationController* GetController() const { return controller; }
    // Rules that cache what they read often extend it.
    virtual void SetController(NationController* value) { controller = value; }
    // Made ready for the owner: the controller stored, then what the rule caches.
    virtual void Init(NationController* owner) { SetController(owner); }
    // The rule's daily decision, run by its controller's list.
    virtual void Execute() {}
    // A copy on a new game object with this rule's designer settings, made ready for the owner. The
    // base copies no settings: a rule of the kind with its constructor's defaults.
    virtual NationRule* CreateFor(NationController* owner) const;
    // What a saved game keeps of the rule (the kind's layout); a rule without state keeps nothing.
    virtual void SaveState(NationRuleState&) const {}
    virtual void RestoreState(const NationRuleState&) {}
    // The controller's nation; null without a live controller. Inline: every rule asks it several
    // times a day.
    Nation* GetNation() const { return VantoEngine::IsAlive(controller) ? controller->GetNation() : nullptr; }
    // The clock's every-n-th-day test with an interval below 1 taken as 1: a rule acts at most once a day.
    static bool IsDueEvery(const GameClock* clock, int32_t intervalDays);
    int32_t GetKind() const { return kind; }
    void SetKind(int32_t value) { kind = value; }
    bool GetFlag() const { return flag; }
    void SetFlag(bool value) { flag = value; }

protected:
    // A rule of class T on a new game object named after the class: where each kind's copy starts.
    template <class T> static T* NewCopy()
    {
        VantoEngine::GameObject* holder =
            VantoEngine::GameObject::New(scriptrt::StringNew(T::StaticClass()->name.c_str()));
        return holder->AddComponent<T>();
    }

    scriptrt::String* name = nullptr;
    NationController* controller = nullptr;
    int32_t kind = 0;
    bool flag = false;
};
} // namespace Game
