/*
 * Applies small rules to one nation or one of its provinces. The rules that take a province key
 * and an actor flag first choose the subject nation, then look the key up among that nation's own
 * provinces, and change nothing when either is missing. The random claim instead gathers
 * candidates from the claimant's border, draws one and hands its key to AddClaim. No game state is
 * kept here; changes land in the provinces and nation definitions.
 */
#include "Game/Rules/Provinces/ProvinceRuleHooks.h"

#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleSession.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The session's registry comes first; the nation's own is used only without a session registry.
// Null when neither gives one.
WorldIndex* ProvinceHooksIndex(const Nation* nation)
{
    WorldRegistry* registry = GetSessionWorldRegistry();
    if (registry == nullptr && nation != nullptr)
        registry = nation->GetWorldRegistry();
    return registry != nullptr ? registry->GetWorldIndex() : nullptr;
}
} // namespace

scriptrt::String* ProvinceRuleHooks::EmptyText()
{
    // Made on the first call and shared by all later ones.
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

int32_t ProvinceRuleHooks::Round(float value)
{
    return VantoEngine::Mathf::RoundToInt(value);
}

Nation* ProvinceRuleHooks::ChooseSubject(Nation* actor, Nation* counterpart, bool actorFirst)
{
    // A missing counterpart falls back to the actor even with the flag off. The reverse does not
    // hold: with the flag set and no actor the result is null, even if a counterpart is given.
    return actorFirst || counterpart == nullptr ? actor : counterpart;
}

bool ProvinceRuleHooks::AddClaim(Nation* nation, scriptrt::String* provinceKey)
{
    if (nation == nullptr)
        return true;
    WorldIndex* index = ProvinceHooksIndex(nation);
    // Looked up in the whole world index, not among the nation's provinces, since a claim is
    // normally on land another nation owns.
    ProvinceInfo* entry = index != nullptr && provinceKey != nullptr ? index->FindByKey(provinceKey) : nullptr;
    NationDefinition* definition = nation->GetDefinition();
    if (entry == nullptr || entry->province == nullptr || definition == nullptr)
        return false;
    // A key already claimed is not added again, and the call still answers true.
    if (!definition->Contains(provinceKey))
        definition->AddClaim(entry->province, entry->province->GetOwner());
    return true;
}

void ProvinceRuleHooks::AddRandomClaim(Nation* actor, Nation* counterpart, bool reversed)
{
    if (actor == nullptr || counterpart == nullptr)
        return;
    Nation* claimant = reversed ? counterpart : actor;
    Nation* holder = reversed ? actor : counterpart;
    const NationDefinition* definition = claimant->GetDefinition();
    if (definition == nullptr)
        return;
    // The holder's provinces facing the claimant are those the claimant's border list keeps toward it.
    GameList<Province*> candidates;
    // Provinces already claimed are left out before the draw, so a draw always yields a new claim
    // and each remaining candidate has the same chance.
    for (Province* province : claimant->GetEntriesToward(holder))
        if (province != nullptr && !definition->Contains(province->GetKey()))
            candidates.push_back(province);
    // Returning before the draw leaves the random generator's state untouched, so later draws are
    // not shifted by a call that had nothing to claim.
    if (candidates.empty())
        return;
    Province* drawn =
        candidates[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
    AddClaim(claimant, drawn->GetKey());
}

void ProvinceRuleHooks::ScaleProvinceEconomy(Nation* actor, Nation* counterpart, scriptrt::String* provinceKey,
                                             bool actorFirst, float factor)
{
    Province* province = FindProvince(actor, counterpart, provinceKey, actorFirst);
    if (province == nullptr)
        return;
    // The clamp would take NaN as the economic minimum.
    if (!std::isfinite(factor))
    {
        GameLog::Error(JoinedText({Keys::kHookScaleNotANumberError, QuotedText(scriptrt::StringToUTF8(provinceKey))}));
        return;
    }
    // An economy of 7 scaled by 1.5 gives 10.5 and is stored as 10; 5 scaled by 1.5 gives 7.5 and
    // is stored as 8.
    province->SetEconomicValue(static_cast<float>(Round(province->GetEconomy() * factor)));
}

void ProvinceRuleHooks::ConvertProvinceCulture(Nation* actor, Nation* counterpart, scriptrt::String* provinceKey,
                                               bool actorFirst)
{
    // Chosen with the same arguments FindProvince uses, so the province and the culture it takes
    // come from the same nation. A nation without shared traits leaves the culture as it is.
    Nation* subject = ChooseSubject(actor, counterpart, actorFirst);
    Province* province = FindProvince(actor, counterpart, provinceKey, actorFirst);
    const NationDefinition* definition = subject != nullptr ? subject->GetDefinition() : nullptr;
    if (province != nullptr && definition != nullptr && !definition->GetSharedTraitList().empty())
        province->SetCulture(definition->GetSharedTraitList().front());
}

Province* ProvinceRuleHooks::FindProvince(Nation* actor, Nation* counterpart, scriptrt::String* provinceKey,
                                          bool actorFirst)
{
    Nation* subject = ChooseSubject(actor, counterpart, actorFirst);
    // Only the subject's provinces are searched: a key held by the other nation gives null,
    // although that province exists.
    return subject != nullptr && provinceKey != nullptr ? subject->FindProvince(provinceKey) : nullptr;
}

bool SameProvincePredicate::operator()(const Province* province) const
{
    // Compares keys rather than pointers, so two objects with the same key match. A null held
    // province matches nothing.
    return province != nullptr && m_Held != nullptr && scriptrt::StringEquals(province->GetKey(), m_Held->GetKey());
}
} // namespace Game
