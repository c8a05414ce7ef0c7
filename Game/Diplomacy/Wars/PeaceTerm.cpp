/*
 * Holds the rules of a peace term: its texts, its cost for a nation and its effect on the loser.
 * Apply picks a private handler by effect number and passes on the war manager that supplies the
 * settings, either the caller's or the current one. The province handlers look up the present
 * holder within the loser's bloc at the moment of applying, so terms chosen earlier are checked
 * against the world as it now stands. Missing nations, modules or managers make a handler do less
 * or nothing.
 */
#include "Game/Diplomacy/Wars/PeaceTerm.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "Game/Data/NationObjects/NationObjectEntry.h"
#include "Game/Data/NationObjects/NationObjectManager.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A null dictionary counts as holding nothing. Localise relies on this when there is no live text
// table: the table pointer is used only after this has returned true.
bool TermTextHeld(const TextDictionary* texts, const scriptrt::String* key)
{
    return texts != nullptr && key != nullptr &&
           texts->Contains(std::u16string_view(key->Chars(), static_cast<size_t>(key->Length())));
}

// The key's text when a table holds it and it is not empty; otherwise the current text stays.
scriptrt::String* TermTextOr(TextTable* table, const TextDictionary* texts, scriptrt::String* key,
                             scriptrt::String* current)
{
    if (!TermTextHeld(texts, key))
        return current;
    scriptrt::String* found = table->Get(key);
    return found != nullptr && found->Length() > 0 ? found : current;
}

bool TermIsEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}

// The callers still test the result for null and fall back to zero settings, a claim check or no
// effect.
const WarManager* TermManager(const WarManager* manager)
{
    return manager != nullptr ? manager : WarManager::Current();
}
} // namespace

PeaceTerm* PeaceTerm::New(const char* identifierText, const char* key, bool isDefaultTerm)
{
    auto* term = static_cast<PeaceTerm*>(scriptrt::ObjectNew(StaticClass()));
    term->identifier = scriptrt::StringNew(identifierText);
    term->nameKey = scriptrt::StringNew(key);
    term->isDefault = isDefaultTerm;
    term->objects = scriptrt::List<scriptrt::ManagedObject*>::New();
    term->winnerCostCurve = VantoEngine::AnimationCurve::New();
    term->loserCostCurve = VantoEngine::AnimationCurve::New();
    return term;
}

PeaceTerm* PeaceTerm::New(int32_t effect, int32_t fixedValue)
{
    // Goes through the other New so that the object list and both curves exist here too.
    PeaceTerm* term = New("", "", false);
    term->type = effect;
    term->value = fixedValue;
    return term;
}

void PeaceTerm::Localise()
{
    TextTable* table = TextTable::GetInstance();
    const TextDictionary* texts = VantoEngine::IsAlive(table) ? table->GetTexts() : nullptr;
    name = TermTextHeld(texts, nameKey) ? table->Get(nameKey) : scriptrt::StringNew("");
    description = TermTextOr(table, texts, descriptionKey, description);
    alternativeDescription = TermTextOr(table, texts, alternativeDescriptionKey, alternativeDescription);
    // The name has to be set before this line, because a term without an alternative title key
    // shows the name that was just looked up.
    alternativeTitle =
        TermIsEmpty(alternativeTitleKey) ? name : TermTextOr(table, texts, alternativeTitleKey, alternativeTitle);
}

int32_t PeaceTerm::GetValue() const
{
    return type == kCession || type == kRelease ? 0 : value;
}

scriptrt::String* PeaceTerm::FormatDescription(const scriptrt::String* pattern, const std::string& first,
                                               const std::string& second, const WarManager* given) const
{
    std::string text = pattern != nullptr ? scriptrt::StringToUTF8(pattern) : std::string();
    text = FillEveryTextSlot(std::move(text), "{0}", first);
    text = FillEveryTextSlot(std::move(text), "{1}", second);
    // For the other types a "{2}" or "{3}" in the pattern stays as written.
    if (type == kDisarm)
    {
        const WarManager* manager = TermManager(given);
        const float share = manager != nullptr ? manager->disarmShare : 0.0f;
        char percent[32];
        // Rounds to whole percent without a sign: a share of 0.25 gives "25", and the pattern
        // supplies the "%". Without a manager both the share and the days read 0.
        std::snprintf(percent, sizeof(percent), "%.0f", static_cast<double>(share * 100.0f));
        text = FillEveryTextSlot(std::move(text), "{2}", percent);
        text = FillEveryTextSlot(std::move(text), "{3}", std::to_string(manager != nullptr ? manager->disarmDays : 0));
    }
    return scriptrt::StringNew(text.c_str());
}

