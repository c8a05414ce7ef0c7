// Nations made from a province: released by their owner, freed by another nation, released by a rule
// or broken away after a rebellion, all through CreateNationFromProvince.

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapModeController.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Step that waits for its class: the threshold ladder's nation actions on the new nation (step 14).

namespace Game
{
namespace
{
NationRelations* ProvinceNationRelations()
{
    // The session is looked up on each call and nothing is cached, so a change of session cannot
    // leave an old relations object in use here.
    GameSession* session = GameSession::GetCurrent();
    NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    // An engine object can be destroyed while its pointer is still non-null. Turning that case
    // into null lets callers get by with a plain null test.
    return VantoEngine::IsAlive(relations) ? relations : nullptr;
}

bool ProvinceNationLive(const Nation* nation)
{
    // Both tests are needed: a removed nation is marked at once, but its game object can last
    // until the frame's end, so it may still count as alive.
    return Nation::IsAlive(nation) && !nation->IsRemoved();
}
} // namespace

scriptrt::String* WorldRegistry::MakeNationName(scriptrt::String* provinceKey, bool forDisplay, int32_t patternIndex,
                                                int32_t& chosenIndex)
{
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    // Without a session, an index or a key this stays null, and the name falls back to the
    // province key.
    const ProvinceInfo* info = index != nullptr && provinceKey != nullptr ? index->FindByKey(provinceKey) : nullptr;
    scriptrt::String* name =
        forDisplay && info != nullptr && info->displayName != nullptr ? info->displayName : provinceKey;
    // Reset before the first return, so the caller reads -1 unless this very call draws a pattern.
    // An index passed in is not echoed back.
    chosenIndex = -1;
    // Only a key that a scenario nation also uses needs a pattern; otherwise two nations would
    // share one name.
    if (scenario == nullptr || scenario->FindNationSetup(provinceKey) == nullptr)
        return name;
    // The session needs no null test here, since a non-null scenario can only have come from it.
    const DefinitionDatabase* database = session->GetDefinitionDatabase();
    const int32_t patterns = database != nullptr ? database->GetNamePatternCount() : 0;
    if (patternIndex < 0 && patterns > 0)
    {
        // Passing -1 asks for a draw. If it gives 2, chosenIndex becomes 2, and a later call given
        // 2 skips this block and builds its name from the same pattern.
        patternIndex = VantoEngine::Random::Range(0, patterns);
        chosenIndex = patternIndex;
    }
    if (database == nullptr)
        return name;
    // The label is put straight in front of the name with nothing between, so any space must be
    // part of the label: "New " and "Avon" give "New Avon".
    const std::string text = scriptrt::StringToUTF8(database->GetLabel(patternIndex, forDisplay)) +
                             (name != nullptr ? scriptrt::StringToUTF8(name) : std::string());
    return scriptrt::StringNew(text.c_str());
}

Nation* WorldRegistry::CreateNationForProvince(scriptrt::String* originKey, scriptrt::String* key, int32_t patternIndex)
{
    GameSession* session = GameSession::GetCurrent();
    Nation* prefab = session != nullptr ? session->GetNationPrefab() : nullptr;
    if (prefab == nullptr || key == nullptr)
        return nullptr;
    // 1.
    NationDefinition* definition = NationDefinition::New();
    // The definition is filled in before AddNation binds it to the nation.
    definition->key = key;
    definition->nameKind = NationDefinition::kNameFromPattern;
    definition->namePatternIndex = patternIndex;
    definition->originKey = originKey;
    // 2.
    Nation* nation = VantoEngine::Object::Instantiate<Nation>(prefab);
    const std::string name = std::string(Keys::kProvinceNationObjectPrefix) + scriptrt::StringToUTF8(key);
    nation->get_gameObject()->set_name(scriptrt::StringNew(name.c_str()));
    // 3. Listed, indexed and ranked, but never entered in the definition dictionary.
    AddNation(nation, definition);
    // 4.
    if (NationRelations* relations = ProvinceNationRelations())
        relations->AddNation(nation);
    // Without live relations the nation is still returned, listed and ranked, but not yet entered
    // in any relations.
    return nation;
}

Nation* WorldRegistry::CreateNationFromProvince(Province* province, Nation* formerOwner, Nation* originNation,
                                                const NationSetupRecord* setup, bool addToOrigin, bool releasedByOrigin,
                                                bool hostileToFormer, bool recordClaim)
{
    // 1.
    if (province == nullptr || province->GetInfo() == nullptr || !ProvinceNationLive(formerOwner))
        return nullptr;
    scriptrt::String* key = province->GetInfo()->key;
    // 2.-3.
    int32_t patternIndex = -1;
    // Called only for the index it draws; the returned name is dropped. The display name is built
    // further down from the same index, so both use one pattern.
    MakeNationName(key, false, -1, patternIndex);
    Nation* nation = CreateNationForProvince(key, key, patternIndex);
    // Leaving here changes no ownership, because the province is handed over only further down.
    if (nation == nullptr)
        return nullptr;
    ProvinceView* view = province->GetView();
    // 4.-5.
    formerOwner->TakeProvince(nation, province, false, false, false, true);
    // Set after the hand-over, when the nation already holds the province its capital stands in.
    nation->SetCapitalView(view);
    // 6.
    if (setup != nullptr)
        nation->ApplyTemplate(setup);
    else if (ProvinceNationLive(originNation))
        nation->CopyFrom(*originNation);
    // 7.
    NationDefinition& definition = *nation->GetDefinition();
    // The index goes in by value and also receives the result. The callee works on its own copy,
    // so its reset to -1 does not disturb the name; afterwards patternIndex is no longer the drawn
    // index.
    definition.SetUpFromProvince(province, originNation, MakeNationName(key, true, patternIndex, patternIndex));
    NationRelations* relations = ProvinceNationRelations();
    // 8. The origin is charged for the nation it made.
    if (addToOrigin && ProvinceNationLive(originNation) && relations != nullptr)
    {
        if (IntValueModule* warmonger = IntValueModule::Of(originNation->GetKind4Module()))
            warmonger->SetValue(warmonger->GetValue() + relations->GetReleaseWarmongerChange());
    }
    // 9.
    if (recordClaim && ProvinceNationLive(formerOwner) && formerOwner->GetDefinition() != nullptr)
        formerOwner->GetDefinition()->AddClaim(province, nation);
    // 10.-12. The origin and seceded factors of the relations follow these links.
    nation->SetCreatedByOrigin(releasedByOrigin);
    // The origin's claim is dropped only when it released the province itself.
    if (releasedByOrigin && ProvinceNationLive(originNation) && originNation->GetDefinition() != nullptr)
        originNation->GetDefinition()->DropClaim(province, nation);
    if (hostileToFormer && ProvinceNationLive(formerOwner))
        nation->SetFormerOwner(formerOwner);
    // 13. The full refresh computes the origin and seceded factors these links set.
    nation->SetOriginNation(originNation);
    if (relations != nullptr)
        relations->RefreshNation(nation);
    nation->ApplyDefinitionDefaults();
    nation->FinishSetUp(false);
    nation->RefreshGeography();
    // The new nation is already in the main list, so this pass covers it together with the
    // neighbours whose borders the hand-over moved.
    RefreshBordersAndFronts();
    // 14.
    if (worldIndex != nullptr && worldIndex->GetMapModeController() != nullptr)
        worldIndex->GetMapModeController()->Refresh();
    // 15.
    if (relations != nullptr)
    {
        if (ProvinceNationLive(formerOwner))
            relations->RefreshNation(formerOwner);
        // Refreshed a second time, because the defaults, set-up, geography and borders were
        // settled after the first refresh.
        relations->RefreshNation(nation);
    }
    // 16.
    NationCreated.Raise(nation);
    // The event comes last, so listeners meet a nation that already has its capital, definition,
    // borders and relations.
    return nation;
}
} // namespace Game
