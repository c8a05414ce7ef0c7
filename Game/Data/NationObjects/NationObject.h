#pragma once

// A nation's scene object: a behaviour bound to one nation, made by the session's nation-object
// manager under the nation's game object, with the two key lists of the configuration it came from.
// While bound it is a member of its time group (Activate); the object's periodic work belongs to the
// behaviours on its game object. Main thread only.

#include <cstdint>

#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;

class NationObject : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(NationObject)
public:
    int32_t timeGroup = 0;
    scriptrt::List<scriptrt::String*>* firstKeys = nullptr;
    scriptrt::List<scriptrt::String*>* secondKeys = nullptr;

    void Awake();
    void OnDestroy();
    void Tick() override {}

    // Joins the time group, only when bound to a nation.
    void Activate();
    void Deactivate();
    // To the given nation, or (none given) to the registry's nation named like the object.
    void BindNation(Nation* target);
    void Unbind() { nation = nullptr; }
    Nation* GetNation() const { return nation; }

private:
    Nation* nation = nullptr;
};
} // namespace Game
