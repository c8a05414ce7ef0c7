/*
 * Makes nation objects by copying a prefab, ties each one to its nation and tracks it in a list
 * until it is despawned. StartPlay walks the registry's nations and leaves the making to Nation.
 * Spawn copies, binds and fills the keys, and SpawnFromEntry also makes the result the nation's
 * active object. Despawn takes these ties apart before it destroys the copy.
 */
#include "Game/Data/NationObjects/NationObjectManager.h"

#include <algorithm>

#include "Game/Data/NationObjects/NationObject.h"
#include "Game/Data/NationObjects/NationObjectEntry.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
namespace
{
void NationObjectsCopyKeys(scriptrt::List<scriptrt::String*>* from, scriptrt::List<scriptrt::String*>*& to)
{
    // The target gets a new list, so adding or removing keys on one object leaves the
    // configuration entry and other objects unchanged. The string pointers are shared. A null
    // source gives an empty list.
    to = scriptrt::List<scriptrt::String*>::New();
    if (from == nullptr)
        return;
    for (int32_t i = 0; i < from->Count(); ++i)
        to->Add((*from)[i]);
}
} // namespace

void NationObjectManager::Awake()
{
    if (entries == nullptr)
        entries = scriptrt::List<NationObjectEntry*>::New();
}

void NationObjectManager::StartPlay(ScenarioDefinition* current, WorldRegistry* registry, bool loaded)
{
    scenario = current;
    if (registry == nullptr)
        return;
    // The loop walks a local copy of the list, so a change to the registry's own list during
    // spawning does not disturb it.
    const GameList<Nation*> nations = registry->GetNations();
    for (Nation* nation : nations)
    {
        if (!Nation::IsAlive(nation))
            continue;
        if (!loaded)
            nation->SpawnNationObject();
        // Runs for new and loaded games alike, and after the spawn, so that a new object is
        // already there to be collected.
        nation->CollectNationObjects();
    }
}

NationObjectEntry* NationObjectManager::GetCurrentEntry() const
{
    // With three entries, indexes 0 to 2 give an entry, while -1 and 3 give null.
    if (entries == nullptr || currentIndex < 0 || currentIndex >= entries->Count())
        return nullptr;
    return (*entries)[currentIndex];
}

NationObject* NationObjectManager::Spawn(scriptrt::String* name, scriptrt::List<scriptrt::String*>* firstKeys,
                                         scriptrt::List<scriptrt::String*>* secondKeys, bool activate, Nation* nation)
{
    // A destroyed prefab or nation is handed on as null, so Checked::Ref sees it as missing. Both
    // checks come before the copy is made.
    NationObject& source = Checked::Ref(VantoEngine::IsAlive(prefab) ? prefab : nullptr, "the nation object prefab");
    Nation& owner = Checked::Ref(Nation::IsAlive(nation) ? nation : nullptr, "the nation of a nation object");
    VantoEngine::GameObject* copy = VantoEngine::Object::Instantiate(source.get_gameObject());
    copy->set_name(name);
    copy->get_transform()->SetParent(owner.get_transform(), false);
    NationObject* object = &Checked::Ref(copy->GetComponent<NationObject>(), "the copy's NationObject");
    // Passing the owner avoids BindNation's search by object name. The binding has to precede
    // Activate below, which ignores an object without a nation.
    object->BindNation(&owner);
    NationObjectsCopyKeys(firstKeys, object->firstKeys);
    NationObjectsCopyKeys(secondKeys, object->secondKeys);
    objects.push_back(object);
    if (activate)
        object->Activate();
    return object;
}

NationObject* NationObjectManager::SpawnFromEntry(scriptrt::String* nationName, const NationObjectEntry* entry,
                                                  bool activate, Nation* nation)
{
    NationObject* object = Spawn(nationName, entry != nullptr ? entry->firstKeys : nullptr,
                                 entry != nullptr ? entry->secondKeys : nullptr, activate, nation);
    // Relies on Spawn having checked the nation.
    nation->SetActiveNationObject(object);
    return object;
}

void NationObjectManager::Despawn(NationObject* object)
{
    if (object == nullptr)
        return;
    // The pointer leaves the list even if the object is already destroyed; the later steps call
    // into the object and need it alive.
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
    if (!VantoEngine::IsAlive(object))
        return;
    // The nation must be read before Unbind clears it. Despawning an object that is not the active
    // one leaves the nation's choice alone.
    if (Nation* nation = object->GetNation(); Nation::IsAlive(nation) && nation->GetActiveNationObject() == object)
        nation->SetActiveNationObject(nullptr);
    object->Unbind();
    // OnDestroy calls this too; calling it here takes the object out of its group without
    // depending on when the destruction runs.
    object->Deactivate();
    VantoEngine::Object::Destroy(object->get_gameObject());
}

SCRIPTRT_CLASS(NationObjectManager, "Game.dll", "Game", "NationObjectManager", VantoEngine::NovaBehaviour)
{
    c.AddField("enabled", &NationObjectManager::enabled);
    c.AddField("prefab", &NationObjectManager::prefab);
    c.AddField("entries", &NationObjectManager::entries);
    c.AddField("currentIndex", &NationObjectManager::currentIndex);
    c.AddField("rebelEntry", &NationObjectManager::rebelEntry);
    c.AddField("campaignEntry", &NationObjectManager::campaignEntry);
    c.AddMethod<&NationObjectManager::Awake>("Awake");
}
} // namespace Game