float PeaceTerm::EconomicSize(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    NationModule* economy = set != nullptr ? set->GetEconomyModule() : nullptr;
    // The economic value is narrowed to float because the curves are evaluated at a float.
    return economy != nullptr ? static_cast<float>(Nation::GetEconomicValue(economy)) : 0.0f;
}

int32_t PeaceTerm::GetCost(const Nation* nation, bool winnerSide) const
{
    VantoEngine::AnimationCurve* curve = winnerSide ? winnerCostCurve : loserCostCurve;
    if (curve == nullptr)
        return 0;
    // Rounding goes up, not away from zero: 2.1 becomes 3, but -1.5 becomes -1, so a fractional
    // negative cost shrinks in size.
    return VantoEngine::Mathf::CeilToInt(curve->Evaluate(EconomicSize(nation)));
}

// The effect argument selects the case, and the term's own type and value are not read here. The
// result depends on the effect alone and does not tell whether anything changed: a cession that
// moves no province still gives true.
bool PeaceTerm::Apply(int32_t effect, Nation* winner, Nation* loser, const GameList<Province*>& cessions,
                      const GameList<Province*>& releases, const WarManager* given) const
{
    const WarManager* manager = TermManager(given);
    switch (effect)
    {
    case kSystem:
        ApplySystem(winner, loser);
        return false;
    case kDisarm:
        ApplyDisarm(loser, manager);
        break;
    case kCession:
        ApplyCessions(winner, loser, cessions, manager);
        break;
    case kRelease:
        ApplyReleases(winner, loser, releases, manager);
        break;
    case kBlocItems:
    {
        const BlocScoring* scoring = BlocScoring::GetInstance();
        // Without a scoring object the key list is null, and CancelItems then does nothing.
        CancelItems(loser, scoring != nullptr ? scoring->requirementKeys : nullptr);
        break;
    }
    case kObjectItems:
    {
        const GameSession* session = GameSession::GetCurrent();
        NationObjectManager* objects = session != nullptr ? session->GetNationObjectManager() : nullptr;
        const NationObjectEntry* entry = VantoEngine::IsAlive(objects) ? objects->GetCurrentEntry() : nullptr;
        // A missing session, manager or current entry also ends in a null key list, which
        // CancelItems accepts.
        CancelItems(loser, entry != nullptr ? entry->firstKeys : nullptr);
        break;
    }
    default:
        break;
    }
    return true;
}

void PeaceTerm::ApplySystem(Nation* winner, Nation* loser)
{
    if (!Nation::IsAlive(winner) || !Nation::IsAlive(loser))
        return;
    const GameSession* session = GameSession::GetCurrent();
    BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr;
    // A loser without a bloc skips this step alone; its components are still taken from the
    // winner.
    if (Bloc* bloc = loser->GetBloc(); bloc != nullptr && VantoEngine::IsAlive(blocs))
        blocs->DisbandBloc(bloc, true);
    // The three components take the winner's values as they are now; the loser's derived values follow
    // once, after all three.
    for (int32_t component = 2; component <= 4; ++component)
    {
        // A component that either nation lacks is passed over, and the remaining ones are still
        // copied.
        DriftComponent* own = DriftComponent::Of(loser->GetComponentModule(component));
        const DriftComponent* model = DriftComponent::Of(winner->GetComponentModule(component));
        if (own != nullptr && model != nullptr)
            own->SetValue(model->Value);
    }
    loser->RefreshComponents();
}

void PeaceTerm::ApplyDisarm(Nation* loser, const WarManager* manager)
{
    // The winner plays no part in this effect. The share and the days exist only on the manager,
    // so without one the loser's capacity is left alone.
    NationModuleHost* host = Nation::IsAlive(loser) ? loser->GetModuleHost() : nullptr;
    if (host == nullptr || manager == nullptr)
        return;
    host->ReduceCapacity(true, manager->disarmShare, manager->disarmDays);
}

