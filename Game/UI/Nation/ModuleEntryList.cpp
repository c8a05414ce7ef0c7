/*
 * Rebuilds a pool of items from the modules of the shown nation, and for one kind from those of
 * the focused nation too. A refresh resets the two counters, lets each listed kind refresh its
 * module and take items for the lines that pass the filters, then hides the rest of the pool.
 * usedItems is the position in the pool and also counts taken items that stay hidden; shownCount
 * counts the visible ones and drives the grid columns and the two non-empty indicators. From Start
 * to OnDestroy a province tap on the map camera triggers the same refresh.
 */
#include "Game/UI/Nation/ModuleEntryList.h"

#include <span>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleEffect.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Nation/ModuleEntryItem.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game
{
namespace
{
bool Contains(std::span<const char* const> texts, const scriptrt::String* text)
{
    // A null identifier matches no list, so an effect without one is exempt from the hideable and
    // bloc rules but gets no exemption from the text filter.
    if (text == nullptr)
        return false;
    const std::string utf8 = scriptrt::StringToUTF8(text);
    for (const char* candidate : texts)
        if (utf8 == candidate)
            return true;
    return false;
}

bool Contains(const scriptrt::List<scriptrt::String*>* keys, const scriptrt::String* key)
{
    for (int32_t i = 0; i < keys->Count(); ++i)
        if (scriptrt::StringEquals((*const_cast<scriptrt::List<scriptrt::String*>*>(keys))[i], key))
            return true;
    return false;
}

// An empty filter lets everything through; otherwise being listed must match the include flag.
bool PassesKeyFilter(const scriptrt::List<scriptrt::String*>* keys, bool include, const scriptrt::String* key)
{
    return keys == nullptr || keys->Count() == 0 || Contains(keys, key) == include;
}

void EntryListProvinceTapped(scriptrt::ManagedObject* listener, ProvinceView* view)
{
    static_cast<ModuleEntryList*>(listener)->OnProvinceClicked(view);
}
} // namespace

void ModuleEntryList::Construct()
{
    // Refresh and TakeItem use moduleKinds and itemPool without a null check, so both must exist
    // before the first refresh.
    moduleKinds = scriptrt::List<int32_t>::New();
    entryKeys = scriptrt::List<scriptrt::String*>::New();
    effectKeys = scriptrt::List<scriptrt::String*>::New();
    itemPool = scriptrt::List<ModuleEntryItem*>::New();
}

void ModuleEntryList::Start()
{
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
    {
        // Removing first keeps a repeated Start from subscribing twice, which would rebuild the
        // list twice per tap.
        camera->ProvinceClicked.Remove(this, &EntryListProvinceTapped);
        camera->ProvinceClicked.Add(this, &EntryListProvinceTapped);
    }
}

void ModuleEntryList::OnDestroy()
{
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
        camera->ProvinceClicked.Remove(this, &EntryListProvinceTapped);
}

void ModuleEntryList::SetUp()
{
    NationComponent::SetUp();
    // Columns set through SetExtraColumns before this point are lost; set them after set-up.
    extraColumns = 0;
    countBehaviour = countBehaviourType != nullptr
                         ? VantoEngine::TryCast<VantoEngine::Behaviour>(GetComponent(countBehaviourType))
                         : nullptr;
    parentWindow = get_gameObject()->GetComponentInParent<GameWindowBase>();
}

void ModuleEntryList::OnProvinceClicked(ProvinceView* view)
{
    // The tapped view is not needed: the refresh reads the focused nation and the selected
    // province from the camera.
    static_cast<void>(view);
    Refresh();
}

void ModuleEntryList::Refresh()
{
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    Nation* focused = camera != nullptr ? camera->GetFocusedNation() : nullptr;
    // Reset once per refresh and not per module, because all modules share the pool: with three
    // lines and then two, the first module takes items 0 to 2 and the second 3 and 4.
    usedItems = 0;
    shownCount = 0;
    Nation* shown = GetNation();
    for (int32_t i = 0; i < moduleKinds->Count(); ++i)
    {
        const int32_t kind = (*moduleKinds)[i];
        AddModule(shown, kind, false, focused);
        // The second pass, for the focused nation, adds effects but no entries.
        if (kind == kStandingKind)
            AddModule(focused, kind, true, focused);
    }
    // Also when no listed module exists (another nation shown): the last refresh's items go.
    HideSurplusItems();
    const bool any = shownCount > 0;
    if (VantoEngine::IsAlive(countBehaviour))
        countBehaviour->set_enabled(any);
    SetActiveIfChanged(nonEmptyObject, any);
    // Two shown items and one extra column give 3 columns; 15 shown items are capped at
    // maxColumns, 6 by default.
    if (VantoEngine::IsAlive(itemGrid))
        itemGrid->set_constraintCount(std::min(shownCount + extraColumns, maxColumns));
}

// Appends one module's lines behind those already taken in this refresh. Without a nation or a
// module of the kind it returns before touching the pool, which is why Refresh hides the surplus
// itself as well.
void ModuleEntryList::AddModule(Nation* nation, int32_t kind, bool forFocus, Nation* focused)
{
    NationModule* module = nation != nullptr ? nation->GetModuleOfKind(kind) : nullptr;
    if (module == nullptr)
        return;
    // Comes before the lists are read, so that the items show the module's current lines.
    module->Refresh();
    if (listMode != kListEffectsOnly && !forFocus)
        if (scriptrt::List<ModuleStat*>* entries = module->GetEntries())
            for (int32_t i = 0; i < entries->Count(); ++i)
            {
                ModuleStat* entry = (*entries)[i];
                if (!PassesKeyFilter(entryKeys, entryKeysInclude, entry->nameKey))
                    continue;
                // The item is taken before it is known whether the entry shows, so a hidden entry
                // still uses up a pool position. It is activated only once its text is set.
                ModuleEntryItem* item = TakeItem(false);
                const bool shows = item->ShowEntry(entry);
                if (shows)
                {
                    ++shownCount;
                    item->Refresh();
                }
                SetActiveIfChanged(item->get_gameObject(), shows);
            }
    if (listMode != kListEntriesOnly)
        if (scriptrt::List<NationModuleEffect*>* effects = module->GetEffects())
        {
            MapCameraController* camera = GameSession::GetLiveMapCamera();
            Province* selected = camera != nullptr ? camera->GetSelectedProvince() : nullptr;
            for (int32_t i = 0; i < effects->Count(); ++i)
            {
                NationModuleEffect* effect = (*effects)[i];
                if (!PassesKeyFilter(effectKeys, effectKeysInclude, effect->key))
                    continue;
                if (kind == kStandingKind)
                {
                    // The hidden flag alone does not suppress an effect: the kind must be the
                    // standing kind and the identifier one of the hideable ones.
                    if (effect->hidden && Contains(Keys::kEntryListHideableEffects, effect->identifier))
                        continue;
                    // Blocs are compared by identity, with the focused nation's bloc and not the
                    // shown nation's.
                    if (Contains(Keys::kEntryListBlocEffects, effect->identifier) &&
                        Checked::Ref(effect->nation, "the effect's nation").GetBloc() !=
                            Checked::Ref(focused, "the focused nation").GetBloc())
                        continue;
                }
                // The filter compares whole texts, so "war" does not match "war score". Only null
                // switches it off.
                if (textFilter != nullptr && !scriptrt::StringEquals(textFilter, effect->text) &&
                    !Contains(Keys::kEntryListUnfilteredEffects, effect->identifier))
                    continue;
                ModuleEntryItem* item = TakeItem(true);
                // Tested after the item was taken, so a negligible effect leaves an inactive item
                // between the visible ones.
                if (effect->IsNegligible())
                {
                    SetActiveIfChanged(item->get_gameObject(), false);
                    continue;
                }
                if (item->ShowEffect(effect, focused, selected))
                {
                    ++shownCount;
                    item->Refresh();
                }
                else
                    SetActiveIfChanged(item->get_gameObject(), false);
            }
        }
    // An item hidden here can be activated again by the next module of the same refresh, as
    // usedItems carries on.
    HideSurplusItems();
}

void ModuleEntryList::HideSurplusItems()
{
    for (int32_t i = usedItems; i < itemPool->Count(); ++i)
    {
        ModuleEntryItem* item = (*itemPool)[i];
        // Set before the deactivation, so that the flag already holds when the item is disabled.
        item->SetKeepTooltipOnDisable(true);
        SetActiveIfChanged(item->get_gameObject(), false);
    }
}

// Hands out pool items in order. A new item is appended when usedItems equals the pool's count, so
// its index is again usedItems and pool order stays line order. Callers passing false must set the
// active state themselves, since a reused item keeps the one it had.
ModuleEntryItem* ModuleEntryList::TakeItem(bool activate)
{
    ModuleEntryItem* item = nullptr;
    if (usedItems < itemPool->Count())
        item = (*itemPool)[usedItems];
    else
    {
        item = VantoEngine::Object::Instantiate<ModuleEntryItem>(itemPrefab);
        VantoEngine::Transform* transform = item->get_transform();
        transform->SetParent(itemGrid->get_transform(), false);
        // Set after parenting, so the item has scale 1 relative to the grid whatever scale the
        // prefab carries.
        transform->set_localScale({1.0f, 1.0f, 1.0f});
        itemPool->Add(item);
        if (VantoEngine::IsAlive(parentWindow))
            parentWindow->AddItem(item);
    }
    ++usedItems;
    if (activate)
        SetActiveIfChanged(item->get_gameObject(), true);
    return item;
}

SCRIPTRT_CLASS(ModuleEntryList, "Game.dll", "Game", "ModuleEntryList", NationComponent)
{
    using Self = ModuleEntryList;
    // Covers the scene data; the pool, the counters and the text filter are not registered.
    c.AddField("moduleKinds", &Self::moduleKinds);
    c.AddField("entryKeys", &Self::entryKeys);
    c.AddField("entryKeysInclude", &Self::entryKeysInclude);
    c.AddField("effectKeys", &Self::effectKeys);
    c.AddField("effectKeysInclude", &Self::effectKeysInclude);
    c.AddField("listMode", &Self::listMode);
    c.AddField("itemGrid", &Self::itemGrid);
    c.AddField("maxColumns", &Self::maxColumns);
    c.AddField("itemPrefab", &Self::itemPrefab);
    c.AddField("countBehaviourType", &Self::countBehaviourType);
    c.AddField("nonEmptyObject", &Self::nonEmptyObject);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