void PeaceTerm::ApplyCessions(Nation* winner, Nation* loser, const GameList<Province*>& cessions,
                              const WarManager* manager)
{
    if (!Nation::IsAlive(winner) || !Nation::IsAlive(loser))
        return;
    // This setting lifts the claim requirement below and nothing else; the holder must still be
    // able to cede the province. Without a manager a claim is required.
    const bool anyCession = manager != nullptr && manager->alwaysAllowWar;
    // A copy: a cession may change the bloc's members (a holder left without provinces leaves play).
    const GameList<Nation*> members = loser->GetBlocMemberList();
    for (Province* province : cessions)
    {
        // The holder may be another member of the loser's bloc. A province that nobody in the list
        // holds is skipped, which also covers one that changed hands after the terms were agreed.
        Nation* holder = FindProvinceHolder(members, province);
        const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
        // The question is put to the actual holder and afresh for each province, so the answer
        // reflects cessions made earlier in this loop.
        if (holder == nullptr || info == nullptr || !holder->CanCedeProvince(info->key))
            continue;
        const NationDefinition* claims = winner->GetDefinition();
        if (!anyCession && (claims == nullptr || !claims->Contains(info->key)))
            continue;
        holder->TakeProvince(winner, province, true, false, true, true);
        // The former holder, not necessarily the named loser, gets a claim on the province it has
        // just lost.
        if (NationDefinition* definition = holder->GetDefinition())
            definition->AddClaim(province, winner);
    }
}

void PeaceTerm::ApplyReleases(Nation* winner, Nation* loser, const GameList<Province*>& releases,
                              const WarManager* manager)
{
    if (!Nation::IsAlive(loser))
        return;
    const GameSession* session = GameSession::GetCurrent();
    WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    // The manager's own registry takes precedence over the session's, so releases also work
    // without a session.
    if (manager != nullptr && manager->GetWorldRegistry() != nullptr)
        registry = manager->GetWorldRegistry();
    if (registry == nullptr)
        return;
    // Only the loser's bloc releases: a province that went elsewhere since the terms were chosen (or was
    // released already) stays where it is. A copy: a release may end a member's play.
    const GameList<Nation*> members = loser->GetBlocMemberList();
    // The player, receiving, is shown the nations made once the answer is read.
    auto* released = Nation::IsAlive(winner) && winner->IsPlayer() ? scriptrt::List<NationDefinition*>::New() : nullptr;
    for (Province* province : releases)
    {
        Nation* owner = FindProvinceHolder(members, province);
        // The holder is looked up again on each pass, so a province released earlier in this loop
        // is passed over once no member holds it.
        if (!Nation::IsAlive(owner))
            continue;
        owner->ClaimProvince(province);
        Nation* made = registry->CreateNationFromProvince(province, owner, winner, nullptr, false, true, true, true);
        if (released != nullptr && made != nullptr)
            released->Add(made->GetDefinition());
    }
    // The list is handed over even when no nation was made, so a handler has to accept an empty
    // one.
    if (released != nullptr && WarManager::Screens.handReleasedNations != nullptr)
        WarManager::Screens.handReleasedNations(released);
}

Nation* PeaceTerm::FindProvinceHolder(const GameList<Nation*>& nations, const Province* province)
{
    if (province == nullptr)
        return nullptr;
    for (Nation* nation : nations)
    {
        if (nation == nullptr)
            continue;
        const GameList<Province*>& held = nation->GetProvinces();
        // Compares pointers, so the province must be the same object the nation holds, not one
        // with an equal key.
        if (std::find(held.begin(), held.end(), province) != held.end())
            return nation;
    }
    return nullptr;
}

void PeaceTerm::CancelItems(Nation* loser, scriptrt::List<scriptrt::String*>* keys)
{
    NationItemModule* items = Nation::IsAlive(loser) ? NationItemModule::Of(loser->GetItemModule()) : nullptr;
    if (items == nullptr || keys == nullptr)
        return;
    // A key for which the loser has no state is skipped, and the keys after it are still handled.
    for (int32_t i = 0; i < keys->Count(); ++i)
        if (NationItemEntry* entry = items->FindState((*keys)[i]))
            items->CancelPreparations(entry);
}

// The four localised texts are not registered, since Localise derives them from the keys.
SCRIPTRT_CLASS(PeaceTerm, "Game.dll", "Game", "PeaceTerm", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("identifier", &PeaceTerm::identifier);
    c.AddField("nameKey", &PeaceTerm::nameKey);
    c.AddField("isDefault", &PeaceTerm::isDefault);
    c.AddField("objects", &PeaceTerm::objects);
    c.AddField("alternativeTitleKey", &PeaceTerm::alternativeTitleKey);
    c.AddField("descriptionKey", &PeaceTerm::descriptionKey);
    c.AddField("alternativeDescriptionKey", &PeaceTerm::alternativeDescriptionKey);
    c.AddField("type", &PeaceTerm::type);
    c.AddField("value", &PeaceTerm::value);
    c.AddField("receiverPoints", &PeaceTerm::receiverPoints);
    c.AddField("giverPoints", &PeaceTerm::giverPoints);
    c.AddField("winnerCostCurve", &PeaceTerm::winnerCostCurve);
    c.AddField("loserCostCurve", &PeaceTerm::loserCostCurve);
}
} // namespace Game
